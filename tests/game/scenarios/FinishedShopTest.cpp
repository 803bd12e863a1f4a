// The finished shops the benches and frame probes measure: each shipped level as a player has it
// once everything in it is bought, reached through the levels before it.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "game/core/TaskType.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockFirst.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "game/wallet/SavedRanges.h"
#include "tests/fixtures/BusyShop.h"

using fixture::BusyShop;

namespace {

TEST(FinishedShop, EveryLevelIsBoughtOutAtItsRewardedCapAndFillsUp) {
    for (const int id : {0, 6}) {
        SCOPED_TRACE("level " + std::to_string(id));
        BusyShop shop(id);
        ASSERT_TRUE(shop.booted) << shop.why;
        const LevelData* level = LevelData::Find(shop.world);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->关卡id, id);
        EXPECT_EQ(shop.store().GetInt(SaveKeys::kLevel), id);
        // Loaded again as a returning player finds it: nothing left to buy or open.
        for (const auto& area : level->m_unlockFisrt) EXPECT_FALSE(area && !area->bought());
        EXPECT_TRUE(level->m_allLocks.empty());
        EXPECT_TRUE(level->m_allwokerBox.empty());
        EXPECT_TRUE(level->CheckIfAllMax());
        // Every task paid, and the cap is the first one plus what the customer tasks gave.
        int cap = SavedRanges::kFirstCustomerCap;
        for (const OneTaskData& task : level->m_taskData.m_task) {
            EXPECT_EQ(shop.store().GetInt(SaveKeys::Key(SaveKeys::kTask, id, task.m_taskid)), 1)
                << "task " << task.m_taskid;
            if (task.m_taskType == TaskType::m_addCustomer) cap += int(task.m_awardNum);
        }
        EXPECT_FALSE(level->m_taskData.m_task.empty());
        EXPECT_EQ(int(shop.cap()), cap);
        EXPECT_GE(shop.stations(), level->m_unlockFisrt.size());
        // The full wallet that bought everything is not left behind.
        EXPECT_LT(SaveManager::instance->MyMoney(), eng::BigInt::Parse("1000000000000").value());
        EXPECT_TRUE(shop.Fill(600.0)) << shop.customers() << " of " << shop.cap();
        EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors().front();
    }
}

}  // namespace
