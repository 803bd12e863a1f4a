/*
 * Maps a browser key code to an engine key by trying letters, digits, function keys and then a
 * table of the rest. The output is written only on success.
 */
#include "engine/input/DomKeys.h"

#include <utility>

namespace eng {

namespace {

// "F1".."F12" as 1..12; 0 for anything else.
int FunctionNumber(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int n = 0;
    for (const char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // A leading zero is refused, so "F01" and "F0" give 0, while "F12" gives 1 * 10 + 2 = 12.
    return code[1] != '0' && n >= 1 && n <= 12 ? n : 0;
}

}  // namespace

bool KeyFromDomCode(std::string_view code, Key& key) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        // Relies on the letters being consecutive in Key: "KeyC" gives A + 2. The digits and
        // function keys below need the same.
        key = Key(int(Key::A) + (code[3] - 'A'));
        return true;
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        key = Key(int(Key::Digit0) + (code[5] - '0'));
        return true;
    }
    if (const int f = FunctionNumber(code)) {
        key = Key(int(Key::F1) + f - 1);
        return true;
    }
    static constexpr std::pair<std::string_view, Key> kOthers[] = {
        {"Escape", Key::Escape},     {"Space", Key::Space},         {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter}, {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
        {"ArrowLeft", Key::Left},    {"ArrowRight", Key::Right},    {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down}};
    for (const auto& [name, k] : kOthers) {
        if (name == code) {
            key = k;
            return true;
        }
    }
    return false;
}

}  // namespace eng
