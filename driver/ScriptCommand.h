#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/input/Key.h"
#include "game/core/WokerType.h"

// One line of a play script, already checked: what to do and with which values.
struct ScriptCommand {
    enum class Kind {
        Wait,          // seconds
        TapArea,       // index: the I-th first-unlock area of the level
        TapBox,        // index: the unlock box with that scene number
        TapWorkerBox,  // index: the box of that worker grant
        TapStation,    // kind, index: the N-th station of the kind
        TapSign,       // kind, index: that station's upgrade sign
        TapPoint,      // from: screen pixels, origin top-left, y down
        Press,         // text: the name of a control
        Hold,          // text: the name of a control, seconds: how long the finger stays
        PressKey,      // key
        Drag,          // from, to, seconds
        PrintStore,
        PrintTexts,
        PrintState,
        ExpectStore,  // text: key, value: the expected value
        ExpectText,   // text
        Screenshot,   // text: the path of the picture (the window only)
    };

    Kind kind = Kind::Wait;
    int line = 0;  // 1-based line of the script
    double seconds = 0.0;
    int index = 0;
    WokerType stationKind = WokerType::m_wt1;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    eng::Key key = eng::Key::Space;
    std::string text;
    std::string value;
};
