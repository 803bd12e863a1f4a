// A new player plays the shipped level 0 to its end, through taps on the screen only: buying
// areas, opening boxes, upgrading stations from their signs, paying for tasks, and at last
// opening level 1 from the next-level panel once its marker lights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/Game.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/OneTask.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveManager.h"
#include "tests/fixtures/Finger.h"

using fixture::Finger;

namespace {

// Boots the shipped content and plays it the way a person would: each method looks at what the
// screen shows and answers with taps. The world is declared before the finger because the finger
// is built on it, and members are initialised in the order of declaration.
struct ShippedPlayer {
    eng::World world;
    Finger finger{world};
    bool booted = false;
    int tasksPaid = 0;
    int upgrades = 0;

    ShippedPlayer() {
        // Errors left by earlier tests in the same process would fail the final check for an empty
        // log. Echoing is switched off for the long run and restored by the destructor.
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        GameOptions options;
        // A store in memory starts without saved progress, which makes this a new player, and the
        // fixed seed makes the run repeatable.
        options.savePath = eng::KeyValueStore::kInMemory;
        options.seed = 5;
        options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        booted = BootGame(world, options);
    }
    ~ShippedPlayer() { eng::Log::SetEcho(true); }

    UIManager& ui() { return *UIManager::instance; }
    // Looked up on every call because the level object is replaced when the next level loads; a
    // kept pointer would go stale.
    LevelData* level() { return LevelData::Find(world); }
    eng::BigInt Money() { return SaveManager::instance->MyMoney(); }

    // A tap on empty floor near the bottom middle of the screen closes the upgrade panel.
    void TapAside() { finger.TouchAt({270.0f, 40.0f}); }

    void BuyAreas() {
        for (UnlockFirst* a : world.FindObjectsOfType<UnlockFirst>()) {
            // The wallet is read again for each area, since buying one may leave too little for
            // the next.
            if (level()->GetUnlockPrice(a->m_wokerType) <= Money()) finger.Tap(a->gameObject());
        }
    }
    void OpenBoxes() {
        for (UnlockBox* b : world.FindObjectsOfType<UnlockBox>()) {
            if (!b->opened()) finger.Tap(b->gameObject());
        }
        world.RunSeconds(0.5);
    }
    // Every station whose upgrade sign shows: open its panel and press while the button is lit.
    void Upgrade() {
        for (const auto& list : level()->m_machineObjs) {
            // Only the first station of a kind carries the upgrade sign, so the front of each list
            // is enough. Kinds with no station yet are skipped.
            if (list.empty() || !list.front()) continue;
            ItemID* station = list.front().get();
            if (!station->m_upgradeUI || !station->m_upgradeUI->activeSelf()) continue;
            finger.Press(station->m_upgradeUI->name);
            // The button shows its original colour only while it can be pressed. The loop
            // therefore ends when the money runs out, when no grade is left or when the panel
            // closes.
            while (ui().m_upgradePanel->activeSelf() &&
                   ui().m_upgradeBtn->color == ui().m_orgcolor) {
                finger.Press("upgrade");
                ++upgrades;
            }
            world.RunSeconds(1.0);
            TapAside();
        }
    }
    void PayTasks() {
        if (!ui().m_redDotTask->activeSelf()) return;
        finger.Press("hud-tasks");
        // After each payment the search starts again from the first row, because paying can change
        // the rows and which of them are lit. A pass that finds no lit row ends the loop.
        for (bool paid = true; paid;) {
            paid = false;
            for (size_t i = 0; i < ui().m_tasks.size(); ++i) {
                const OneTask* row = ui().m_tasks[i].get();
                if (row->m_btnimage->color != row->m_orgcolor) continue;
                finger.Press("task-" + std::to_string(i));
                ++tasksPaid;
                paid = true;
                break;
            }
        }
        finger.Press("close");
    }
};

TEST(LevelZeroPlay, ANewPlayerFinishesLevelZeroAndOpensLevelOneByTapsAlone) {
    ShippedPlayer p;
    ASSERT_TRUE(p.booted) << (eng::Log::Errors().empty() ? "" : eng::Log::Errors().front());
    p.world.RunSeconds(1.0);
    double minutes = 0.0;
    const double limit = 45.0;
    // Each round spends what the shop has earned, then lets it run for five seconds. The limit of
    // 45 minutes of game time keeps a shop that no longer earns enough from looping forever.
    while (p.level()->关卡id == 0 && minutes < limit) {
        p.BuyAreas();
        p.OpenBoxes();
        p.Upgrade();
        p.PayTasks();
        if (p.ui().m_redDot->activeSelf()) {
            ASSERT_TRUE(p.finger.Press("hud-levels"));
            ASSERT_TRUE(p.finger.Press("next-level"));
            p.world.RunFrames(2);
            // Leaves before the clock is read again, so the reported minutes are those at the end
            // of the previous round.
            break;
        }
        p.world.RunSeconds(5.0);
        minutes = p.world.clock().time() / 60.0;
    }
    ASSERT_NE(p.level(), nullptr);
    EXPECT_EQ(p.level()->关卡id, 1) << "after " << minutes << " minutes of play";
    EXPECT_EQ(p.world.Get<eng::KeyValueStore>().GetInt("level"), 1);
    EXPECT_EQ(p.Money(), eng::BigInt(500)) << "level 1 starts with its own money";
    EXPECT_GT(p.upgrades, 20);
    EXPECT_GE(p.tasksPaid, 3);
    std::printf("level 0 finished after %.1f minutes of play, %d upgrades, %d tasks\n", minutes,
                p.upgrades, p.tasksPaid);
    EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors().front();
}

}  // namespace
