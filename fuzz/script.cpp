// Fuzzes the play-script parser: any bytes must end in a list of commands or in one
// "line N: ..." error naming a line of the input, never a crash or a hang. Accepted commands
// carry only values inside the script limits, in the order of their lines, and allowing
// screenshots never turns a good script bad or changes what it says.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/ScriptParser.h"

namespace {

using Kind = ScriptCommand::Kind;

// Prints the reason first, then aborts, because the fuzzer treats the abort as a crash and keeps
// the input. It never returns, so code after a failed check can rely on that check.
void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_script: %s\n", what);
    std::abort();
}

// Starts at one, so empty text has one line and "a\n" has two: an error on the empty line after a
// final newline is still in range.
int LineCount(std::string_view text) {
    int lines = 1;
    for (const char c : text) lines += c == '\n';
    return lines;
}

// Both ends are allowed; NaN and infinities fail whatever the limits.
bool Within(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

bool PixelOk(const glm::vec2& p) {
    return Within(p.x, -ScriptParser::kMaxPixel, ScriptParser::kMaxPixel) &&
           Within(p.y, -ScriptParser::kMaxPixel, ScriptParser::kMaxPixel);
}

// Checks just the fields that matter for the command's kind.
void CheckCommand(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Wait:
            if (!Within(c.seconds, 0.0, ScriptParser::kMaxWaitSeconds)) Fail("wait out of range");
            break;
        case Kind::TapArea:
        case Kind::TapBox:
        case Kind::TapWorkerBox:
        case Kind::TapStation:
        case Kind::TapSign:
            if (c.index < 0 || c.index > ScriptParser::kMaxIndex) Fail("index out of range");
            break;
        case Kind::TapPoint:
            if (!PixelOk(c.from)) Fail("tap point out of range");
            break;
        case Kind::Drag:
            if (!PixelOk(c.from) || !PixelOk(c.to)) Fail("drag point out of range");
            if (!Within(c.seconds, 0.0, ScriptParser::kMaxDragSeconds))
                Fail("drag time out of range");
            break;
        case Kind::Press:
        case Kind::ExpectText:
        case Kind::Screenshot:
            if (c.text.empty()) Fail("a command without its text");
            break;
        // For this kind the store key is in text, not in the field named key.
        case Kind::ExpectStore:
            if (c.text.empty()) Fail("expect store without a key");
            break;
        // Kinds not listed pass unchecked, so a new kind that carries a limited value needs its
        // own case here.
        default:
            break;
    }
}

void CheckResult(const ScriptParser::Result& r, std::string_view text) {
    const int lines = LineCount(text);
    if (r.ok()) {
        if (r.errorLine != 0) Fail("a good script with an error line");
        int last = 0;
        for (const ScriptCommand& c : r.commands) {
            if (c.line <= last || c.line > lines) Fail("command lines out of order or range");
            last = c.line;
            CheckCommand(c);
        }
        return;
    }
    if (!r.commands.empty()) Fail("a bad script kept commands");
    if (r.errorLine < 1 || r.errorLine > lines) Fail("the error names no line of the input");
    const std::string prefix = "line " + std::to_string(r.errorLine) + ": ";
    if (r.error.rfind(prefix, 0) != 0 || r.error.size() == prefix.size()) {
        Fail("the error does not start with its line and say what is wrong");
    }
}

// Compares numbers exactly, since both lists come from the same text. A field added to
// ScriptCommand goes unnoticed until it is compared here too.
bool Same(const ScriptCommand& a, const ScriptCommand& b) {
    return a.kind == b.kind && a.line == b.line && a.seconds == b.seconds && a.index == b.index &&
           a.stationKind == b.stationKind && a.from == b.from && a.to == b.to && a.key == b.key &&
           a.text == b.text && a.value == b.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScriptParser::Result plain = ScriptParser::Parse(text, false);
    CheckResult(plain, text);
    const ScriptParser::Result window = ScriptParser::Parse(text, true);
    CheckResult(window, text);
    if (plain.ok()) {
        // Equal sizes are settled first, so the loop can index both lists.
        if (!window.ok() || window.commands.size() != plain.commands.size()) {
            Fail("allowing screenshots changed a good script");
        }
        for (size_t i = 0; i < plain.commands.size(); ++i) {
            if (!Same(plain.commands[i], window.commands[i])) {
                Fail("allowing screenshots changed a command");
            }
        }
    } else if (!window.ok() && window.errorLine < plain.errorLine) {
        Fail("allowing screenshots failed an earlier line");
    }
    return 0;
}
