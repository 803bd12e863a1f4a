// The wall clock: its source, its shift, and sources that give nonsense.
#include <gtest/gtest.h>

#include <limits>

#include "engine/time/WallClock.h"

namespace {

TEST(WallClock, ReadsItsSourceInWholeSecondsPlusTheShift) {
    eng::WallClock clock;
    double now = 1798761600.75;
    // The lambda holds now by reference, so each later change to now reaches the clock without
    // another SetSource.
    clock.SetSource([&now] { return now; });
    EXPECT_EQ(clock.Now(), 1798761600) << "rounded down";
    now += 10.5;
    EXPECT_EQ(clock.Now(), 1798761611);
    // Shifts add up: 7200 - 200 = 7000, and 1798761611 + 7000 = 1798768611.
    clock.Shift(7200);
    clock.Shift(-200);
    EXPECT_EQ(clock.shift(), 7000);
    EXPECT_EQ(clock.Now(), 1798768611);
    // Floor takes -0.5 to -1; a plain integer cast would give 0 and a result of 7000, not 6999.
    now = -0.5;
    EXPECT_EQ(clock.Now(), -1 + 7000) << "before 1970 rounds down too";
}

TEST(WallClock, ASourceThatGivesNonsenseNeitherOverflowsNorStops) {
    const struct {
        double value;
        bool zero;  // reads as 1970
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), true},
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
        {1e300, false},
    };
    for (const auto& c : cases) {
        eng::WallClock clock;
        clock.SetSource([&c] { return c.value; });
        // A nonzero shift shows that it still applies to a NaN reading, and would overflow a
        // reading pinned at the int64_t maximum.
        clock.Shift(int64_t(1) << 40);
        const int64_t now = clock.Now();
        if (c.zero) {
            EXPECT_EQ(now, int64_t(1) << 40);
        } else {
            // Half the range leaves room to add further offsets to the result without overflow.
            EXPECT_LT(now, std::numeric_limits<int64_t>::max() / 2) << c.value;
            EXPECT_GT(now, std::numeric_limits<int64_t>::min() / 2) << c.value;
        }
    }
}

}  // namespace
