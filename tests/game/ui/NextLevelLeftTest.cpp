// The next-level panel says what is left before the level is complete.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/level/LevelData.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "tests/fixtures/BuiltShop.h"

using fixture::BuiltShop;

namespace {

TEST(NextLevelLeft, NamesTheClosedCratesAndTheKindsBelowTheTop) {
    struct Case {
        int crates, kinds;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "Still to do: 1 crate closed"},
        {3, 0, "Still to do: 3 crates closed"},
        {0, 1, "Still to do: 1 machine kind below level 25"},
        {2, 4, "Still to do: 2 crates closed, 4 machine kinds below level 25"},
    };
    for (const Case& c : cases) EXPECT_EQ(UIManager::LeftText(c.crates, c.kinds, 25), c.text);
}

std::string Left(BuiltShop&) {
    UIManager::instance->UpdateNextPanel();
    return UIManager::instance->m_nextLevelLeft->text;
}

TEST(NextLevelLeft, CountsFromTheSaveAndIsEmptyOnceTheLevelIsComplete) {
    {
        // Nothing bought: every crate is closed and every kind is at grade 1.
        BuiltShop shop(0, 0.0, 1);
        ASSERT_TRUE(shop.booted);
        const LevelData* level = LevelData::Find(shop.world);
        const int crates = int(level->m_allLocks.size());
        const int kinds = int(level->本关包含的设备.size());
        ASSERT_GT(crates, 0);
        EXPECT_EQ(Left(shop), UIManager::LeftText(crates, kinds, 25));
    }
    BuiltShop shop(0, 1.0, 1);
    ASSERT_TRUE(shop.booted);
    LevelData* level = LevelData::Find(shop.world);
    ASSERT_TRUE(level->m_allLocks.empty()) << "everything bought and opened";
    const int kinds = int(level->本关包含的设备.size());
    EXPECT_EQ(Left(shop), UIManager::LeftText(0, kinds, 25));
    // One kind at the top: one fewer.
    eng::KeyValueStore& store = shop.world.Get<eng::KeyValueStore>();
    const int first = int(level->本关包含的设备.front());
    store.SetInt(SaveKeys::Key(SaveKeys::kMachineCurGrade, 0, first), 25);
    EXPECT_EQ(Left(shop), UIManager::LeftText(0, kinds - 1, 25));
    // Every kind at the top: the level is complete and nothing is left to say.
    level->AllMax();
    EXPECT_TRUE(level->CheckIfAllMax());
    EXPECT_EQ(Left(shop), "");
}

}  // namespace
