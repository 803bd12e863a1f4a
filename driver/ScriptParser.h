#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/ScriptCommand.h"

// Turns the text of a play script into commands, or says which line is wrong and why. A pure
// function of its input: it touches no game state and accepts any bytes without failing.
//
// One command a line; blank lines are skipped; a '#' at the start of a line or after a space
// starts a comment that runs to the end of the line.
class ScriptParser {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        // Empty when the whole script is good; otherwise "line N: what is wrong".
        std::string error;
        int errorLine = 0;
        bool ok() const { return error.empty(); }
    };

    // With allowScreenshot, `screenshot PATH` is accepted too (the window can take pictures).
    static Result Parse(std::string_view text, bool allowScreenshot = false);

    // Limits on the numbers a script may give.
    static constexpr double kMaxWaitSeconds = 30.0 * 24.0 * 3600.0;
    static constexpr double kMaxDragSeconds = 600.0;
    static constexpr int kMaxIndex = 100000;
    static constexpr double kMaxPixel = 100000.0;

    // The key of a name ("A", "7", "F3", "Escape", "Space", "Enter", "Left"), if any.
    static bool KeyFromName(std::string_view name, eng::Key& key);
};
