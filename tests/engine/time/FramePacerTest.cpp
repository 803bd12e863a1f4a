#include <gtest/gtest.h>

#include <algorithm>

#include "engine/time/FramePacer.h"

namespace {

// Ten seconds of a display at `hz` whose frames come up to a millisecond early or late (a fixed
// pattern): the frames the pacer runs, per second.
double RunRate(double hz, int fps) {
    eng::FramePacer pacer;
    const double jitter[] = {0.0, 0.6, -0.8, 0.3, -0.4, 1.0, -1.0, 0.2};
    int run = 0;
    const int frames = int(hz * 10.0);
    for (int i = 0; i < frames; ++i) {
        if (pacer.Due(1000.0 * i / hz + jitter[i % 8], fps)) ++run;
    }
    return run / 10.0;
}

TEST(FramePacer, RunsTheChosenRateOnDisplaysOfEveryRate) {
    const struct {
        double hz;
        int fps;
        double expected;
    } cases[] = {
        {60, 30, 30},  {60, 60, 60}, {60, 120, 60}, {120, 30, 30}, {120, 60, 60}, {120, 120, 120},
        {144, 60, 60}, {90, 60, 60}, {90, 30, 30},  {50, 30, 30},  {60, 0, 60},
    };
    for (const auto& c : cases) {
        // 30 on a 50 Hz screen mixes one and two display frames a game frame: still 30.
        EXPECT_NEAR(RunRate(c.hz, c.fps), c.expected, c.expected * 0.02)
            << c.fps << " fps on a " << c.hz << " Hz display";
    }
}

TEST(FramePacer, AStallIsNotFollowedByABurstOfFrames) {
    eng::FramePacer pacer;
    // 30 fps on 60 Hz, then nothing for half a second (a busy page), then 60 Hz again.
    int run = 0;
    double t = 0.0;
    for (int i = 0; i < 60; ++i, t += 1000.0 / 60.0) run += pacer.Due(t, 30) ? 1 : 0;
    t += 500.0;
    int after = 0;
    for (int i = 0; i < 6; ++i, t += 1000.0 / 60.0) after += pacer.Due(t, 30) ? 1 : 0;
    EXPECT_EQ(run, 30);
    EXPECT_EQ(after, 3);  // every other frame at once, not six to catch up
}

}  // namespace
