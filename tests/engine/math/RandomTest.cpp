/*
 * Checks the seeded random generator for repeatability, for the bounds of its integer and float
 * ranges, and for a roughly even spread. Each test builds its own generators from fixed seeds, so
 * a statistical check gives the same result on each run of the same code. Integer and float ranges
 * share the name Range and differ only in argument type, so the literals decide which rule is
 * tested: upper bound excluded for int, included for float.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/math/Random.h"

namespace eng {
namespace {

TEST(Random, SameSeedReplaysTheSameSequence) {
    auto draw = [](uint64_t seed) {
        Random random(seed);
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            // Int and float draws alternate so that both overloads advance the one state; both
            // results fit a double exactly, so the vectors compare without rounding.
            out.push_back(random.Range(0, 1000));
            out.push_back(random.Range(-5.0f, 5.0f));
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(Random, KnownSequenceForSeedZero) {
    // Pinned output: a change of generator would change every seeded run, so it must show.
    Random random(0);
    const uint64_t first = random.NextU64();
    // The first output depends on seeding alone; the second also pins how the state advances
    // between draws.
    const uint64_t second = random.NextU64();
    // xoshiro256** seeded from splitmix64(0), worked out apart from this code.
    EXPECT_EQ(first, 0x99EC5F36CB75F2B4ull);
    EXPECT_EQ(second, 0xBF6E1F784956452Aull);
}

TEST(Random, IntRangeIsHalfOpenAndCoversEveryValue) {
    Random random(7);
    const struct { int lo, hi; } cases[] = {{0, 2}, {0, 3}, {-3, 4}, {10, 11}, {-1, 0}};
    for (const auto& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 4000; ++i) {
            const int v = random.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++seen[v];
        }
        const int n = c.hi - c.lo;
        EXPECT_EQ(static_cast<int>(seen.size()), n) << c.lo << ".." << c.hi;
        // Integer division sets the limits: for -3..4, n is 7 and 4000 / 7 is 571, so a count must
        // lie between 380 and 761, both excluded.
        for (const auto& [value, count] : seen) {
            // Each value near 4000/n times; a bias of a third would be a fault.
            EXPECT_GT(count, 4000 / n * 2 / 3) << value;
            EXPECT_LT(count, 4000 / n * 4 / 3) << value;
        }
    }
}

TEST(Random, IntRangeEmptyOrReversedGivesLo) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // With reversed bounds the result is the first argument, not the smaller one.
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(-1, -9), -1);
}

TEST(Random, IntRangeOverTheWholeIntSpan) {
    Random random(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so computing hi - lo in int
        // would overflow.
        const int v = random.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIsClosed) {
    Random random(11);
    // Both start outside 2..4 on the far side, so the first draw replaces them.
    float lo = 10.0f, hi = -10.0f;
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // About 100 of the 20000 draws should fall within 0.01 of each end.
    EXPECT_LT(lo, 2.01f);
    EXPECT_GT(hi, 3.99f);
    EXPECT_NEAR(sum / 20000.0, 3.0, 0.03);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    // Reversed bounds stay between them.
    for (int i = 0; i < 100; ++i) {
        const float v = random.Range(1.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, ValueStaysInTheUnitRange) {
    Random random(5);
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 10000.0, 0.5, 0.02);
}

TEST(Random, GeneratorsDrawApartAndReseedingStartsOver) {
    // Two worlds' generators: drawing from one leaves the other's sequence as it was.
    Random a(42), b(42), alone(42);
    std::vector<uint64_t> fromB, fromAlone;
    for (int i = 0; i < 20; ++i) {
        // a draws twice per pass, so any state shared with b would push b out of step with alone.
        a.NextU64();
        a.Range(0, 10);
        fromB.push_back(b.NextU64());
        fromAlone.push_back(alone.NextU64());
    }
    EXPECT_EQ(fromB, fromAlone);
    a.Seed(42);
    EXPECT_EQ(a.NextU64(), fromAlone[0]);
    EXPECT_EQ(Random().NextU64(), Random(0).NextU64());
}

}  // namespace
}  // namespace eng
