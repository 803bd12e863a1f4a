// A level change pressed in the very frame in which the spawn timer fires.
#include <gtest/gtest.h>

#include "game/actors/Customer.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/PlayedGame.h"

using fixture::GameTestWorld;
using fixture::PlayedGame;

namespace {

TEST(LevelChange, ACustomerSpawnedAsTheLevelIsLeftDoesNotCountInTheNextLevel) {
    PlayedGame g;
    g.Frames(1);
    g.SetMoney("1000");
    ItemID* station = g.BuildStation();
    ASSERT_NE(station, nullptr);
    // Level 0 done: top grade (10 in the fixture), the second box opened, the price in hand.
    g.store().SetInt("machine_curgrade00", 9);
    g.SetMoney("100000");
    g.Tap(station->gameObject());
    g.Press("upgrade");
    g.Seconds(1.1);
    g.TouchAt({20.0f, 20.0f});
    g.Tap(g.level()->m_allLocks[0]->gameObject());
    g.Seconds(1.0);
    ASSERT_TRUE(g.level()->CheckIfAllMax());
    ASSERT_TRUE(g.Press("hud-levels"));

    // The finger lifts off the button in the frame whose step also spawns a customer.
    Gamemanager* gm = Gamemanager::instance.get();
    eng::Input* input = g.world.Find<eng::Input>();
    const glm::vec2 at = g.CentreOf(*g.world.Find("next-level"));
    input->InjectTouch(1, eng::Input::TouchEvent::Down, at);
    g.Frames(1);
    const int64_t spawnsBefore = gm->spawnAttempts;
    gm->m_canCreate = true;
    gm->m_timer = 0.0f;
    input->InjectTouch(1, eng::Input::TouchEvent::Up, at);
    g.Frames(1);
    ASSERT_EQ(g.world.sceneName(), "level1");
    ASSERT_EQ(gm->spawnAttempts, spawnsBefore + 1);

    // Level 1 (cap 2) with a station of its own fills up to its cap.
    g.Frames(1);
    ASSERT_EQ(g.level()->关卡id, 1);
    ASSERT_NE(g.BuildStation(), nullptr);
    g.Seconds(20.0);
    EXPECT_EQ(g.level()->m_curMaxnum, 2);
    EXPECT_EQ(g.world.FindObjectsOfType<Customer>().size(), 2u);
    for (const auto& c : gm->m_cusList) EXPECT_TRUE(c);
    for (const auto& c : gm->m_waitForDoc) EXPECT_TRUE(c);
}

}  // namespace

namespace {

TEST(LevelChange, CustomersGoneWithoutLeavingAreDroppedBeforeTheCapIsCompared) {
    struct Case {
        int goneListed;  // gone customers in the list of customers present
        int goneQueued;  // of which also in the queue
    };
    for (const Case c : {Case{1, 0}, Case{1, 1}, Case{2, 2}}) {
        GameTestWorld t;
        Gamemanager* gm = t.MakeManager();
        LevelData* level = t.MakeLevel(0);
        t.world.RunFrames(1);
        t.AddStation(level, WokerType::m_wt1);
        level->m_curMaxnum = 2;
        for (int i = 0; i < c.goneListed; ++i) {
            Customer* gone = t.MakeCustomer(CustomerStatus::m_walkToWait);
            gm->m_cusList.push_back(&gone->gameObject());
            if (i < c.goneQueued) gm->m_waitForDoc.push_back(gone);
            t.world.Destroy(&gone->gameObject());
        }
        t.world.RunFrames(1);
        gm->m_canCreate = true;
        gm->CheckAndCreateCustomer2();
        EXPECT_TRUE(gm->m_cusList.empty()) << c.goneListed;
        EXPECT_TRUE(gm->m_waitForDoc.empty()) << c.goneQueued;
        EXPECT_TRUE(gm->m_canCreate) << "below the cap, spawning stays on";
    }
}

}  // namespace
