/*
 * Translates station kinds and machine directions from names, and kinds back into names; names
 * count from m_wt1, the values from 0.
 */
#include "game/core/KindNames.h"

std::optional<WokerType> WokerTypeFromName(std::string_view name) {
    if (name == "m_null") return WokerType::m_null;
    // At most two digits get through, so n cannot overflow.
    if (name.substr(0, 4) != "m_wt" || name.size() < 5 || name.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : name.substr(4)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // A leading zero is refused, so m_wt1 gives value 0 but m_wt01 gives nothing.
    if (name[4] == '0' || n < 1 || n > kStationKindCount) return std::nullopt;
    return WokerType(n - 1);
}

std::string WokerTypeName(WokerType type) {
    const int n = int(type);
    if (n < 0 || n >= kStationKindCount) return "m_null";
    return "m_wt" + std::to_string(n + 1);
}

std::optional<MachineDir> MachineDirFromName(std::string_view name) {
    if (name == "up") return MachineDir::up;
    if (name == "down") return MachineDir::down;
    if (name == "right") return MachineDir::right;
    if (name == "left") return MachineDir::left;
    return std::nullopt;
}
