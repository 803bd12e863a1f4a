// Scripts play the shipped game: prints, expectations and the same run twice.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "driver/ScriptRunner.h"
#include "engine/store/KeyValueStore.h"
#include "tests/driver/ShippedRun.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::TempDir;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Play returns an empty string when the script parses and each command succeeds, so comparing with
// "" also shows the failure text if it breaks.
TEST(ScriptRunner, PrintStoreWritesTheWholeSaveAsOneJsonLine) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    ASSERT_EQ(game.Play("wait 1\nprint store\n"), "");
    const std::string out = game.out.str();
    // Needed before the next two checks: front() on an empty string is undefined, and with size 0
    // both sides of the newline check would be npos, so it would pass.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), '{');
    // find gives the first newline, so its being the last character means there is no other one
    // before it.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "exactly one line";
    EXPECT_TRUE(Has(out, "\"Money\":\"20\"")) << "texts are quoted: " << out;
    EXPECT_TRUE(Has(out, "\"level\":0")) << "integers are not";
    // Each JSON member has one colon after its key, so this equals the number of keys only while
    // no key or text in this save holds a colon itself.
    EXPECT_EQ(game.run.world().Get<eng::KeyValueStore>().Keys().size(),
              size_t(std::count(out.begin(), out.end(), ':')))
        << "one member per key";
}

TEST(ScriptRunner, PrintStateSaysWhereThePlayerStands) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    // The waits add up to 2.5 s but the expected time is 2.55, so the other 0.05 s passes outside
    // their nominal lengths. The balance starts at 20, and opening the area and the box leaves 10.
    ASSERT_EQ(game.Play("wait 1\ntap area 0\nwait 0.5\ntap box 0\nwait 1\nprint state\n"), "");
    EXPECT_EQ(game.out.str(),
              "{\"level\":0,\"scene\":\"level0\",\"time\":2.55,\"money\":\"10\",\"customers\":0,"
              "\"workers\":1,\"stations\":1}\n");
}

TEST(ScriptRunner, AFailedExpectationStopsTheScriptAndNamesItsLine) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"wait 1\nexpect store Money = 21\nwait 5\n", "line 2: expected Money = 21, but it is 20"},
        {"wait 1\n\nexpect store nothing = 1\n",
         "line 3: expected nothing = 1, but the save has no"},
        {"wait 1\nexpect text 21\n", "line 2: no text \"21\" is shown (shown: 20 | "},
        {"wait 1\ntap box 0\n", "line 2: box 0: it is not revealed yet"},
        {"wait 1\ntap station m_wt1\n", "line 2: station m_wt1 0: there is no such station"},
        {"wait 1\ntap sign m_wt2 0\n", "line 2: sign m_wt2 0: there is no such station"},
    };
    for (const Case& c : cases) {
        // A new game for each case, so the clock starts again and no case sees what another one
        // did.
        ShippedRun game;
        ASSERT_TRUE(game.booted);
        const std::string failure = game.Play(c.script);
        EXPECT_TRUE(Has(failure, c.says)) << c.script << " gave: " << failure;
        // The script fails about one second in. In the first case the "wait 5" after the failed
        // line would take the clock to about 6, well past this bound.
        EXPECT_LT(game.run.world().clock().time(), 2.0) << "nothing after the failed line ran";
    }
}

TEST(ScriptRunner, TapWorkerboxOpensACrateRestoredAfterARestart) {
    TempDir dir;
    const std::string save = dir.File("save.db");
    // This plays a game of its own on the same file and commits it. That game is destroyed before
    // the call returns, so the next line is a true restart from the saved file.
    SaveWithAClosedWorkerCrate(save);
    ShippedRun game(3, 1.0 / 120.0, save);
    ASSERT_TRUE(game.booted);
    // The key is checked on both sides of the tap: 0 shows that the crate came back closed, 1 that
    // the tap opened it and not the loading.
    EXPECT_EQ(game.Play("wait 1\n"
                        "expect store add_woker_unlockbox00 = 0\n"
                        "tap workerbox 0\n"
                        "wait 1\n"
                        "expect store add_woker_unlockbox00 = 1\n"
                        "print state\n"),
              "");
    EXPECT_TRUE(Has(game.out.str(), "\"workers\":2")) << game.out.str();
    // The second Play goes on in the same game, where the crate has been opened, so the same tap
    // must now fail.
    EXPECT_TRUE(Has(game.Play("tap workerbox 0\n"), "worker box 0: no such worker box"))
        << "an opened crate is not there to tap";
}

TEST(ScriptRunner, ExpectationsThatHoldPass) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    // Money is saved as text and level as an integer, and one form of expectation covers both. The
    // text is in quotes here, while the failing cases above write it without.
    EXPECT_EQ(game.Play("wait 1\n"
                        "expect store Money = \"20\"\n"
                        "expect store level = 0\n"
                        "expect text 20\n"),
              "");
}

TEST(ScriptRunner, TheSameSeedStepAndScriptGiveTheSameSaveByteForByte) {
    const std::string script =
        "wait 1\ntap area 0\nwait 0.5\ntap box 0\nwait 3\ntap area 2\nwait 0.5\ntap box 4\n"
        "wait 150\nprint state\nprint store\n";
    struct Case {
        uint64_t seed;
        double step;
    };
    // Two pairs of seed and step, each played twice, so repeatability is not shown for the default
    // step of 1/120 alone.
    for (const Case c : {Case{3, 1.0 / 120.0}, Case{11, 1.0 / 50.0}}) {
        std::string outputs[2];
        for (std::string& out : outputs) {
            ShippedRun game(c.seed, c.step);
            ASSERT_TRUE(game.booted);
            ASSERT_EQ(game.Play(script), "");
            out = game.out.str();
        }
        EXPECT_EQ(outputs[0], outputs[1]) << "seed " << c.seed;
        // Guards against two equal but uneventful runs: the script must have got far enough for a
        // second worker.
        EXPECT_TRUE(Has(outputs[0], "\"workers\":2"));
    }
    // And a different seed plays differently (customers' orders are drawn).
    std::string other;
    {
        ShippedRun game(4);
        ASSERT_EQ(game.Play(script), "");
        other = game.out.str();
    }
    ShippedRun game(3);
    ASSERT_EQ(game.Play(script), "");
    EXPECT_NE(game.out.str(), other);
}

}  // namespace

namespace {

TEST(ScriptRunner, TheCommittedScriptPlaysLevelZeroByHandToItsFirstUpgrade) {
    // The path starts at the source directory fixed at build time, so the test does not depend on
    // the folder it is started from.
    std::ifstream file(std::string(IDLEWARD_SOURCE_DIR) +
                       "/tests/driver/scripts/level0-first-upgrade.play");
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    ShippedRun game(0);
    ASSERT_TRUE(game.booted);
    EXPECT_EQ(game.Play(text.str()), "");
    EXPECT_TRUE(Has(game.out.str(), "\"money\":\"12\",\"customers\":")) << game.out.str();
    // Play reports only parse and script failures, so the errors recorded by the run are asked for
    // separately.
    EXPECT_TRUE(HeadlessRun::RunErrors().empty());
}

}  // namespace

namespace {

TEST(ScriptRunner, AStationsUpgradeSignOpensItsPanelToo) {
    ShippedRun game(0);
    ASSERT_TRUE(game.booted);
    // This script is meant to fail on its last line, which proves the panel is closed. The game
    // stays as it was then, and the next Play continues from there.
    EXPECT_TRUE(Has(game.Play("wait 1\ntap area 0\nwait 0.5\ntap box 0\nwait 30\n"
                              "expect text Level 1\n"),
                    "line 6: no text \"Level 1\" is shown"))
        << "the panel is closed before the sign is tapped";
    EXPECT_EQ(game.Play("tap sign m_wt1\nwait 0.5\nexpect text Level 1\npress upgrade\nwait 0.5\n"
                        "expect store machine_curgrade00 = 2\n"),
              "");
}

}  // namespace
