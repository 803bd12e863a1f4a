#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "driver/ScriptCommand.h"

namespace eng {
class KeyValueStore;
class World;
}  // namespace eng
class FrameHost;
class GameDriver;
class RunRecorder;

// Runs a parsed play script against a running game: waits, taps and presses through the
// driver, prints to `out`, and stops at the first command that fails (a target that cannot be
// tapped, an expectation that does not hold), naming its line.
class ScriptRunner {
public:
    struct Outcome {
        bool ok = true;
        int line = 0;
        std::string message;  // "line N: ..." when not ok
    };

    ScriptRunner(GameDriver& driver, FrameHost& host, std::ostream& out,
                 RunRecorder* recorder = nullptr);

    Outcome Run(const std::vector<ScriptCommand>& commands);
    // One command; "" on success, else what went wrong (without the line).
    std::string Execute(const ScriptCommand& command);

    // Every key and value of the save as one JSON object, keys in byte order.
    static std::string StoreJson(const eng::KeyValueStore& store);
    // Level, scene, game time, money, customers, workers and stations as one JSON object.
    static std::string StateJson(const eng::World& world);

private:
    std::string ExpectStore(const ScriptCommand& command) const;
    std::string ExpectText(const ScriptCommand& command) const;

    GameDriver& driver_;
    FrameHost& host_;
    std::ostream& out_;
    RunRecorder* recorder_;
};
