#include <gtest/gtest.h>

#include <cstdint>

#include "engine/store/SyncSchedule.h"

namespace {

constexpr int64_t kMs = 1'000'000;

// Each row is one frame: its time, whether a tap ended in it, and whether a copy is due after it.
TEST(SyncSchedule, TapsCopyAtOnceAndPlayIsCopiedAtLeastEveryInterval) {
    eng::SyncSchedule s(2000 * kMs);
    const struct {
        int64_t ms;
        bool tap;
        bool due;
    } frames[] = {
        {5000, false, false},  // the first frame starts the clock, whatever the time
        {6999, false, false},  // 1999 ms of play
        {7000, false, true},   // 2000 ms: copied
        {7016, true, true},    // a tap (a purchase) right after: copied again
        {7032, true, true},    // and again
        {9031, false, false},  // the interval counts from the last copy
        {9032, false, true},
        {60000, false, true},  // a long gap (the page was in the background): copied
    };
    for (const auto& f : frames) {
        EXPECT_EQ(s.AfterFrame(f.ms * kMs, f.tap), f.due) << "frame at " << f.ms << " ms";
    }
}

TEST(SyncSchedule, AFirstFrameWithATapIsCopiedAndHidingRestartsTheInterval) {
    eng::SyncSchedule s(2000 * kMs);
    EXPECT_TRUE(s.AfterFrame(100 * kMs, true));
    EXPECT_FALSE(s.AfterFrame(1500 * kMs, false));
    s.Hidden(1600 * kMs);  // copied when hidden
    EXPECT_FALSE(s.AfterFrame(3500 * kMs, false)) << "1900 ms after the copy on hiding";
    EXPECT_TRUE(s.AfterFrame(3600 * kMs, false));
}

}  // namespace
