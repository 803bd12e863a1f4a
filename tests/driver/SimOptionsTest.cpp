// idleward-sim's command line: every number is range-checked before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/SimOptions.h"

namespace {

TEST(SimOptions, GoodArgumentsAreRead) {
    // The arguments are value pairs mixed with lone flags (--autoplay, --quiet), so a flag that
    // swallowed its neighbour would upset the values after it. The step is given as a fraction,
    // and "-" must be read as the value of --script, not as another option.
    const SimOptions::Parsed p =
        SimOptions::Parse({"--seed",   "42",        "--step",     "1/60",     "--until-level",
                           "1",        "--seconds", "3600.5",     "--save",   "s.db",
                           "--script", "-",         "--autoplay", "--report", "r.html",
                           "--quiet",  "--content", "c",          "--away",   "7200"});
    ASSERT_TRUE(p.ok()) << p.error;
    const SimOptions& o = p.options;
    EXPECT_EQ(o.seed, 42u);
    EXPECT_DOUBLE_EQ(o.step, 1.0 / 60.0);
    EXPECT_EQ(o.untilLevel, 1);
    EXPECT_DOUBLE_EQ(o.seconds, 3600.5);
    EXPECT_EQ(o.savePath, "s.db");
    EXPECT_EQ(o.script, "-");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.report, "r.html");
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.contentRoot, "c");
    EXPECT_EQ(o.awaySeconds, 7200);
}

TEST(SimOptions, OutOfRangeOrMalformedValuesNameTheArgumentAndItsRange) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The first case of most groups spells out the range, and the later ones only need the start
    // of the message. "nan" is listed beside "inf" because it compares false with both bounds, so
    // a test for too small or too large alone would let it through. "1e8" is a well-formed number
    // but above 10000000, while "12s" has a valid start and must still be refused whole.
    // 9223372036854775808 is one more than the largest signed 64-bit integer.
    const Case cases[] = {
        {{"--seconds", "inf"}, "--seconds must be from 0 to 10000000, not \"inf\""},
        {{"--seconds", "nan"}, "--seconds must be from 0 to 10000000"},
        {{"--seconds", "-1"}, "--seconds must be from 0"},
        {{"--seconds", "1e8"}, "--seconds must be from 0"},
        {{"--seconds", ""}, "--seconds must be"},
        {{"--seconds", "12s"}, "--seconds must be"},
        {{"--step", "0"}, "--step must be from 0.0001 to 1 seconds"},
        {{"--step", "1/0"}, "--step must be"},
        {{"--step", "2"}, "--step must be"},
        {{"--step", "1/nan"}, "--step must be"},
        {{"--seed", "-1"}, "--seed must be a whole number from 0 to 9223372036854775807"},
        {{"--seed", "9223372036854775808"}, "--seed must be"},
        {{"--seed", "1.5"}, "--seed must be"},
        {{"--until-level", "100"}, "--until-level must be a whole number from 0 to 99"},
        {{"--until-level", "x"}, "--until-level must be"},
        {{"--away", "-5"}, "--away must be a whole number of seconds from 0 to 1000000000"},
        {{"--away", "1000000001"}, "--away must be"},
        {{"--away", "2.5"}, "--away must be"},
        {{"--away"}, "--away needs a value"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--frames", "3"}, "unknown argument \"--frames\""},
    };
    for (const Case& c : cases) {
        const SimOptions::Parsed p = SimOptions::Parse(c.args);
        EXPECT_FALSE(p.ok()) << c.args[0];
        // A search for a part, not a comparison, because the full message also quotes the refused
        // value, as the first case shows.
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.args[0] << " gave " << p.error;
    }
}

TEST(SimOptions, TheEdgesOfEachRangeAreAccepted) {
    // The bounds are inclusive. Several of these values sit right beside a refused one in the
    // cases above: 99 beside 100 for --until-level, 1000000000 beside 1000000001 for --away, and
    // 9223372036854775807 beside the next integer for --seed.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--seconds", "0"},
                                               {"--seconds", "10000000"},
                                               {"--step", "0.0001"},
                                               {"--step", "1"},
                                               {"--seed", "9223372036854775807"},
                                               {"--until-level", "0"},
                                               {"--until-level", "99"},
                                               {"--away", "0"},
                                               {"--away", "1000000000"}}) {
        EXPECT_TRUE(SimOptions::Parse(args).ok()) << args[0] << " " << args[1];
    }
}

}  // namespace
