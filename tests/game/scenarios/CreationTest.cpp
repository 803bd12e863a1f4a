/*
 * Checks what the game manager puts into a running shop: stations, payment texts, unlock effects,
 * workers and the boxes workers come out of. Each test calls one creating method on the manager,
 * then reads the result from the level's lists, the saved values or the world's living objects,
 * and advances game time where an animation, a walk or a delay is involved. Idle spots are the
 * state shared between workers and boxes: whichever takes a spot sets its m_haveman, and the next
 * one must look further. The manager's own update is off, so nothing else appears in the shop
 * while a test counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/ParticleBurst.h"
#include "engine/ui/Text.h"
#include "game/level/UnlockBox.h"
#include "tests/fixtures/ShopRig.h"

using fixture::ShopRig;

namespace {

struct Creation : ::testing::Test {
    ShopRig rig;

    // Stops the manager's own spawn attempts and matching passes. Coroutines started on it, such
    // as the payment effect, still advance with the frames.
    void SetUp() override { rig.gm->enabled = false; }

    // Destroyed objects are skipped, so an empty result means that everything with this name is
    // gone. Objects come back in the order the world lists them.
    std::vector<eng::GameObject*> Named(const std::string& name) const {
        std::vector<eng::GameObject*> out;
        for (const auto& o : rig.g.world.objects()) {
            if (o->alive() && o->name == name) out.push_back(o.get());
        }
        return out;
    }
    // The texts of the money objects on screen.
    std::vector<std::string> MoneyTexts() const {
        std::vector<std::string> out;
        for (eng::GameObject* coin : Named("coin")) {
            out.push_back(
                coin->transform.GetChild(0)->gameObject().GetComponent<eng::Text>()->text);
        }
        return out;
    }
};

TEST_F(Creation, StationsStandOnTheFloorFacingTheirWayWithTheirKindsTemplate) {
    struct Case {
        WokerType kind;
        glm::vec3 at;
        MachineDir dir;
        std::string templ;
        int index;
        glm::vec3 forward;
    };
    // The index is one less than the number in the kind's name, so m_wt15 goes to list 14. The
    // first row asks for height 3.0 to show that the given height is ignored.
    const std::vector<Case> cases = {
        {WokerType::m_wt1, {-1.5f, 3.0f, 3.0f}, MachineDir::down, "station_m_wt1", 0, {0, 0, -1}},
        {WokerType::m_wt3, {1.5f, 0.0f, 3.0f}, MachineDir::up, "station_m_wt3", 2, {0, 0, 1}},
        {WokerType::m_wt2, {-4.0f, 0.0f, -6.0f}, MachineDir::right, "station_m_wt2", 1, {1, 0, 0}},
        {WokerType::m_wt15,
         {4.0f, 0.0f, -6.0f},
         MachineDir::left,
         "station_m_wt15",
         14,
         {-1, 0, 0}},
        // No kind: the first template and index 0; a facing outside the four keeps the template's.
        {WokerType::m_null, {-4.0f, 0.0f, -9.0f}, MachineDir(7), "station_m_wt1", 0, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ + " " + std::to_string(int(c.dir)));
        // All rows build in the same shop, so obstacles and list lengths are compared with their
        // values just before the call. List 0 receives two stations, one from the first row and
        // one from the m_null row.
        const int obstacles = rig.nav->mesh().obstacleCount();
        const size_t listed = rig.level->m_machineObjs[size_t(c.index)].size();
        rig.gm->CreateMachine(c.kind, c.at, c.dir);
        // Fatal on failure, because back() on a list that stayed empty would be undefined
        // behaviour.
        ASSERT_EQ(rig.level->m_machineObjs[size_t(c.index)].size(), listed + 1);
        ItemID* item = rig.level->m_machineObjs[size_t(c.index)].back().get();
        EXPECT_EQ(item->gameObject().name, c.templ);
        // The station keeps the kind it was asked for, even m_null, while its template and index
        // fall back to those of the first kind.
        EXPECT_EQ(item->m_type, c.kind);
        EXPECT_EQ(item->m_itemTypeId, c.index);
        const glm::vec3 at = item->transform().position();
        EXPECT_FLOAT_EQ(at.y, 0.0f) << "stations stand at height 0";
        EXPECT_FLOAT_EQ(at.x, c.at.x);
        EXPECT_FLOAT_EQ(at.z, c.at.z);
        const glm::vec3 f = item->transform().forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-5f);
        EXPECT_NEAR(f.z, c.forward.z, 1e-5f);
        EXPECT_TRUE(item->m_init) << "set up (pieces and wait bar)";
        EXPECT_TRUE(item->m_uiInfo);
        EXPECT_EQ(rig.nav->mesh().obstacleCount(), obstacles + 1) << "walkers go round it";
        EXPECT_TRUE(rig.level->m_havemachine);
    }
    // The first station of each kind in this visit gets the upgrade sign, later ones none.
    EXPECT_TRUE(rig.level->m_machineObjs[0][0]->m_upgradeUI);
    // The second entry of list 0 is the station made by the m_null row. It counts as a later one
    // of the first kind and so carries no sign.
    EXPECT_FALSE(rig.level->m_machineObjs[0][1]->m_upgradeUI);
}

TEST_F(Creation, NewThingsPopInAndTappedBoxesBump) {
    struct Case {
        int mode;
        std::vector<std::pair<double, float>> scaleAt;  // seconds after the call, expected scale
    };
    const std::vector<Case> cases = {
        {1, {{0.0, 0.0f}, {0.05, 1.1f}, {0.1, 2.2f}, {0.14, 2.1f}, {0.18, 2.0f}, {0.3, 2.0f}}},
        {2, {{0.0, 2.0f}, {0.08, 2.2f}, {0.12, 2.1f}, {0.16, 2.0f}}},
        {0, {{0.0, 2.0f}, {0.1, 2.0f}}},
        {3, {{0.0, 2.0f}, {0.1, 2.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        eng::GameObject* go = rig.g.world.CreateObject("thing");
        // A starting scale other than 1 shows that the peak is relative: 2.0 times 1.1 gives 2.2,
        // where a fixed target of 1.1 would fail.
        go->transform.SetLocalScale(glm::vec3(2.0f));
        const double t0 = rig.Now();
        rig.gm->ShakeScale(go, c.mode);
        // Time only runs forward here, so the samples of a row must be listed in ascending order.
        // The small margin in the wait keeps a rounding error in the clock from costing one frame
        // too many.
        for (const auto& [t, s] : c.scaleAt) {
            while (rig.Now() - t0 < t - 1e-6) rig.Frames(1);
            EXPECT_NEAR(go->transform.localScale().x, s, 0.02f) << "at " << t;
            EXPECT_NEAR(go->transform.localScale().z, s, 0.02f) << "at " << t;
        }
    }
}

TEST_F(Creation, APaymentShowsItsShortAmountRisingAndPaysTheWalletAtOnce) {
    const eng::BigInt before = rig.Money();
    // The coroutine runs up to its first wait inside this call, so the wallet and the text can be
    // checked before any frame has passed.
    rig.gm->StartCoroutine(rig.gm->PayEffect({0.0f, 0.0f, -2.0f}, eng::BigInt(12345)));
    EXPECT_EQ(rig.Money(), before + eng::BigInt(12345)) << "paid when shown, not when it fades";
    EXPECT_EQ(MoneyTexts(), (std::vector<std::string>{"+12K"}));
    eng::GameObject* coin = Named("coin").front();
    EXPECT_EQ(coin->transform.parent(), &rig.coinroot->transform);
    EXPECT_FLOAT_EQ(coin->transform.localScale().x, 0.0f);
    const float y0 = coin->transform.position().y;
    // The three waits add up: full size by 0.2 s, full height by 1.1 s, and at 1.31 s the text has
    // just passed its end.
    rig.Seconds(0.2);
    EXPECT_NEAR(coin->transform.localScale().x, 1.0f, 1e-4f);
    rig.Seconds(0.9);
    EXPECT_NEAR(coin->transform.position().y, y0 + rig.gm->钱ui移动高度, 1e-3f);
    rig.Seconds(0.21);
    EXPECT_TRUE(Named("coin").empty()) << "gone after 1.3 s";

    // Two payments in one frame: two texts side by side, both amounts in the wallet.
    const eng::BigInt mid = rig.Money();
    rig.gm->StartCoroutine(rig.gm->PayEffect({0.0f, 0.0f, -2.0f}, eng::BigInt(25)));
    rig.gm->StartCoroutine(rig.gm->PayEffect({1.5f, 0.0f, -2.0f}, eng::BigInt(999)));
    // 25 + 999 = 1024. The amounts also sit below the point where texts are shortened, so 999 is
    // shown in full while 12345 became "+12K".
    EXPECT_EQ(rig.Money(), mid + eng::BigInt(1024));
    EXPECT_EQ(MoneyTexts(), (std::vector<std::string>{"+25", "+999"}));
}

TEST_F(Creation, TheUnlockPuffPlaysWhereItIsMadeAndGoesAfterItsTime) {
    rig.gm->CreateBoxEF({1.0f, 0.0f, 2.0f});
    std::vector<eng::GameObject*> puffs = Named("unlock_effect");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs[0]->transform.position(), glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(puffs[0]->GetComponent<eng::ParticleBurst>()->playCount(), 1);
    // The two waits bracket the effect's lifetime: it is still there after 1.1 s and gone by 1.25
    // s.
    rig.Seconds(1.1);
    EXPECT_EQ(Named("unlock_effect").size(), 1u);
    rig.Seconds(0.15);
    EXPECT_TRUE(Named("unlock_effect").empty());
}

// The spot is reserved as soon as the worker is made, before it has walked there, so that a second
// worker made meanwhile cannot pick the same one.
TEST_F(Creation, AWorkerTakesTheFirstFreeIdleSpotAndWalksThere) {
    WokerAI* w = rig.Worker({0.0f, 0.0f, -3.0f}, WokerType::m_wt3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_idlePos.get(), rig.Idle(0));
    EXPECT_TRUE(rig.Idle(0)->m_haveman);
    EXPECT_EQ(w->m_status, WokerStatus::m_idle);
    EXPECT_EQ(w->m_wokertype, WokerType::m_wt3);
    EXPECT_FLOAT_EQ(w->transform().localScale().x, 0.0f) << "pops in";
    EXPECT_EQ(rig.gm->m_wokers.back().get(), w);
    // Like every walk of a worker, the walk to the idle spot ends within 0.4 of it.
    ASSERT_GT(rig.RunUntil([&] { return w->m_nav->isStopped; }), 0.0);
    EXPECT_LT(glm::distance(w->transform().position(), rig.Idle(0)->transform().position()), 0.4f);
    // Another second after arrival shows that the worker stays put, has switched from the walk to
    // the idle animation and has finished popping in.
    rig.Seconds(1.0);
    EXPECT_LT(glm::distance(w->transform().position(), rig.Idle(0)->transform().position()), 0.4f);
    EXPECT_TRUE(w->m_ani->GetBool("idle"));
    EXPECT_FALSE(w->m_ani->GetBool("walk"));
    EXPECT_FLOAT_EQ(w->transform().localScale().x, 1.0f);
}

TEST_F(Creation, WithEveryIdleSpotTakenAWorkerStaysReadyWhereItWasMade) {
    // Marking the spots as taken is enough, since the search for a spot looks at this flag and
    // needs no real worker standing there.
    rig.Idle(0)->m_haveman = true;
    rig.Idle(1)->m_haveman = true;
    WokerAI* w = rig.Worker({2.0f, 0.0f, -3.0f});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->m_idlePos);
    rig.Seconds(1.0);
    EXPECT_LT(glm::distance(w->transform().position(), glm::vec3(2.0f, 0.0f, -3.0f)), 0.1f);
    EXPECT_EQ(w->m_status, WokerStatus::m_idle);
    // It is given work like any idle worker.
    rig.Stations();
    // No matching pass is called here. The customer's own arrival at its pair picks the free
    // worker, so having no idle spot must not exclude a worker from that search.
    Customer* c = rig.Spawn();
    rig.RunUntil([&] { return c->m_status == CustomerStatus::m_beDoctoring; });
    EXPECT_EQ(c->m_pairpos->m_curWoker.get(), w);
}

// The digit after each key's name is the level and the last digit the grant. The saved total of 3
// covers grants 0 to 2; an opened grant comes back as a worker, a closed one as its box.
TEST_F(Creation, GrantedBoxesAndWorkersComeBackAtLevelStart) {
    eng::KeyValueStore& s = rig.g.store;
    s.SetInt("tatal_wokernum0", 3);
    // Grant 0 and 2 were opened; grant 1 still stands closed at idle spot 1.
    s.SetInt("add_woker_unlockbox00", 1);
    s.SetInt("add_woker_unlockbox01", 0);
    s.SetInt("add_woker_showindex01", 1);
    s.SetInt("add_woker_unlockbox02", 1);
    rig.gm->InitAllWoker(0);
    std::vector<eng::GameObject*> boxes = Named("workerbox");
    ASSERT_EQ(boxes.size(), 1u);
    const UnlockBox* box = boxes[0]->GetComponent<UnlockBox>();
    EXPECT_EQ(box->m_addindex, 1);
    EXPECT_TRUE(box->m_isDoctor);
    EXPECT_EQ(box->m_linepos.get(), rig.Idle(1));
    // The restored box holds spot 1 from the start. That leaves only spot 0 for the two workers
    // that follow, which is why the second one ends up without a spot.
    EXPECT_TRUE(rig.Idle(1)->m_haveman);
    const glm::vec3 spot = rig.Idle(1)->transform().position();
    EXPECT_FLOAT_EQ(boxes[0]->transform.position().x, spot.x);
    EXPECT_FLOAT_EQ(boxes[0]->transform.position().z, spot.z);
    EXPECT_TRUE(rig.gm->m_wokers.empty());
    // Boxes return at once but workers only after a delay: none at 0.45 s, both at 0.55 s.
    rig.Seconds(0.45);
    EXPECT_TRUE(rig.gm->m_wokers.empty());
    rig.Seconds(0.1);
    ASSERT_EQ(rig.gm->m_wokers.size(), 2u) << "both after 0.5 s";
    for (const auto& w : rig.gm->m_wokers) EXPECT_EQ(w->m_wokertype, WokerType::m_wt1);
    // The first takes the one free spot; the second finds none and appears by the first spot.
    EXPECT_EQ(rig.gm->m_wokers[0]->m_idlePos.get(), rig.Idle(0));
    EXPECT_FALSE(rig.gm->m_wokers[1]->m_idlePos);
    EXPECT_LT(glm::distance(rig.gm->m_wokers[0]->transform().position(),
                            rig.Idle(0)->transform().position()),
              0.01f);
}

// With no saved total the count is taken as zero, so even after the workers' delay has passed
// nothing may appear.
TEST_F(Creation, NoGrantsRestoreNothing) {
    rig.gm->InitAllWoker(0);
    rig.Seconds(1.0);
    EXPECT_TRUE(Named("workerbox").empty());
    EXPECT_TRUE(rig.gm->m_wokers.empty());
}

TEST_F(Creation, AGrantedBoxStandsOnTheFirstFreeIdleSpotKeepingItsHeight) {
    // With spot 0 occupied the search has to move on, so the box must report index 1 and reserve
    // that spot for itself.
    rig.Idle(0)->m_haveman = true;
    UnlockBox* box = rig.gm->CreateBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_linepos.get(), rig.Idle(1));
    EXPECT_EQ(box->m_sitIndex, 1);
    EXPECT_TRUE(box->m_isDoctor);
    EXPECT_TRUE(rig.Idle(1)->m_haveman);
    const glm::vec3 at = box->transform().position();
    EXPECT_FLOAT_EQ(at.x, rig.Idle(1)->transform().position().x);
    EXPECT_FLOAT_EQ(at.z, rig.Idle(1)->transform().position().z);
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    // With no free spot the box stands by the first one and holds none.
    UnlockBox* extra = rig.gm->CreateBox();
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->m_linepos);
    // Index 0 is also what a box without a spot reports, so only an empty m_linepos tells it apart
    // from a box that really stands on spot 0.
    EXPECT_EQ(extra->m_sitIndex, 0);
}

}  // namespace
