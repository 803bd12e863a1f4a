#include <gtest/gtest.h>

#include "engine/input/FingerIds.h"

namespace {

TEST(FingerIds, FingersGetTheSmallestFreeIndexFromOneAndKeepItUntilTheyLift) {
    eng::FingerIds ids;
    // Browsers name fingers by large or arbitrary numbers, 0 included.
    EXPECT_EQ(ids.Down(907), 1);
    EXPECT_EQ(ids.Down(0), 2);
    EXPECT_EQ(ids.Down(-5), 3);
    EXPECT_EQ(ids.Find(0), 2);
    EXPECT_EQ(ids.Up(907), 1);
    // The freed index goes to the next finger; the others keep theirs.
    EXPECT_EQ(ids.Down(44), 1);
    EXPECT_EQ(ids.Find(-5), 3);
    EXPECT_EQ(ids.down(), 3u);
}

TEST(FingerIds, ARepeatedDownKeepsTheIdAndUnknownFingersGiveZero) {
    eng::FingerIds ids;
    EXPECT_EQ(ids.Down(7), 1);
    EXPECT_EQ(ids.Down(7), 1) << "a second down of a finger that is down is the same finger";
    EXPECT_EQ(ids.down(), 1u);
    EXPECT_EQ(ids.Find(8), 0);
    EXPECT_EQ(ids.Up(8), 0);
    EXPECT_EQ(ids.Up(7), 1);
    EXPECT_EQ(ids.Up(7), 0) << "lifted twice";
    EXPECT_EQ(ids.Find(7), 0) << "a move after its up belongs to no finger";
    EXPECT_EQ(ids.down(), 0u);
}

}  // namespace
