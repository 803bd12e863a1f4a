/*
 * Checks the frame statistics overlay and the timing arithmetic of the window loop, using made-up
 * durations instead of a real window or clock. The overlay test is one running sequence: each
 * expectation depends on the frames noted before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/StatsOverlay.h"
#include "engine/render/WindowLoop.h"
#include "engine/time/Clock.h"

namespace {

TEST(StatsOverlayTest, MedianAndWorstCoverTheLastSecond) {
    eng::StatsOverlay overlay;
    EXPECT_EQ(overlay.medianMs(), 0.0);
    overlay.NoteFrame(0.5);  // a slow frame, then 10 ms frames
    // Frames go in as seconds and come out as milliseconds. Ninety frames of 10 ms cover 0.9 s, so
    // the slow one is still in the window; sixty more put it 1.5 s back.
    for (int i = 0; i < 90; ++i) overlay.NoteFrame(0.010);
    EXPECT_NEAR(overlay.worstMs(), 500.0, 1e-9) << "it still reaches into the last second";
    for (int i = 0; i < 60; ++i) overlay.NoteFrame(0.010);
    EXPECT_NEAR(overlay.worstMs(), 10.0, 1e-9) << "more than a second ago";
    // One second holds 100 frames of 10 ms; the extra one allows for rounding in the sum.
    EXPECT_GE(overlay.framesInWindow(), 100);
    EXPECT_LE(overlay.framesInWindow(), 101);
    overlay.NoteFrame(0.030);
    EXPECT_NEAR(overlay.medianMs(), 10.0, 1e-9);
    EXPECT_NEAR(overlay.worstMs(), 30.0, 1e-9);
    const int frames = overlay.framesInWindow();
    overlay.NoteFrame(-1.0);  // a clock that went back is ignored
    EXPECT_EQ(overlay.framesInWindow(), frames);
    // A single long frame still shows.
    eng::StatsOverlay slow;
    // This frame is longer than the window itself, yet must not be dropped from it.
    slow.NoteFrame(2.0);
    EXPECT_NEAR(slow.worstMs(), 2000.0, 1e-9);

    eng::FrameStats stats;
    stats.drawCalls = 17;
    stats.triangles = 123456;
    stats.objects = 321;
    const std::vector<std::string> lines = overlay.Lines(stats);
    ASSERT_EQ(lines.size(), 3u);
    // The first figure is the median, so the single 30 ms frame shows only as the worst.
    EXPECT_EQ(lines[0], "frame 10.0 ms  worst 30.0 ms");
    EXPECT_NE(lines[1].find("draw calls 17"), std::string::npos);
    EXPECT_NE(lines[1].find("triangles 123456"), std::string::npos);
    EXPECT_NE(lines[2].find("objects 321"), std::string::npos);

    std::vector<eng::UIDrawItem> items;
    overlay.Build(stats, {540, 960}, 1.0f, items);
    ASSERT_EQ(items.size(), 4u);  // the panel and three lines
    for (const auto& item : items) {
        for (const auto& c : item.corners) {
            EXPECT_GE(c.x, 0.0f);
            EXPECT_LE(c.y, 960.0f);
            EXPECT_GT(c.y, 700.0f);  // top of the screen
        }
    }
}

TEST(WindowLoopTest, FrameStepIsCappedAndRateHonoursTheCap) {
    const int64_t second = eng::Clock::kTicksPerSecond;
    struct StepCase {
        int64_t elapsed, expected;
    };
    // Negative time becomes zero, and five seconds are cut to a third of a second, a limit that
    // itself passes unchanged.
    for (const StepCase& c : {StepCase{second / 120, second / 120}, StepCase{-5, 0},
                              StepCase{5 * second, second / 3}, StepCase{second / 3, second / 3}}) {
        EXPECT_EQ(eng::WindowLoop::FrameStep(c.elapsed), c.expected) << c.elapsed;
    }
    struct RateCase {
        int target, cap, expected;
    };
    // A cap of 0 means no cap, and a cap above the target changes nothing. A target of zero or
    // less counts as 60 before the cap applies, so -1 with a cap of 45 gives 45. Without a cap,
    // 5000 is held to 1000.
    for (const RateCase& c : {RateCase{120, 0, 120}, RateCase{120, 30, 30}, RateCase{60, 120, 60},
                              RateCase{0, 0, 60}, RateCase{-1, 45, 45}, RateCase{5000, 0, 1000}}) {
        EXPECT_EQ(eng::WindowLoop::EffectiveFrameRate(c.target, c.cap), c.expected)
            << c.target << " " << c.cap;
    }
}

}  // namespace
