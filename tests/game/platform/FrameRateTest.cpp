// What the frame-rate choice changes in play: how often workers are matched to waiting pairs.
#include <gtest/gtest.h>

#include "engine/time/Clock.h"
#include "game/flow/Gamemanager.h"
#include "game/platform/GameSettings.h"
#include "tests/fixtures/BootedGame.h"

using fixture::BootedGame;

namespace {

struct RateCase {
    int fps;
    int passesInTenSeconds;
};

TEST(FrameRate, TheMatchingPassRunsOnTheFirstFrameItsTimerHasRunOut) {
    // The timer counts 0.05 s down by each frame's length in single precision and runs the pass
    // once it is at or below zero: every 3rd frame at 60, every 2nd at 30, and at 120 every 7th,
    // as six steps of 1/120 s leave it a hair above zero.
    const RateCase cases[] = {{120, 171}, {60, 200}, {30, 150}};
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.fps);
        BootedGame game;
        ASSERT_TRUE(game.booted);
        GameSettings::SetFrameRate(game.world, c.fps);
        EXPECT_EQ(game.world.clock().targetFrameRate(), c.fps);
        game.world.clock().SetFixedStep(eng::Clock::StepForRate(c.fps));
        game.world.RunFrames(c.fps);  // settle
        const int64_t before = Gamemanager::instance->matchingPasses;
        game.world.RunFrames(10 * c.fps);
        EXPECT_EQ(Gamemanager::instance->matchingPasses - before, c.passesInTenSeconds);
    }
}

}  // namespace
