#pragma once

#include <string_view>

#include "engine/input/Key.h"

namespace eng {

// A browser's physical key names (KeyboardEvent.code: "KeyA", "Digit7", "F3", "ArrowLeft",
// "Enter", "NumpadEnter", ...) as the engine's keys. False for keys the engine has no name for.
bool KeyFromDomCode(std::string_view code, Key& key);

}  // namespace eng
