/*
 * Splits script text into lines, strips each one, and turns what is left into a command through a
 * short-lived LineParser, whose first word picks the method that checks the remaining words.
 * Problems travel upwards as plain strings, with "" meaning success, and the line number is put in
 * front at the outermost level. The first bad line throws away the commands gathered so far, so a
 * caller gets the whole script or nothing. The checks here cover form and range; whether a named
 * target exists is left to the code that runs the commands.
 */
#include "driver/ScriptParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "driver/ScriptFile.h"
#include "game/core/KindNames.h"

namespace {

using Kind = ScriptCommand::Kind;

// '\r' counts as a blank, so a line that ends in "\r\n" loses the '\r' when it is stripped. '\n'
// is not in the list because Parse has already split the text there.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The line without its comment and without surrounding blanks.
std::string_view StripLine(std::string_view line) {
    // A '#' inside a word is kept: "press a#b" stays whole, while "press a #b" becomes "press a".
    // This runs before any command sees the line, so no argument, not even the text of `expect
    // text`, can contain a blank followed by '#'.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) {
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    return line;
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        // Trailing blanks leave start equal to i at the end of the line; the test keeps them from
        // adding an empty word.
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The rest of the line after the first `count` words, blanks trimmed.
std::string_view Rest(std::string_view line, int count) {
    // Skips words by the same blank rule as Words, so a count taken from words_ also fits here.
    // Blanks inside the remainder survive, which joining the words again would lose. With fewer
    // than `count` words, i stops at line.size() and the result is empty.
    size_t i = 0;
    for (int w = 0; w < count; ++w) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
    }
    while (i < line.size() && IsSpace(line[i])) ++i;
    return line.substr(i);
}

// A finite decimal number in [lo, hi]; "inf", "nan" and hex forms are refused.
std::optional<double> Number(const std::string& word, double lo, double hi) {
    if (word.empty() || word.size() > 64) return std::nullopt;
    // strtod by itself would accept "inf", "nan", "0x10" and leading blanks, so the characters are
    // checked before it is called.
    for (const char c : word) {
        const bool ok =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(word.c_str(), &end);
    // The character test still lets through texts such as "1.2.3" or "1-2"; strtod stops early on
    // these, and the end pointer shows it. ERANGE catches values too large for a double, such as
    // "1e999".
    if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v)) {
        return std::nullopt;
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// Reads a decimal integer in [lo, hi], both ends included. With at most 12 characters the value is
// far inside long long, so strtoll cannot overflow and needs no errno check, and the cast to int
// is exact because both bounds are ints. A leading '+' is refused.
std::optional<int> WholeNumber(const std::string& word, int lo, int hi) {
    if (word.empty() || word.size() > 12) return std::nullopt;
    for (size_t i = 0; i < word.size(); ++i) {
        if (!(word[i] >= '0' && word[i] <= '9') && !(i == 0 && word[i] == '-')) {
            return std::nullopt;
        }
    }
    const long long v = std::strtoll(word.c_str(), nullptr, 10);
    if (v < lo || v > hi) return std::nullopt;
    return int(v);
}

// Formats limits for error messages. std::to_string gives six decimals, so the zeros are cut back
// to the point and the point goes too: 600.0 becomes "600.000000", then "600.", then "600".
// Stopping at the point keeps the zeros of the whole part.
std::string Range(double lo, double hi) {
    auto text = [](double v) {
        std::string s = std::to_string(v);
        while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
            const bool dot = s.back() == '.';
            s.pop_back();
            if (dot) break;
        }
        return s;
    };
    return text(lo) + " to " + text(hi);
}

// Parses one stripped, non-empty line into `out`; returns what is wrong, or "".
class LineParser {
public:
    // line_ is a view, so the script text must outlive the parser, while words_ holds copies.
    // Methods use words_ for single arguments and line_ where the rest of the line counts as one
    // argument.
    LineParser(std::string_view line, bool allowScreenshot)
        : line_(line), words_(Words(line)), allowScreenshot_(allowScreenshot) {}

    std::string Parse(ScriptCommand& out) {
        // words_[0] exists only because the caller skips empty lines; a line that is empty or all
        // blanks must not get here.
        const std::string& verb = words_[0];
        if (verb == "wait") return ParseWait(out);
        if (verb == "tap") return ParseTap(out);
        if (verb == "press") return ParsePress(out);
        if (verb == "hold") return ParseHold(out);
        if (verb == "key") return ParseKey(out);
        if (verb == "drag") return ParseDrag(out);
        if (verb == "print") return ParsePrint(out);
        if (verb == "expect") return ParseExpect(out);
        if (verb == "screenshot" && allowScreenshot_) return ParseScreenshot(out);
        // Tested after the permitted case, so a script written for the window gets this
        // explanation and not "unknown command".
        if (verb == "screenshot") return "screenshot works only in the window (idleward --script)";
        return "unknown command \"" + ScriptFile::Shown(verb) +
               "\" (wait, tap, press, hold, key, drag, print, expect" +
               (allowScreenshot_ ? ", screenshot)" : ")");
    }

private:
    // n includes the verb itself, so "wait 5" has a count of 2.
    std::string Count(size_t n, const char* usage) const {
        return words_.size() == n ? "" : std::string("usage: ") + usage;
    }

    std::string ParseWait(ScriptCommand& out) {
        if (auto e = Count(2, "wait SECONDS"); !e.empty()) return e;
        // Both ends are allowed, so "wait 0" is valid. The upper limit is 30 * 24 * 3600 = 2592000
        // seconds.
        const auto s = Number(words_[1], 0.0, ScriptParser::kMaxWaitSeconds);
        if (!s) return "wait needs seconds from " + Range(0.0, ScriptParser::kMaxWaitSeconds);
        out.kind = Kind::Wait;
        out.seconds = *s;
        return "";
    }

    // Writes out only on success; `what` opens the message, so the same check serves each numbered
    // tap target.
    std::string Index(const std::string& word, const char* what, int& out) const {
        const auto v = WholeNumber(word, 0, ScriptParser::kMaxIndex);
        if (!v) {
            return std::string(what) + " needs a whole number from 0 to " +
                   std::to_string(ScriptParser::kMaxIndex) + ", not \"" + ScriptFile::Shown(word) +
                   "\"";
        }
        out = *v;
        return "";
    }

    // Negative positions are accepted down to -kMaxPixel. The range is small enough for a float to
    // hold to within a hundredth of a pixel, so the narrowing below does no visible harm.
    std::string Pixel(const std::string& word, float& out) const {
        const auto v = Number(word, -ScriptParser::kMaxPixel, ScriptParser::kMaxPixel);
        if (!v) {
            return "a screen position needs pixels from " +
                   Range(-ScriptParser::kMaxPixel, ScriptParser::kMaxPixel) + ", not \"" +
                   ScriptFile::Shown(word) + "\"";
        }
        out = float(*v);
        return "";
    }

    std::string ParseTap(ScriptCommand& out) {
        static const char* kUsage =
            "tap area I | tap box I | tap workerbox N | tap station m_wtK [N] | "
            "tap sign m_wtK [N] | tap X Y";
        if (words_.size() < 2) return std::string("usage: ") + kUsage;
        const std::string& what = words_[1];
        // These three targets need their number; only stations and signs may leave it out.
        if (what == "area" || what == "box" || what == "workerbox") {
            if (words_.size() != 3) return "usage: tap " + what + " NUMBER";
            out.kind = what == "area"  ? Kind::TapArea
                       : what == "box" ? Kind::TapBox
                                       : Kind::TapWorkerBox;
            return Index(words_[2], ("tap " + what).c_str(), out.index);
        }
        if (what == "station" || what == "sign") {
            if (words_.size() != 3 && words_.size() != 4)
                return "usage: tap " + what + " m_wtK [N]";
            const auto kind = WokerTypeFromName(words_[2]);
            // The null kind is refused along with unknown names, so a station command from this
            // parser carries a real kind.
            if (!kind || *kind == WokerType::m_null) {
                return "tap " + what + " needs a station kind m_wt1 to m_wt15, not \"" +
                       ScriptFile::Shown(words_[2]) + "\"";
            }
            out.kind = what == "station" ? Kind::TapStation : Kind::TapSign;
            out.stationKind = *kind;
            // The number is optional: "tap station m_wt3" means index 0, and "tap station m_wt3 2"
            // means index 2.
            out.index = 0;
            if (words_.size() == 4) return Index(words_[3], ("tap " + what).c_str(), out.index);
            return "";
        }
        // The target words were handled above, so three words here are read as a position. A
        // misspelt target such as "tap aera 3" therefore ends in the pixel message, which quotes
        // "aera".
        if (words_.size() == 3) {
            out.kind = Kind::TapPoint;
            if (auto e = Pixel(words_[1], out.from.x); !e.empty()) return e;
            return Pixel(words_[2], out.from.y);
        }
        return std::string("usage: ") + kUsage;
    }

    std::string ParsePress(ScriptCommand& out) {
        if (auto e = Count(2, "press NAME"); !e.empty()) return e;
        out.kind = Kind::Press;
        // The name is stored unchecked; the driver receives it when the command runs, so a wrong
        // name is not a syntax error.
        out.text = words_[1];
        return "";
    }

    std::string ParseHold(ScriptCommand& out) {
        if (auto e = Count(3, "hold NAME SECONDS"); !e.empty()) return e;
        // A hold shares the limit of a drag, 600 seconds, not the much longer one of a wait.
        const auto s = Number(words_[2], 0.0, ScriptParser::kMaxDragSeconds);
        if (!s) return "hold needs seconds from " + Range(0.0, ScriptParser::kMaxDragSeconds);
        out.kind = Kind::Hold;
        out.text = words_[1];
        out.seconds = *s;
        return "";
    }

    std::string ParseKey(ScriptCommand& out) {
        if (auto e = Count(2, "key NAME"); !e.empty()) return e;
        out.kind = Kind::PressKey;
        if (!ScriptParser::KeyFromName(words_[1], out.key)) {
            return "unknown key \"" + ScriptFile::Shown(words_[1]) +
                   "\" (A to Z, 0 to 9, F1 to F12, Escape, Space, Enter, Backspace, Tab, Left, "
                   "Right, Up, Down)";
        }
        return "";
    }

    std::string ParseDrag(ScriptCommand& out) {
        if (auto e = Count(6, "drag X1 Y1 X2 Y2 SECONDS"); !e.empty()) return e;
        out.kind = Kind::Drag;
        // Pairs each word's position with the field it fills, so the first bad coordinate in
        // reading order is the one reported. The pointers lead into `out`, so earlier coordinates
        // may already be written when a later one fails; Parse drops the command in that case.
        for (const auto& [word, target] : {std::pair{1, &out.from.x}, std::pair{2, &out.from.y},
                                           std::pair{3, &out.to.x}, std::pair{4, &out.to.y}}) {
            if (auto e = Pixel(words_[size_t(word)], *target); !e.empty()) return e;
        }
        const auto s = Number(words_[5], 0.0, ScriptParser::kMaxDragSeconds);
        if (!s) return "drag needs seconds from " + Range(0.0, ScriptParser::kMaxDragSeconds);
        out.seconds = *s;
        return "";
    }

    std::string ParsePrint(ScriptCommand& out) {
        if (auto e = Count(2, "print store | print texts | print state"); !e.empty()) return e;
        const std::string& what = words_[1];
        if (what == "store")
            out.kind = Kind::PrintStore;
        else if (what == "texts")
            out.kind = Kind::PrintTexts;
        else if (what == "state")
            out.kind = Kind::PrintState;
        else
            return "print store, print texts or print state, not print \"" +
                   ScriptFile::Shown(what) + "\"";
        return "";
    }

    std::string ParseExpect(ScriptCommand& out) {
        static const char* kUsage = "usage: expect store KEY = VALUE | expect text TEXT";
        if (words_.size() < 3) return kUsage;
        if (words_[1] == "text") {
            out.kind = Kind::ExpectText;
            // Taken from the line and not from words_, so runs of blanks inside the expected text
            // are kept as written.
            out.text = std::string(Rest(line_, 2));
            return "";
        }
        if (words_[1] != "store") return kUsage;
        const std::string_view rest = Rest(line_, 2);
        // The first " = " divides key from value, so "a = b = c" gives key "a" and value "b = c".
        // The spaces are required: "a=b" gets the usage message. A line cannot end in a bare "= "
        // because stripping removes the blank, so an empty value is written as "", whose quotes
        // ScriptRunner takes off.
        const size_t eq = rest.find(" = ");
        if (eq == std::string_view::npos) return kUsage;
        std::string_view key = rest.substr(0, eq);
        while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
        std::string_view value = rest.substr(eq + 3);
        while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
        if (key.empty()) return kUsage;
        out.kind = Kind::ExpectStore;
        out.text = std::string(key);
        out.value = std::string(value);
        return "";
    }

    std::string ParseScreenshot(ScriptCommand& out) {
        // The whole rest of the line is the path, so it may contain spaces without quotes.
        const std::string_view path = Rest(line_, 1);
        if (path.empty()) return "usage: screenshot PATH";
        out.kind = Kind::Screenshot;
        out.text = std::string(path);
        return "";
    }

    std::string_view line_;
    std::vector<std::string> words_;
    bool allowScreenshot_;
};

}  // namespace

// Names are case-sensitive, and `key` is left untouched when the result is false.
bool ScriptParser::KeyFromName(std::string_view name, eng::Key& key) {
    struct Named {
        const char* name;
        eng::Key key;
    };
    static const Named kNamed[] = {
        {"Escape", eng::Key::Escape},       {"Space", eng::Key::Space}, {"Enter", eng::Key::Enter},
        {"Backspace", eng::Key::Backspace}, {"Tab", eng::Key::Tab},     {"Left", eng::Key::Left},
        {"Right", eng::Key::Right},         {"Up", eng::Key::Up},       {"Down", eng::Key::Down},
    };
    for (const Named& n : kNamed) {
        if (name == n.name) {
            key = n.key;
            return true;
        }
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Relies on eng::Key listing A to Z without gaps: "C" is A + 2. The digits and function
        // keys below need the same of their own runs.
        key = eng::Key(int(eng::Key::A) + (name[0] - 'A'));
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        key = eng::Key(int(eng::Key::Digit0) + (name[0] - '0'));
        return true;
    }
    // A lone "F" has already been taken as the letter key. "F12" parses 12 and gives F1 + 11;
    // "F13" fails the range, and the test on name[1] refuses "F01", which would otherwise read as
    // 1.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const auto n = WholeNumber(std::string(name.substr(1)), 1, 12);
        if (n && name[1] != '0' && name[1] != '-') {
            key = eng::Key(int(eng::Key::F1) + (*n - 1));
            return true;
        }
    }
    return false;
}

ScriptParser::Result ScriptParser::Parse(std::string_view text, bool allowScreenshot) {
    Result result;
    int lineNumber = 0;
    size_t start = 0;
    // `<=` together with start = end + 1 ends the loop after a last line that has no newline. For
    // "wait 1\ntap 5 5" (14 bytes), start goes 0, 7, 15. Empty text makes one pass over an empty
    // line and yields a good, empty result.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Counted before blank and comment lines are skipped, so the numbers match those in an
        // editor.
        ++lineNumber;
        const std::string_view line = StripLine(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        // Checked after stripping, so a NUL inside a comment does no harm.
        if (line.find('\0') != std::string_view::npos) {
            result.error = "line " + std::to_string(lineNumber) + ": a NUL byte";
            result.errorLine = lineNumber;
            result.commands.clear();
            return result;
        }
        ScriptCommand command;
        // Kept with the command so that a failure while running can still name its line.
        command.line = lineNumber;
        const std::string problem = LineParser(line, allowScreenshot).Parse(command);
        if (!problem.empty()) {
            result.error = "line " + std::to_string(lineNumber) + ": " + problem;
            result.errorLine = lineNumber;
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}
