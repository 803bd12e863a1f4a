/*
 * Checks the bookkeeping of a customer's order: kinds and wanted counts in parallel arrays, with a
 * delivered count per entry that starts at zero. Each test builds an order, adds units and reads
 * the queries back. One kind is finished on an exact match, while the whole order also accepts a
 * surplus.
 */
#include <gtest/gtest.h>

#include "game/actors/CusNeeds.h"

namespace {

using W = WokerType;

CusNeeds Order(std::vector<W> kinds, std::vector<int32_t> nums) {
    CusNeeds n;
    n.InitData(std::move(kinds), std::move(nums));
    return n;
}

TEST(CusNeeds, ServedKindByKindUntilComplete) {
    CusNeeds n = Order({W::m_wt2, W::m_wt5}, {2, 1});
    EXPECT_EQ(n.m_curNums, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(n.GetNotFinishType(), W::m_wt2);
    n.AddOne(W::m_wt2, 1);
    EXPECT_FALSE(n.CheckOneFinish(W::m_wt2));
    EXPECT_FALSE(n.CheckAllFinish());
    n.AddOne(W::m_wt2, 1);
    EXPECT_TRUE(n.CheckOneFinish(W::m_wt2));
    EXPECT_EQ(n.GetNotFinishType(), W::m_wt5);
    n.AddOne(W::m_wt5, 1);
    EXPECT_TRUE(n.CheckAllFinish());
    EXPECT_EQ(n.GetNotFinishType(), W::m_null);
}

TEST(CusNeeds, OneUnitTooManyIsNoLongerJustFinished) {
    CusNeeds n = Order({W::m_wt1}, {1});
    // Two delivered against one wanted: no longer equal, so the single check fails, but enough for
    // the whole order.
    n.AddOne(W::m_wt1, 2);
    EXPECT_FALSE(n.CheckOneFinish(W::m_wt1));
    EXPECT_TRUE(n.CheckAllFinish());
    EXPECT_EQ(n.GetNotFinishType(), W::m_null);
}

TEST(CusNeeds, AKindThatIsNotOrdered) {
    CusNeeds n = Order({W::m_wt1, W::m_wt3}, {3, 4});
    n.AddOne(W::m_wt9, 1);
    EXPECT_EQ(n.m_curNums, (std::vector<int32_t>{0, 0}));
    EXPECT_FALSE(n.CheckOneFinish(W::m_wt9));
    // An unordered kind yields 2 here, not zero, although neither wanted count (3 and 4) is 2.
    EXPECT_EQ(n.GetCurNeedNum(W::m_wt9), 2);
    EXPECT_EQ(n.GetCurNeedNum(W::m_wt3), 4);
}

TEST(CusNeeds, AnEmptyOrderIsComplete) {
    CusNeeds n = Order({}, {});
    EXPECT_EQ(n.GetNotFinishType(), W::m_null);
    EXPECT_TRUE(n.CheckAllFinish());
    // With no entries the whole order passes, yet a single kind fails because no entry matches it.
    EXPECT_FALSE(n.CheckOneFinish(W::m_wt1));
    CusNeeds never;  // not even initialised
    EXPECT_EQ(never.GetNotFinishType(), W::m_null);
    EXPECT_TRUE(never.CheckAllFinish());
}

TEST(CusNeeds, AWantedCountOfZeroIsDoneFromTheStart) {
    CusNeeds n = Order({W::m_wt4, W::m_wt6}, {0, 1});
    EXPECT_EQ(n.GetNotFinishType(), W::m_wt6);
    EXPECT_TRUE(n.CheckOneFinish(W::m_wt4));
    n.AddOne(W::m_wt6, 1);
    EXPECT_TRUE(n.CheckAllFinish());
}

TEST(CusNeeds, AKindListedTwice) {
    CusNeeds n = Order({W::m_wt2, W::m_wt2}, {1, 3});
    // The wanted count is read from the first matching entry, 1 rather than 3.
    EXPECT_EQ(n.GetCurNeedNum(W::m_wt2), 1);
    n.AddOne(W::m_wt2, 1);
    EXPECT_EQ(n.m_curNums, (std::vector<int32_t>{1, 1}));
    EXPECT_TRUE(n.CheckOneFinish(W::m_wt2)) << "the first entry is exactly complete";
    // Both entries go from 1 to 3: the first is now over its 1, the second exactly meets its 3.
    n.AddOne(W::m_wt2, 2);
    EXPECT_TRUE(n.CheckOneFinish(W::m_wt2)) << "now the second is";
    EXPECT_TRUE(n.CheckAllFinish());
}

TEST(CusNeeds, ArraysOfUnequalLengthAreCutToTheShorter) {
    CusNeeds n = Order({W::m_wt1, W::m_wt2, W::m_wt3}, {1, 2});
    EXPECT_EQ(n.m_needsType.size(), 2u);
    EXPECT_EQ(n.m_curNums.size(), 2u);
    n.AddOne(W::m_wt3, 1);  // no entry left for it; nothing reads past the arrays
    EXPECT_EQ(n.GetNotFinishType(), W::m_wt1);
}

}  // namespace
