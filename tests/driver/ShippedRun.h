#pragma once

#include <sstream>
#include <string>

#include "driver/HeadlessRun.h"
#include "driver/ScriptParser.h"
#include "driver/SimOptions.h"
#include "engine/log/Log.h"

// A headless run of the shipped game on a fresh save kept in memory.
struct ShippedRun {
    static SimOptions Options(uint64_t seed, double step) {
        SimOptions o;
        o.seed = seed;
        o.step = step;
        o.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        return o;
    }

    explicit ShippedRun(uint64_t seed = 3, double step = 1.0 / 120.0)
        : run((eng::Log::Clear(), eng::Log::SetEcho(false), Options(seed, step))) {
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
