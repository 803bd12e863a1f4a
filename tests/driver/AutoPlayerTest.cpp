// The auto-player plays the shipped level 0 from a fresh save to level 1, by taps alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/AutoPlayer.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "tests/driver/ShippedRun.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::TempDir;

namespace {

bool Bought(const RunRecorder::LevelRun& run, const std::string& prefix) {
    // rfind with position 0 can match only at the start, so "area " finds "area 1" but not "new
    // area 1". A run without purchases gives false.
    return std::any_of(run.purchases.begin(), run.purchases.end(),
                       [&](const auto& p) { return p.what.rfind(prefix, 0) == 0; });
}

TEST(AutoPlayer, ItsChoicesAreCheapestFirst) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    AutoPlayer& player = game.run.autoplayer();
    // Two bounds: game time normally ends the play at 120 s, and the step count ends it even if
    // the clock hardly moves.
    for (int i = 0; i < 200 && game.run.world().clock().time() < 120.0; ++i) player.Step();
    const std::vector<AutoPlayer::Choice> choices = player.Choices();
    // With fewer than two choices the loop below would compare nothing and pass.
    ASSERT_GE(choices.size(), 2u);
    for (size_t i = 1; i < choices.size(); ++i) {
        EXPECT_LE(choices[i - 1].price, choices[i].price) << choices[i].what;
    }
}

TEST(AutoPlayer, CompletesLevelZeroFromAFreshSaveAndOpensLevelOne) {
    ShippedRun game(0);
    ASSERT_TRUE(game.booted);
    AutoPlayer& player = game.run.autoplayer();
    // Game time from the world's clock, 10800 s, so a slow machine doesn't use it up sooner.
    const double limit = 3.0 * 3600.0;
    while (game.run.level() == 0 && game.run.world().clock().time() < limit) player.Step();
    ASSERT_EQ(game.run.level(), 1) << "still on level 0 after three game hours";

    const auto& levels = game.run.recorder().levels();
    // One entry for the level played and one for the level just entered; the assert also guards
    // levels[0] below.
    ASSERT_EQ(levels.size(), 2u);
    const RunRecorder::LevelRun& first = levels[0];
    EXPECT_TRUE(first.complete());
    EXPECT_GT(first.leftAt - first.enteredAt, 60.0);
    // Every sort of purchase was made.
    for (const char* what : {"area ", "grade m_wt1", "grade m_wt2", "task "}) {
        EXPECT_TRUE(Bought(first, what)) << what;
    }
    EXPECT_GT(first.served, 0);
    // Each problem becomes a failure of its own, so one run lists them all.
    for (const std::string& p : player.problems()) ADD_FAILURE() << "the auto-player met: " << p;
    EXPECT_TRUE(HeadlessRun::RunErrors().empty());
}

TEST(AutoPlayer, OpensAWorkerCrateRestoredAfterARestart) {
    TempDir dir;
    const std::string save = dir.File("save.db");
    // The save has to be complete before the game boots from it. `dir` is declared before `game`
    // and so outlives it.
    SaveWithAClosedWorkerCrate(save);
    ShippedRun game(3, 1.0 / 120.0, save);
    ASSERT_TRUE(game.booted);
    eng::KeyValueStore& store = game.run.world().Get<eng::KeyValueStore>();
    ASSERT_EQ(store.GetInt("tatal_wokernum0"), 1);
    // Pins the starting state: the worker is counted but the crate is still closed. Otherwise the
    // check for 1 after the play would prove nothing.
    ASSERT_EQ(store.GetInt("add_woker_unlockbox00"), 0);
    AutoPlayer& player = game.run.autoplayer();
    for (int i = 0; i < 200 && game.run.world().clock().time() < 120.0; ++i) player.Step();
    EXPECT_EQ(store.GetInt("add_woker_unlockbox00"), 1) << "the crate stood closed for 120 s";
    // The first worker, the one of the level's own worker box and the one out of the crate.
    game.run.driver().Advance(1.0);
    EXPECT_EQ(Gamemanager::instance->m_wokers.size(), 3u);
    for (const std::string& p : player.problems()) ADD_FAILURE() << "the auto-player met: " << p;
}

}  // namespace
