/*
 * Checks pieces of the render layer that work without a window, by calling them directly and
 * comparing what they return. Icons are painted into plain byte buffers, once as single pictures
 * and once as an atlas, and the two must agree. The overlay is fed frame times in seconds and
 * answers in milliseconds, text lines and draw items; its calls build on one another, so their
 * order matters. The window loop's step and rate limits are plain arithmetic checked from tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Icons.h"
#include "engine/render/IconPainter.h"
#include "engine/render/StatsOverlay.h"
#include "engine/render/WindowLoop.h"
#include "engine/time/Clock.h"

namespace {

using eng::IconPainter;

TEST(IconPainterTest, EveryIconNameHasAPictureExceptTheShapes) {
    const std::vector<std::string> shapes = {"panel", "rounded", "circle"};
    const int n = IconPainter::kCell;
    for (const std::string& name : eng::Icons::Names()) {
        // The buffer starts at 7 so that an untouched pixel can be told from a painted one; clear
        // corners must really have been written as 0.
        std::vector<uint8_t> px(size_t(n * n * 4), 7);
        // The three shapes are valid icon names without a picture, so Paint must return false for
        // them just as for an unknown name.
        const bool isShape = std::find(shapes.begin(), shapes.end(), name) != shapes.end();
        ASSERT_EQ(IconPainter::Paint(name, px.data(), n * 4), !isShape) << name;
        if (isShape) continue;
        int covered = 0, clearCorners = 0;
        for (int i = 0; i < n * n; ++i) covered += px[size_t(i) * 4 + 3] > 128 ? 1 : 0;
        for (int corner : {0, n - 1, n * (n - 1), n * n - 1})
            clearCorners += px[size_t(corner) * 4 + 3] == 0 ? 1 : 0;
        EXPECT_GT(covered, n * n / 8) << name << " covers too little";
        EXPECT_LT(covered, n * n * 9 / 10) << name << " covers everything";
        EXPECT_EQ(clearCorners, 4) << name;
    }
    std::vector<uint8_t> px(size_t(n * n * 4), 7);
    EXPECT_FALSE(IconPainter::Paint("no such icon", px.data(), n * 4));
    EXPECT_EQ(px[0], 7);
}

TEST(IconPainterTest, AtlasCellsMatchTheSinglePictures) {
    int w = 0, h = 0;
    const std::vector<uint8_t> atlas = IconPainter::Atlas(8, w, h);
    ASSERT_EQ(atlas.size(), size_t(w) * size_t(h) * 4);
    const int n = IconPainter::kCell;
    const int index = IconPainter::Index("clock");
    ASSERT_GE(index, 0);
    std::vector<uint8_t> single(size_t(n * n * 4));
    IconPainter::Paint("clock", single.data(), n * 4);
    // Cells run left to right, then down, eight to a row: index 10 would sit at column 2, row 1.
    const int x0 = (index % 8) * n, y0 = (index / 8) * n;
    // The strides 7 and 5 take a sample of the cell instead of comparing every pixel.
    for (int y = 0; y < n; y += 7) {
        for (int x = 0; x < n; x += 5) {
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(atlas[(size_t(y0 + y) * size_t(w) + size_t(x0 + x)) * 4 + size_t(k)],
                          single[(size_t(y) * size_t(n) + size_t(x)) * 4 + size_t(k)]);
            }
        }
    }
}

TEST(StatsOverlayTest, MedianAndWorstCoverTheLastSecond) {
    eng::StatsOverlay overlay;
    EXPECT_EQ(overlay.medianMs(), 0.0);
    overlay.NoteFrame(0.5);  // a slow frame, then 10 ms frames
    // 90 frames of 10 ms make 0.9 s, so the slow frame ended less than a second ago and still
    // counts.
    for (int i = 0; i < 90; ++i) overlay.NoteFrame(0.010);
    EXPECT_NEAR(overlay.worstMs(), 500.0, 1e-9) << "it still reaches into the last second";
    // Now 1.5 s have passed since the slow frame. A second holds 100 frames of 10 ms, and the
    // check allows one more at the window's edge.
    for (int i = 0; i < 60; ++i) overlay.NoteFrame(0.010);
    EXPECT_NEAR(overlay.worstMs(), 10.0, 1e-9) << "more than a second ago";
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
    // This frame is longer than the whole window, yet it must stay as the newest entry.
    slow.NoteFrame(2.0);
    EXPECT_NEAR(slow.worstMs(), 2000.0, 1e-9);

    eng::FrameStats stats;
    stats.drawCalls = 17;
    stats.triangles = 123456;
    stats.objects = 321;
    const std::vector<std::string> lines = overlay.Lines(stats);
    ASSERT_EQ(lines.size(), 3u);
    // The first number is the median: the last frame took 30 ms, but the line still says 10.0.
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
    // Negative time gives 0, and anything above a third of a second is cut to that.
    for (const StepCase& c : {StepCase{second / 120, second / 120}, StepCase{-5, 0},
                              StepCase{5 * second, second / 3}, StepCase{second / 3, second / 3}}) {
        EXPECT_EQ(eng::WindowLoop::FrameStep(c.elapsed), c.expected) << c.elapsed;
    }
    struct RateCase {
        int target, cap, expected;
    };
    // A target of 0 or less falls back to 60, a cap of 0 means no cap, and 1000 is the upper
    // limit. So -1 with cap 45 becomes 60, then 45.
    for (const RateCase& c : {RateCase{120, 0, 120}, RateCase{120, 30, 30}, RateCase{60, 120, 60},
                              RateCase{0, 0, 60}, RateCase{-1, 45, 45}, RateCase{5000, 0, 1000}}) {
        EXPECT_EQ(eng::WindowLoop::EffectiveFrameRate(c.target, c.cap), c.expected)
            << c.target << " " << c.cap;
    }
}

}  // namespace
