// idleward-sim: the game without a window, with a fixed step: time runs forward, a script or
// the auto-player plays, and a balance report can be written. `idleward-sim --help` lists the
// arguments and the exit codes.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "driver/HeadlessRun.h"
#include "driver/ScriptFile.h"
#include "driver/ScriptParser.h"
#include "driver/SimOptions.h"
#include "engine/log/Log.h"
#include "engine/runtime/ExitSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/Gamemanager.h"

namespace {

// Returns the exit code for wrong arguments, so main can report and leave in one statement.
int BadArguments(const std::string& why) {
    std::fprintf(stderr, "idleward-sim: %s (idleward-sim --help lists the arguments)\n",
                 why.c_str());
    return 2;
}

// The report path must be writable before the run starts, not found out after an hour.
bool CanWrite(const std::string& path) {
    // Append mode keeps what an existing report holds; a missing file is created empty by this
    // check.
    std::ofstream file(path, std::ios::binary | std::ios::app);
    return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
    const SimOptions::Parsed parsed =
        SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) return BadArguments(parsed.error);
    eng::ExitSignals::IgnoreFileSizeLimit();
    const SimOptions& options = parsed.options;
    if (options.help) {
        std::fputs(SimOptions::Usage(), stdout);
        return 0;
    }

    std::vector<ScriptCommand> commands;
    if (!options.script.empty()) {
        std::string text;
        if (const std::string why = ScriptFile::Read(options.script, text); !why.empty()) {
            return BadArguments("cannot read the script " + options.script + ": " + why);
        }
        ScriptParser::Result script = ScriptParser::Parse(text);
        if (!script.ok()) {
            std::fprintf(stderr, "idleward-sim: %s: %s\n", options.script.c_str(),
                         script.error.c_str());
            return 2;
        }
        commands = std::move(script.commands);
    }
    // The report must not land on the save, its log or its lock, by any name.
    if (const std::string clash = eng::KeyValueStore::OutputClash(options.report, options.savePath);
        !clash.empty()) {
        return BadArguments("--report: " + clash);
    }
    if (!options.report.empty() && !CanWrite(options.report)) {
        return BadArguments("--report: cannot write " + options.report);
    }

    HeadlessRun run(options);
    if (!run.Boot()) return 1;
    const int maxLevel = Gamemanager::instance ? Gamemanager::instance->最大关id : 6;
    if (options.untilLevel > maxLevel) {
        return BadArguments("--until-level must be from 0 to " + std::to_string(maxLevel) +
                            " with this content, not " + std::to_string(options.untilLevel));
    }
    run.ShowProgress(!options.quiet && isatty(STDERR_FILENO));
    eng::ExitSignals::Install();

    int code = 0;
    if (!commands.empty()) {
        const ScriptRunner::Outcome outcome = run.RunScript(commands, std::cout);
        if (!outcome.ok) {
            std::fprintf(stderr, "idleward-sim: %s: %s\n", options.script.c_str(),
                         outcome.message.c_str());
            code = 3;
        }
    }
    const bool runOn = options.seconds >= 0.0 || options.untilLevel >= 0 || options.autoplay ||
                       options.script.empty();
    if (code == 0 && runOn && !run.RunToEnd()) {
        std::fprintf(stderr, "idleward-sim: level %d was not entered within the run\n",
                     options.untilLevel);
        code = 3;
    }
    if (options.script.empty()) std::fputs(run.Summary().c_str(), stdout);
    if (const std::string e = run.WriteReport(); !e.empty()) {
        std::fprintf(stderr, "idleward-sim: %s\n", e.c_str());
        if (code == 0) code = 1;
    } else if (!options.report.empty()) {
        std::fprintf(stderr, "idleward-sim: report written to %s\n", options.report.c_str());
    }
    // A save that could not be written is an error of the run (the store has logged it).
    if (!eng::FinalCommit(run.world(), "idleward-sim") && code == 0) code = 4;
    if (const int signal = eng::ExitSignals::Requested()) return 128 + signal;
    const std::vector<std::string> errors = HeadlessRun::RunErrors();
    if (code == 0 && !errors.empty()) {
        std::fprintf(stderr, "idleward-sim: %zu error(s) were logged during the run\n",
                     errors.size());
        code = 4;
    }
    return code;
}
