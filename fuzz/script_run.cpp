// Fuzzes the play-script runner: a script that parses is played against the shipped game on a
// fresh save kept in memory, its waits and drags cut to a few game seconds in all. Every script
// must end in success or in one "line N: ..." failure naming one of its commands, never a crash
// or a hang. Much slower than the parser's target (a game starts for every input).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/HeadlessRun.h"
#include "driver/ScriptParser.h"
#include "driver/SimOptions.h"
#include "engine/log/Log.h"

namespace {

constexpr double kGameSeconds = 3.0;  // waits and drags of one input, in all
constexpr size_t kMaxCommands = 64;

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_script_run: %s\n", what);
    std::abort();
}

// Cuts the waits and drags so that together they take at most kGameSeconds.
void Bound(std::vector<ScriptCommand>& commands) {
    if (commands.size() > kMaxCommands) commands.resize(kMaxCommands);
    double left = kGameSeconds;
    for (ScriptCommand& c : commands) {
        if (c.kind != ScriptCommand::Kind::Wait && c.kind != ScriptCommand::Kind::Drag) continue;
        c.seconds = std::min(c.seconds, left);
        left -= c.seconds;
    }
}

bool NamesACommand(const ScriptRunner::Outcome& o, const std::vector<ScriptCommand>& commands) {
    const std::string prefix = "line " + std::to_string(o.line) + ": ";
    if (o.message.rfind(prefix, 0) != 0) return false;
    return std::any_of(commands.begin(), commands.end(),
                       [&](const ScriptCommand& c) { return c.line == o.line; });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ScriptParser::Result parsed = ScriptParser::Parse(text);
    if (!parsed.ok()) return 0;
    Bound(parsed.commands);
    SimOptions options;
    options.seed = 1;
    options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
    eng::Log::Clear();
    HeadlessRun run(options);
    if (!run.Boot()) Fail("the shipped game does not start");
    std::ostringstream out;
    const ScriptRunner::Outcome outcome = run.RunScript(parsed.commands, out);
    if (!outcome.ok && !NamesACommand(outcome, parsed.commands)) {
        Fail("a failed script does not name the line of one of its commands");
    }
    return 0;
}
