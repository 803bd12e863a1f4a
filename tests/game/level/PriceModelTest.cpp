/*
 * Pins down the level's arithmetic: upgrade costs, income, service time, unlock prices and the
 * amount needed for the next level. Growing amounts go up in whole-number steps, each cut to an
 * integer before the next one, so a single power does not give the expected values. Station
 * results combine the level's lists, picked by the kind's place in the level, with grades and
 * multipliers read from the store under the level id and the station's own index. The level is
 * therefore initialised first, which writes the saved defaults, and the store values a test needs
 * are set after that.
 */
#include <gtest/gtest.h>

#include "game/wallet/SaveKeys.h"
#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

using SaveKeys::Key;

// The text must be a valid number, because the parse result is dereferenced directly.
eng::BigInt Big(const std::string& text) {
    return *eng::BigInt::Parse(text);
}

struct PriceModel : ::testing::Test {
    GameTestWorld t;
    Gamemanager* gm = nullptr;

    void SetUp() override { gm = t.MakeManager(); }

    // A started level (saved defaults written) with one station per kind.
    LevelData* Level(int id, std::vector<WokerType> kinds, std::vector<std::string> cost) {
        LevelData* level = t.MakeLevel(id, std::move(kinds), std::move(cost));
        level->InitLevelData(gm);
        return level;
    }
    // The key uses the station's m_itemTypeId, not the place of its kind in the level's list. The
    // two differ when a level skips kinds: m_wt4 listed second has list place 1 but saved index 3.
    void SetGrade(const LevelData* level, const ItemID* item, int grade) {
        t.store.SetInt(Key("machine_curgrade", level->关卡id, item->m_itemTypeId), grade);
    }
};

// Grade 1 costs the base plus one. From grade 2 on, the base takes one step less than the grade,
// each cut to an integer: at 26 %, 10 gives 12 (12.6), then 15 (15.12), then 18 (18.9).
TEST_F(PriceModel, UpgradeCostByGrade) {
    struct Case {
        int levelId;
        std::vector<int> costs;  // grades 1 to 10
    };
    // Level 0 grows by 26 % per grade, every other level by 20 %.
    const Case cases[] = {
        {0, {11, 12, 15, 18, 22, 27, 34, 42, 52, 65}},
        {1, {11, 12, 14, 16, 19, 22, 26, 31, 37, 44}},
        {3, {11, 12, 14, 16, 19, 22, 26, 31, 37, 44}},
    };
    for (const Case& c : cases) {
        LevelData* level = Level(c.levelId, {WokerType::m_wt1}, {"10"});
        ItemID* item = t.MakeStation(WokerType::m_wt1);
        for (int g = 1; g <= 10; ++g) {
            SetGrade(level, item, g);
            EXPECT_EQ(level->GetInfo(item, Info::m_upgradeNeedNum),
                      eng::BigInt(c.costs[size_t(g - 1)]))
                << "level " << c.levelId << " grade " << g;
        }
        // Removes this level before the next case builds its own.
        t.world.Destroy(&level->gameObject());
    }
}

TEST_F(PriceModel, TheSceneCannotChangeTheUpgradeGrowth) {
    LevelData* level = t.MakeLevel(0);
    level->升级花费增长率 = 0.9f;
    // The scene's value is set before this call on purpose: initialising has to overwrite it with
    // the rate that belongs to the level id.
    level->InitLevelData(gm);
    EXPECT_FLOAT_EQ(level->升级花费增长率, 0.26f);
    LevelData* other = t.MakeLevel(2);
    other->升级花费增长率 = 0.01f;
    other->InitLevelData(gm);
    EXPECT_FLOAT_EQ(other->升级花费增长率, 0.2f);
}

TEST_F(PriceModel, EveryStepAddsAtLeastOne) {
    LevelData* level = Level(0, {WokerType::m_wt1}, {"1"});
    ItemID* item = t.MakeStation(WokerType::m_wt1);
    // Grade 1 is the base plus one, 1 + 1 = 2. Grade 2 is one step from 1: 1.26 is cut to 1, which
    // is no gain, so it is raised to 2. The same rule turns 2.52 into 3 and 3.78 into 4; without
    // it the price would stay at 1 for good.
    const int expected[] = {2, 2, 3, 4};
    for (int g = 1; g <= 4; ++g) {
        SetGrade(level, item, g);
        EXPECT_EQ(level->GetInfo(item, Info::m_upgradeNeedNum), eng::BigInt(expected[g - 1])) << g;
    }
}

TEST_F(PriceModel, IncomeByGradeAndMultipliers) {
    // "5" at kind index 1 is a base of 5 * 40 = 200.
    LevelData* level = Level(1, {WokerType::m_wt1, WokerType::m_wt4}, {"10", "10"});
    ItemID* item = t.MakeStation(WokerType::m_wt4);
    // Grade 1 is again the base plus one. After that each step adds 8 % and drops the fraction:
    // 200, 216, 233 (233.28), 251 (251.64), 271 (271.08).
    const int expected[] = {201, 216, 233, 251, 271};
    for (int g = 1; g <= 5; ++g) {
        SetGrade(level, item, g);
        EXPECT_EQ(level->GetInfo(item, Info::m_income), eng::BigInt(expected[g - 1])) << g;
    }
    // The multipliers apply after the grade value: 271 * 4 * 3.
    t.store.SetInt(Key("machine_incomerate", 1, 3), 4);
    t.store.SetInt(Key("tatal_incomerate", 1), 3);
    EXPECT_EQ(level->GetInfo(item, Info::m_income), eng::BigInt(271 * 12));
    // The first kind of the level earns 5 + 1 at grade 1, times the level's multiplier only.
    ItemID* first = t.MakeStation(WokerType::m_wt1);
    EXPECT_EQ(level->GetInfo(first, Info::m_income), eng::BigInt(6 * 3));
}

// An unlisted kind falls back to place 0, which is also the valid place of the first kind, so
// callers get a usable price but no sign that the kind was missing. Had place 1 been used, the
// cost would start from 1000 instead of 10.
TEST_F(PriceModel, AKindNotInTheLevelIsPricedAsIndexZero) {
    LevelData* level = Level(0, {WokerType::m_wt2, WokerType::m_wt3}, {"10", "1000"});
    ItemID* stranger = t.MakeStation(WokerType::m_wt9);
    EXPECT_EQ(level->GetIndexByType(WokerType::m_wt9), 0);
    EXPECT_EQ(level->GetIndexByType(WokerType::m_wt3), 1);
    EXPECT_EQ(level->GetInfo(stranger, Info::m_upgradeNeedNum), eng::BigInt(11));
    EXPECT_EQ(level->GetInfo(stranger, Info::m_income), eng::BigInt(6));
}

TEST_F(PriceModel, ServiceTime) {
    LevelData* level = Level(0, {WokerType::m_wt1, WokerType::m_wt2}, {"10", "10"});
    level->初始治理所需时间 = {2.9f, 5.0f};
    ItemID* a = t.MakeStation(WokerType::m_wt1);
    ItemID* b = t.MakeStation(WokerType::m_wt2);
    EXPECT_FLOAT_EQ(level->GetInfo2(a, Info::m_time), 2.9f);
    // The integer form drops the fraction instead of rounding, so 2.9 becomes 2. Code that needs
    // the real duration has to use GetInfo2.
    EXPECT_EQ(level->GetInfo(a, Info::m_time), eng::BigInt(2));
    // Two reductions of 8 %: 5 * 0.92^2 = 4.232.
    t.store.SetInt(Key("machine_needtimerate", 0, 1), 2);
    EXPECT_NEAR(level->GetInfo2(b, Info::m_time), 4.232f, 1e-5f);
    EXPECT_EQ(level->GetInfo(b, Info::m_time), eng::BigInt(4));
    // The other selectors.
    SetGrade(level, a, 7);
    EXPECT_FLOAT_EQ(level->GetInfo2(a, Info::m_level), 7.0f);
    EXPECT_EQ(level->GetInfo(a, Info::m_level), eng::BigInt(7));
    // GetInfo2 covers only time and level here; for the amounts it gives 0, and they have to be
    // read through GetInfo.
    EXPECT_FLOAT_EQ(level->GetInfo2(a, Info::m_income), 0.0f);
    EXPECT_FLOAT_EQ(level->GetInfo2(a, Info::m_upgradeNeedNum), 0.0f);
}

// The growth loop on its own. Zero or negative steps return the start value unchanged, without the
// extra one that grade 1 gets in the prices. In the last row, 1.2 in single precision is slightly
// above 1.2, and multiplying by it directly would leave stray digits in so large a number; the
// exact result shows that the factor is brought back to 1.2 first.
TEST_F(PriceModel, BigPowGrowthFactors) {
    struct Case {
        float pow1;
        int times;
        std::string start;
        std::string result;
    };
    const Case cases[] = {
        {0.26f + 1.0f, 9, "10", "65"},
        {0.2f + 1.0f, 9, "10", "44"},
        {0.08f + 1.0f, 4, "200", "271"},
        {0.26f + 1.0f, 0, "10", "10"},
        {0.26f + 1.0f, -3, "10", "10"},
        {0.26f + 1.0f, 3, "0", "3"},  // at least one per step even from nothing
        {0.2f + 1.0f, 1, "1000000000000000000000", "1200000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelData::BigPow(c.pow1, c.times, Big(c.start)), Big(c.result))
            << c.pow1 << " x" << c.times;
    }
}

// Digits are grouped in threes from the right, and all but the leading group become zeros. It cuts
// and never rounds up: 1999 gives 1000, and 12345678901 splits into 12, 345, 678 and 901, leaving
// 12000000000. Below 1000 there is one group, so nothing changes.
TEST(GetRundInt, KeepsTheLeadingGroupOfDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {"0", "0"},
        {"84", "84"},
        {"999", "999"},
        {"1000", "1000"},
        {"1001", "1000"},
        {"1999", "1000"},
        {"4321", "4000"},
        {"999999", "999000"},
        {"1000000", "1000000"},
        {"1234567", "1000000"},
        {"1000001", "1000000"},
        {"12345678901", "12000000000"},
    };
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(LevelData::GetRundInt(Big(value)), Big(rounded)) << value;
    }
}

TEST_F(PriceModel, NextLevelThreshold) {
    gm->机器最高等级[0] = 10;
    LevelData* level = Level(0, {WokerType::m_wt1}, {"10"});
    // Nine steps from 10 at 26 % give 65; 65 * 130 / 100 is 84 in whole numbers, and with a single
    // group the rounding leaves it alone.
    EXPECT_EQ(level->GetMaxNeedNum(), eng::BigInt(84));
    // Two kinds: base 10 * 50 = 500, nine steps of 26 %, * 1.3, then rounded.
    LevelData* two = t.MakeLevel(1, {WokerType::m_wt1, WokerType::m_wt2}, {"10", "10"});
    gm->机器最高等级[1] = 10;
    two->InitLevelData(gm);
    // Each of the nine steps is cut to an integer: 500, 600, 720, 864, 1036, 1243, 1491, 1789,
    // 2146, 2575.
    const eng::BigInt grown = LevelData::BigPow(1.2f, 9, eng::BigInt(500));
    EXPECT_EQ(grown, eng::BigInt(2575));
    EXPECT_EQ(two->GetMaxNeedNum(), eng::BigInt(3000));  // 2575 * 130 / 100 = 3347 -> 3000
}

TEST_F(PriceModel, UnlockPriceByKindIndex) {
    LevelData* level =
        Level(0,
              {WokerType::m_wt1, WokerType::m_wt2, WokerType::m_wt3, WokerType::m_wt4,
               WokerType::m_wt5, WokerType::m_wt6, WokerType::m_wt7},
              {"1", "1", "1", "1", "1", "1", "1"});
    // One entry is enough for all seven kinds: each further place in the level multiplies it by
    // 50. The power is taken in single precision, which holds 24 significant bits. 50^5 is 5^10
    // times a power of two and fits, while 50^6 needs 5^12 and does not, so the price of the
    // seventh kind depends on that float type.
    level->解锁金额 = {"3"};
    const std::pair<WokerType, std::string> cases[] = {
        {WokerType::m_wt1, "3"},
        {WokerType::m_wt2, "150"},
        {WokerType::m_wt3, "7500"},
        {WokerType::m_wt6, "937500000"},  // 3 * 50^5, still exact in single precision
        // 50^6 in single precision is 15624999936, not 15625000000.
        {WokerType::m_wt7, "46874999808"},
        {WokerType::m_wt15, "3"},  // not in the level: index 0
    };
    for (const auto& [kind, price] : cases) {
        EXPECT_EQ(level->GetUnlockPrice(kind), Big(price)) << int(kind);
    }
}

TEST_F(PriceModel, TopGradeAndLevelComplete) {
    // The top grade comes from the manager, by level id, so it can differ between levels.
    gm->机器最高等级[0] = 5;
    LevelData* level = Level(0, {WokerType::m_wt1, WokerType::m_wt2}, {"10", "10"});
    EXPECT_TRUE(level->CheckIfAllMax()) << "no stations and no boxes";
    ItemID* a = t.AddStation(level, WokerType::m_wt1);
    ItemID* b = t.AddStation(level, WokerType::m_wt2);
    EXPECT_FALSE(level->CheckIfMax(a));
    EXPECT_FALSE(level->CheckIfAllMax());
    SetGrade(level, a, 5);
    EXPECT_TRUE(level->CheckIfMax(a));
    EXPECT_FALSE(level->CheckIfAllMax());
    // One above the top of 5: a saved grade beyond the limit has to count as complete too, so the
    // check cannot be for equality.
    SetGrade(level, b, 6);
    EXPECT_TRUE(level->CheckIfAllMax());
    // A box that is still closed keeps the level from being complete.
    UnlockBox* box = t.world.CreateObject("Box")->AddComponent<UnlockBox>();
    // Both stations are at the top here, so the box alone turns the answer back to false.
    level->m_allLocks.push_back(box);
    EXPECT_FALSE(level->CheckIfAllMax());
}

}  // namespace
