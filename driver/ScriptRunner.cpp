/*
 * Plays parsed commands in order: actions go to the driver, pictures to the host, and printed
 * results to the output stream. Each command yields a string, empty on success, and Run turns the
 * first non-empty one into an Outcome with the line number. The expect commands change nothing;
 * they compare the save or the visible texts with what the script wants and describe the
 * difference. An optional recorder hears of each command before it is carried out.
 */
#include "driver/ScriptRunner.h"

#include <ostream>

#include "driver/FrameHost.h"
#include "driver/GameDriver.h"
#include "driver/JsonText.h"
#include "driver/RunRecorder.h"
#include "driver/ScriptFile.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/KindNames.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/wallet/SaveManager.h"

namespace {

using Kind = ScriptCommand::Kind;

// How the player's action is named on the report's timeline.
std::string ActionName(const ScriptCommand& c) {
    // Stations and signs of one kind share a name, and their index is left out. Kinds without a
    // case, such as TapPoint or Wait, come out as "purchase".
    switch (c.kind) {
        case Kind::TapArea:
            return "area " + std::to_string(c.index);
        case Kind::TapBox:
            return "box " + std::to_string(c.index);
        case Kind::TapWorkerBox:
            return "worker box " + std::to_string(c.index);
        case Kind::TapStation:
        case Kind::TapSign:
            return "grade " + WokerTypeName(c.stationKind);
        case Kind::Press:
        case Kind::Hold:
            return c.text;
        default:
            return "purchase";
    }
}

// The stored value as text: integers in decimal; nothing when the key is absent.
bool StoredText(const eng::KeyValueStore& store, const std::string& key, std::string& out) {
    // Absence is reported apart from the value, so a missing key is not mistaken for a stored 0 or
    // an empty text.
    if (!store.HasKey(key)) return false;
    out = store.IsText(key) ? store.GetString(key) : std::to_string(store.GetInt(key));
    return true;
}

}  // namespace

ScriptRunner::ScriptRunner(GameDriver& driver, FrameHost& host, std::ostream& out,
                           RunRecorder* recorder)
    : driver_(driver), host_(host), out_(out), recorder_(recorder) {}

ScriptRunner::Outcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        // Asked before each command, so a stop during a long wait is reported with the line of the
        // command that would have come next.
        if (host_.stopped()) return {false, c.line, "line " + std::to_string(c.line) + ": stopped"};
        const std::string problem = Execute(c);
        if (!problem.empty()) {
            return {false, c.line, "line " + std::to_string(c.line) + ": " + problem};
        }
    }
    return {};
}

std::string ScriptRunner::Execute(const ScriptCommand& c) {
    // Noted before the action, so changes the action causes come after its name. It is noted even
    // if the action then fails.
    if (recorder_) recorder_->NoteAction(ActionName(c));
    switch (c.kind) {
        case Kind::Wait:
            driver_.Advance(c.seconds);
            return "";
        case Kind::TapArea:
            return driver_.TapArea(c.index);
        case Kind::TapBox:
            return driver_.TapBox(c.index);
        case Kind::TapWorkerBox:
            return driver_.TapWorkerBox(c.index);
        case Kind::TapStation:
            return driver_.TapStation(c.stationKind, c.index);
        case Kind::TapSign:
            return driver_.TapSign(c.stationKind, c.index);
        case Kind::TapPoint:
            return driver_.TapPixel(c.from);
        case Kind::Press:
            return driver_.Press(c.text);
        case Kind::Hold:
            return driver_.Hold(c.text, c.seconds);
        case Kind::PressKey:
            return driver_.PressKey(c.key);
        case Kind::Drag:
            return driver_.Drag(c.from, c.to, c.seconds);
        case Kind::PrintStore:
            // Flushed at once, so a program reading through a pipe sees the answer while the
            // script is still running.
            out_ << StoreJson(driver_.world().Get<eng::KeyValueStore>()) << '\n' << std::flush;
            return "";
        case Kind::PrintTexts:
            for (const std::string& t : driver_.VisibleTexts()) out_ << t << '\n';
            out_ << std::flush;
            return "";
        case Kind::PrintState:
            out_ << StateJson(driver_.world()) << '\n' << std::flush;
            return "";
        case Kind::ExpectStore:
            return ExpectStore(c);
        case Kind::ExpectText:
            return ExpectText(c);
        case Kind::Screenshot:
            return host_.Screenshot(c.text);
    }
    // The switch has no default, so a compiler can warn when a new Kind lacks a case; such a value
    // would end up here.
    return "unknown command";
}

std::string ScriptRunner::ExpectStore(const ScriptCommand& c) const {
    std::string actual;
    std::string expected = c.value;
    // One pair of quotes is optional: "abc" with quotes and abc without are equal, and "" stands
    // for an empty text. The size test matters for a single '"', which is both front and back and
    // would make size() - 2 wrap around.
    if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"') {
        expected = expected.substr(1, expected.size() - 2);
    }
    if (!StoredText(driver_.world().Get<eng::KeyValueStore>(), c.text, actual)) {
        return "expected " + c.text + " = " + expected + ", but the save has no " + c.text;
    }
    // The comparison is by text, also for integers: a stored 5 matches 5 but not 05 or 5.0.
    if (actual != expected) {
        return "expected " + c.text + " = " + expected + ", but it is " + actual;
    }
    return "";
}

std::string ScriptRunner::ExpectText(const ScriptCommand& c) const {
    const std::vector<std::string> texts = driver_.VisibleTexts();
    for (const std::string& t : texts) {
        if (t == c.text) return "";
        size_t start = 0;
        // A label matches as a whole or by one complete line, not by a part of a line. For "Level
        // 2\nReady", "Ready" matches and "Level" does not. `<=` lets the last line, even an empty
        // one, be compared.
        while (start <= t.size()) {
            size_t end = t.find('\n', start);
            if (end == std::string::npos) end = t.size();
            if (t.compare(start, end - start, c.text) == 0) return "";
            start = end + 1;
        }
    }
    std::string shown;
    for (const std::string& t : texts) shown += (shown.empty() ? "" : " | ") + t;
    return "no text \"" + ScriptFile::Shown(c.text) +
           "\" is shown (shown: " + (shown.empty() ? "none" : shown) + ")";
}

std::string ScriptRunner::StoreJson(const eng::KeyValueStore& store) {
    std::string json = "{";
    bool first = true;
    // The order is the one Keys() returns; nothing is sorted here. Integers are written bare and
    // texts quoted, as in {"a":5,"b":"x"}.
    for (const std::string& key : store.Keys()) {
        json += first ? "" : ",";
        first = false;
        json += JsonText::Quote(key) + ":";
        json += store.IsText(key) ? JsonText::Quote(store.GetString(key))
                                  : std::to_string(store.GetInt(key));
    }
    return json + "}";
}

std::string ScriptRunner::StateJson(const eng::World& world) {
    // The level, manager and wallet may each be missing, for example before a level is loaded. The
    // object keeps all its fields then, with level -1, money "0" and counts of 0, so a reader need
    // not test for absent keys.
    const LevelData* level = LevelData::Find(world);
    const Gamemanager* gm = Gamemanager::instance.get();
    const SaveManager* wallet = SaveManager::instance.get();
    size_t stations = 0;
    if (level) {
        for (const auto& list : level->m_machineObjs) {
            // Empty references in the lists are skipped, so the counts can be lower than the list
            // sizes. The same holds for customers and workers.
            for (const auto& ref : list) stations += ref ? 1 : 0;
        }
    }
    size_t customers = 0;
    size_t workers = 0;
    if (gm) {
        for (const auto& ref : gm->m_cusList) customers += ref ? 1 : 0;
        for (const auto& ref : gm->m_wokers) workers += ref ? 1 : 0;
    }
    std::string json = "{\"level\":" + std::to_string(level ? level->关卡id : -1);
    json += ",\"scene\":" + JsonText::Quote(world.sceneName());
    json += ",\"time\":" + JsonText::Number(world.clock().time());
    // Money is a JSON string because it comes from the wallet's own text form, not from a plain
    // number.
    json += ",\"money\":" + JsonText::Quote(wallet ? wallet->MyMoney().ToString() : "0");
    json += ",\"customers\":" + std::to_string(customers);
    json += ",\"workers\":" + std::to_string(workers);
    json += ",\"stations\":" + std::to_string(stations) + "}";
    return json;
}
