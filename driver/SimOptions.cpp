/*
 * Turns the argument list into a SimOptions in one pass from left to right, converting and
 * range-checking each value as it is met. Parsing ends at the first bad argument, and the error
 * text is what marks the result as failed; options read before it stay filled in. When an option
 * is repeated, the last one wins. The number helpers return nullopt for malformed text, and Parse
 * adds the message that names the option.
 */
#include "driver/SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// A finite decimal number; "inf", "nan", hex and empty texts are refused.
std::optional<double> Decimal(const std::string& text) {
    // The character test refuses forms strtod would accept, such as "inf", "0x10" or a leading
    // blank. Exponents stay valid, so "1e3" is 1000. Range is left to the caller.
    if (text.empty() || text.size() > 64) return std::nullopt;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            return std::nullopt;
        }
    }
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// Takes digits only; strtoull would otherwise accept "-1" and wrap it to a huge value. Twenty
// digits can still exceed 64 bits, as 99999999999999999999 does, so ERANGE is checked as well as
// hi.
std::optional<unsigned long long> Whole(const std::string& text, unsigned long long hi) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v > hi) return std::nullopt;
    return v;
}

// "1/120" or a decimal.
std::optional<double> Step(const std::string& text) {
    // Splits at the first slash: "1/120" gives about 0.00833. Any two decimals work, so "3/400" is
    // fine, while "1/2/3" fails because "2/3" is not a decimal. A negative or infinite quotient is
    // returned as it is and falls to the range test in Parse.
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return Decimal(text);
    const auto top = Decimal(text.substr(0, slash));
    const auto bottom = Decimal(text.substr(slash + 1));
    if (!top || !bottom || *bottom == 0.0) return std::nullopt;
    return *top / *bottom;
}

}  // namespace

const char* SimOptions::Usage() {
    // The limits are written out by hand here and in the messages of Parse; a change to the
    // constants in SimOptions must be repeated in both.
    return "usage: idleward-sim [--seconds S | --until-level N] [--script FILE|-] [--autoplay]\n"
           "                    [--report PATH.html] [--save PATH] [--seed N] [--step SECONDS]\n"
           "                    [--content DIR] [--away SECONDS] [--quiet] [--help]\n"
           "Runs the game without a window, with a fixed step.\n"
           "  --save PATH        the save file (default: a fresh save kept in memory)\n"
           "  --seed N           random seed, 0 to 9223372036854775807 (default 0)\n"
           "  --step SECONDS     frame step, 0.0001 to 1 s, or 1/N (default 1/120)\n"
           "  --seconds S        game seconds to run, 0 to 10000000 (default 60 without a "
           "script)\n"
           "  --until-level N    run until level N is entered, 0 to 99 (stops after 100 game\n"
           "                     hours, or --seconds, if it never is)\n"
           "  --script FILE|-    play the commands of FILE (or of standard input) first\n"
           "  --autoplay         let the auto-player play (after the script, if any)\n"
           "  --report PATH      write the balance report, one HTML page\n"
           "  --content DIR      the content folder\n"
           "  --away SECONDS     start as if that long had passed since the save was last\n"
           "                     played, 0 to 1000000000 (the shop is credited for at most 8 h)\n"
           "  --quiet            no progress line on standard error\n"
           "Exit codes: 0 done; 1 the game could not start; 2 bad arguments or script syntax;\n"
           "3 a script line failed or the level was not reached; 4 errors were logged.\n";
}

SimOptions::Parsed SimOptions::Parse(const std::vector<std::string>& args) {
    Parsed p;
    SimOptions& o = p.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad argument later in the list still gives an
            // error.
            o.help = true;
            continue;
        }
        if (a == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        // A new option with a value must be added here and given its own branch below. If it is
        // only listed here, it falls into the final else and is read as --until-level.
        const bool takesValue = a == "--save" || a == "--seed" || a == "--step" ||
                                a == "--seconds" || a == "--until-level" || a == "--content" ||
                                a == "--script" || a == "--report" || a == "--away";
        if (!takesValue) {
            p.error = "unknown argument \"" + a + "\"";
            return p;
        }
        if (i + 1 >= args.size()) {
            p.error = a + " needs a value";
            return p;
        }
        // The next argument is the value even if it begins with '-', which is what lets "--script
        // -" mean standard input. The increment makes the loop step over it.
        const std::string& v = args[++i];
        if (a == "--save") {
            o.savePath = v;
        } else if (a == "--content") {
            o.contentRoot = v;
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--report") {
            o.report = v;
        } else if (a == "--away") {
            const auto n = Whole(v, kMaxAway);
            if (!n) {
                p.error = "--away must be a whole number of seconds from 0 to 1000000000, not \"" +
                          v + "\"";
                return p;
            }
            // The cast cannot overflow, as kMaxAway is far below the int64_t limit.
            o.awaySeconds = int64_t(*n);
        } else if (a == "--seed") {
            const auto n = Whole(v, 9223372036854775807ULL);
            if (!n) {
                p.error = "--seed must be a whole number from 0 to 9223372036854775807, not \"" +
                          v + "\"";
                return p;
            }
            o.seed = *n;
        } else if (a == "--step") {
            const auto s = Step(v);
            // This test also stops the odd quotients Step lets through: "1/-2" is below kMinStep,
            // and an infinite result is above kMaxStep.
            if (!s || *s < kMinStep || *s > kMaxStep) {
                p.error = "--step must be from 0.0001 to 1 seconds (or 1/N), not \"" + v + "\"";
                return p;
            }
            o.step = *s;
        } else if (a == "--seconds") {
            const auto s = Decimal(v);
            // Zero is allowed and negatives are not, so a given value cannot be confused with the
            // -1 that means not given. The same holds for --until-level.
            if (!s || *s < 0.0 || *s > kMaxSeconds) {
                p.error = "--seconds must be from 0 to 10000000, not \"" + v + "\"";
                return p;
            }
            o.seconds = *s;
        } else {
            const auto n = Whole(v, kMaxLevel);
            if (!n) {
                p.error = "--until-level must be a whole number from 0 to 99, not \"" + v + "\"";
                return p;
            }
            o.untilLevel = int(*n);
        }
    }
    return p;
}
