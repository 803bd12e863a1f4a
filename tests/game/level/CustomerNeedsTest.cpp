/*
 * Draws random customer orders from a level and checks which kinds they hold, how many units of
 * each, and how often each outcome comes up. A test places stations through the fixture, which
 * decides the candidate kinds, and then calls GetRandomCusNeeds many times. An order keeps its
 * kinds and their unit counts in parallel lists. Shares are compared within a tolerance, since the
 * draws come from the world's random generator.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/actors/CusNeeds.h"
#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

// The level starts without stations, so a test alone decides which kinds can be wanted. The
// manager is made before the level data is set up, because InitLevelData is handed
// Gamemanager::instance.
struct Needs : ::testing::Test {
    GameTestWorld t;
    LevelData* level = nullptr;

    void SetUp() override {
        t.MakeManager();
        level = t.MakeLevel(0);
        level->InitLevelData(Gamemanager::instance.get());
    }
    void Stations(WokerType kind, int count) {
        for (int i = 0; i < count; ++i) t.AddStation(level, kind);
    }
};

TEST_F(Needs, OneCandidateIsAlwaysWanted) {
    Stations(WokerType::m_wt7, 1);
    for (int i = 0; i < 200; ++i) {
        const CusNeeds needs = level->GetRandomCusNeeds();
        ASSERT_EQ(needs.m_needsType, std::vector<WokerType>{WokerType::m_wt7});
        EXPECT_EQ(needs.m_curNums, std::vector<int32_t>{0});
    }
}

TEST_F(Needs, TwoCandidatesGiveOneOrTwoKindsInEitherOrder) {
    Stations(WokerType::m_wt2, 1);
    Stations(WokerType::m_wt5, 1);
    std::map<std::vector<WokerType>, int> seen;
    const int draws = 6000;
    // The whole list is the map key, so the same two kinds in the other order count as a separate
    // outcome.
    for (int i = 0; i < draws; ++i) ++seen[level->GetRandomCusNeeds().m_needsType];
    using W = WokerType;
    const std::vector<W> a{W::m_wt2}, b{W::m_wt5}, ab{W::m_wt2, W::m_wt5}, ba{W::m_wt5, W::m_wt2};
    // Checked before the loop, because seen[...] would insert an order that was never drawn. With
    // 6000 draws each of the four is expected 1500 times, give or take 180.
    EXPECT_EQ(seen.size(), 4u);
    // One kind half the time, split between the two; two kinds half the time, in either order.
    for (const auto* order : {&a, &b, &ab, &ba})
        EXPECT_NEAR(seen[*order], draws / 4, draws / 4 * 0.12);
}

TEST_F(Needs, FiveCandidatesGiveOneTwoOrThreeKinds) {
    for (WokerType kind : {WokerType::m_wt1, WokerType::m_wt3, WokerType::m_wt4, WokerType::m_wt8,
                           WokerType::m_wt15}) {
        Stations(kind, 1);
    }
    // One and two kinds are expected 4000 times each and three kinds 12000 times, within 300. That
    // is what an even draw from 1 to 5, cut off at 3, would give.
    const int draws = 20000;
    std::map<size_t, int> byCount;
    std::map<WokerType, int> firstKind;
    for (int i = 0; i < draws; ++i) {
        const CusNeeds needs = level->GetRandomCusNeeds();
        ++byCount[needs.m_needsType.size()];
        ++firstKind[needs.m_needsType[0]];
        // A set drops duplicates, so equal sizes prove that no kind occurs twice.
        const std::set<WokerType> distinct(needs.m_needsType.begin(), needs.m_needsType.end());
        ASSERT_EQ(distinct.size(), needs.m_needsType.size()) << "a kind wanted twice";
        ASSERT_EQ(needs.m_neednums.size(), needs.m_needsType.size());
    }
    EXPECT_EQ(byCount.size(), 3u) << "never four or five kinds";
    EXPECT_NEAR(byCount[1], draws / 5, draws * 0.015);
    EXPECT_NEAR(byCount[2], draws / 5, draws * 0.015);
    EXPECT_NEAR(byCount[3], draws * 3 / 5, draws * 0.015);
    // Draw order, not kind order: every kind comes first about as often.
    for (const auto& [kind, n] : firstKind) EXPECT_NEAR(n, draws / 5, draws * 0.015) << int(kind);
}

TEST_F(Needs, UnitCountsFollowTheNumberOfStations) {
    struct Case {
        int stations;
        std::set<int32_t> counts;
    };
    // The largest count grows with the stations up to three of them, giving 4 units, and falls
    // back to 2 from four stations on.
    const Case cases[] = {
        {1, {1, 2}}, {2, {1, 2, 3}}, {3, {1, 2, 3, 4}}, {4, {1, 2}}, {6, {1, 2}},
    };
    for (const Case& c : cases) {
        // A world of its own keeps the stations of one case from counting in the next.
        GameTestWorld w;
        w.MakeManager();
        LevelData* lvl = w.MakeLevel(0);
        lvl->InitLevelData(Gamemanager::instance.get());
        for (int i = 0; i < c.stations; ++i) w.AddStation(lvl, WokerType::m_wt3);
        // GetMxRand lies one above the largest count: two stations allow 1 to 3 and give 4.
        EXPECT_EQ(lvl->GetMxRand(WokerType::m_wt3), int(c.counts.size()) + 1);
        std::set<int32_t> seen;
        for (int i = 0; i < 400; ++i) seen.insert(lvl->GetRandomCusNeeds().m_neednums[0]);
        // Equality works both ways: no count outside the set was drawn, and every count in it
        // turned up within 400 draws.
        EXPECT_EQ(seen, c.counts) << c.stations << " stations";
    }
}

TEST_F(Needs, AKindWhoseEveryStationHasACustomerIsSkipped) {
    Stations(WokerType::m_wt1, 1);
    ItemID* busy = t.AddStation(level, WokerType::m_wt2);
    busy->m_customer = t.MakeCustomer(CustomerStatus::m_wait);
    // The station lists are indexed from 0, so m_wt2 is at index 1. An empty list counts as having
    // no free station.
    EXPECT_FALSE(LevelData::CheckHaveEmpty(level->m_machineObjs[1]));
    EXPECT_TRUE(LevelData::CheckHaveEmpty(level->m_machineObjs[0]));
    EXPECT_FALSE(LevelData::CheckHaveEmpty({}));
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(level->GetRandomCusNeeds().m_needsType, std::vector<WokerType>{WokerType::m_wt1});
    }
    // A second, free station of the kind makes it a candidate again.
    t.AddStation(level, WokerType::m_wt2);
    bool wanted = false;
    // With two candidates m_wt2 is in three of the four equally likely orders, so 100 draws
    // without it are practically impossible.
    for (int i = 0; i < 100 && !wanted; ++i) {
        for (WokerType k : level->GetRandomCusNeeds().m_needsType)
            wanted = wanted || k == WokerType::m_wt2;
    }
    EXPECT_TRUE(wanted);
}

TEST_F(Needs, TheSameSeedDrawsTheSameOrders) {
    Stations(WokerType::m_wt1, 2);
    Stations(WokerType::m_wt2, 3);
    Stations(WokerType::m_wt6, 1);
    auto run = [this] {
        // Seeding inside the lambda puts the generator back to the same state for both runs; the
        // second would otherwise carry on from the first.
        t.world.Get<eng::Random>().Seed(99);
        std::vector<std::pair<std::vector<WokerType>, std::vector<int32_t>>> orders;
        for (int i = 0; i < 50; ++i) {
            const CusNeeds n = level->GetRandomCusNeeds();
            orders.emplace_back(n.m_needsType, n.m_neednums);
        }
        return orders;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(Needs, WithoutAnyStationTheOrderIsEmptyAndNothingFails) {
    const CusNeeds needs = level->GetRandomCusNeeds();
    EXPECT_TRUE(needs.m_needsType.empty());
    // With no kinds in it, the order counts as already finished.
    EXPECT_TRUE(needs.CheckAllFinish());
}

}  // namespace
