#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/core/MachineDir.h"
#include "game/core/WokerType.h"

// The names by which content files spell kinds and facings ("m_wt3", "down").
std::optional<WokerType> WokerTypeFromName(std::string_view name);
std::string WokerTypeName(WokerType type);
std::optional<MachineDir> MachineDirFromName(std::string_view name);
