#pragma once

#include <sstream>
#include <string>

#include "driver/HeadlessRun.h"
#include "driver/ScriptParser.h"
#include "driver/SimOptions.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/LevelData.h"
#include "game/level/OneTaskData.h"

// A headless run of the shipped game on a fresh save kept in memory.
struct ShippedRun {
    static SimOptions Options(uint64_t seed, double step) {
        SimOptions o;
        o.seed = seed;
        o.step = step;
        o.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        return o;
    }

    static SimOptions Options(uint64_t seed, double step, const std::string& save) {
        SimOptions o = Options(seed, step);
        o.savePath = save;
        return o;
    }

    // A fresh save kept in memory, or the save file `save`.
    explicit ShippedRun(uint64_t seed = 3, double step = 1.0 / 120.0, const std::string& save = "")
        : run((eng::Log::Clear(), eng::Log::SetEcho(false), Options(seed, step, save))) {
        booted = run.Boot();
    }
    ~ShippedRun() { eng::Log::SetEcho(true); }

    // Parses and plays a script; returns "" or the failure ("line N: ...").
    std::string Play(const std::string& script) {
        const ScriptParser::Result parsed = ScriptParser::Parse(script);
        if (!parsed.ok()) return parsed.error;
        const ScriptRunner::Outcome outcome = run.RunScript(parsed.commands, out);
        return outcome.message;
    }

    HeadlessRun run;
    std::ostringstream out;
    bool booted = false;
};

// Leaves in the save file what a player leaves who bought the worker task on level 0 and quit
// before opening the crate: one granted worker crate, closed.
inline void SaveWithAClosedWorkerCrate(const std::string& save) {
    ShippedRun game(3, 1.0 / 120.0, save);
    if (!game.booted) return;
    game.run.driver().Advance(1.0);
    LevelData* level = LevelData::Find(game.run.world());
    if (!level) return;
    OneTaskData task;
    task.m_taskType = TaskType::m_addWoker;
    task.m_awardNum = 1.0f;
    level->TaskUpgrade(task);
    game.run.world().Get<eng::KeyValueStore>().Commit();
}
