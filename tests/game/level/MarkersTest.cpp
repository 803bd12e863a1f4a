/*
 * Checks how a level hands out its places (queue spots, idle spots, customer and worker pairs,
 * stations) and what registering a station sets off. Each test starts with a fresh world whose
 * level 0 is already initialised, adds markers to it, then changes occupancy fields or saved
 * values between lookups. The lookups go by the state at the time of the call, so the same call
 * gives another answer once a flag, a claim or a destroyed object changes what is free. The order
 * of adding markers matters, because many expectations are about which of several free candidates
 * comes first.
 */
#include <gtest/gtest.h>

#include "game/actors/WokerAI.h"
#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

// The manager must exist before the level is initialised, since InitLevelData takes it. The level
// lists three kinds, each with a cost entry of "10", so the kinds m_wt1 to m_wt3 have the indices
// 0 to 2 that the saved keys below end in.
struct Markers : ::testing::Test {
    GameTestWorld t;
    Gamemanager* gm = nullptr;
    LevelData* level = nullptr;

    void SetUp() override {
        gm = t.MakeManager();
        t.RegisterSignTemplate();
        level = t.MakeLevel(0, {WokerType::m_wt1, WokerType::m_wt2, WokerType::m_wt3},
                            {"10", "10", "10"});
        level->InitLevelData(gm);
    }
    // Gives a station a ripe crop.
    void Ripe(ItemID* item) { item->m_objs = {t.world.CreateObject("Crop")}; }
    // Makes a new worker on each call, so a lookup made with it cannot be answered from a station
    // that this worker already holds.
    WokerAI* Worker(WokerType kind) {
        WokerAI* w = t.world.CreateObject("Worker")->AddComponent<WokerAI>();
        w->m_wokertype = kind;
        return w;
    }
};

TEST_F(Markers, SpotsAreTakenInDesignerOrder) {
    Linepos* q0 = t.AddSpot(level->m_customerLinePos);
    Linepos* q1 = t.AddSpot(level->m_customerLinePos);
    EXPECT_EQ(level->GetlinePos(), q0);
    // The test marks the spot as taken itself; the next lookup then has to pass over it.
    q0->m_haveman = true;
    EXPECT_EQ(level->GetlinePos(), q1);
    q1->m_haveman = true;
    EXPECT_EQ(level->GetlinePos(), nullptr) << "every queue spot taken";
    q0->m_haveman = false;
    EXPECT_EQ(level->GetlinePos(), q0) << "the front spot is offered again";

    // The queue spots added above must not leak into the idle list, which is still empty here.
    EXPECT_EQ(level->GetDoctorIdlePos(), nullptr);
    Linepos* i0 = t.AddSpot(level->m_doctorIdlePos);
    Linepos* i1 = t.AddSpot(level->m_doctorIdlePos);
    EXPECT_EQ(level->GetDoctorIdlePos(), i0);
    i0->m_haveman = true;
    EXPECT_EQ(level->GetDoctorIdlePos(), i1);
}

TEST_F(Markers, IdleSpotsAreNumberedAndFoundByIndex) {
    EXPECT_EQ(level->GetDoctorIdlePos2(0), nullptr) << "no idle spots at all";
    Linepos* spots[3] = {t.AddSpot(level->m_doctorIdlePos), t.AddSpot(level->m_doctorIdlePos),
                         t.AddSpot(level->m_doctorIdlePos)};
    // Numbers the spots in list order. The numbers are what lets an index stored in a save lead
    // back to the same spot.
    level->InitDoctorIdlePos();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spots[i]->m_lineindex, i);
        EXPECT_EQ(level->GetDoctorIdlePos2(i), spots[i]);
        EXPECT_EQ(level->GetDoctorIdlePos3(spots[i]), i);
    }
    Linepos* queue = t.AddSpot(level->m_customerLinePos);
    // Zero is also the index of the first idle spot, so a caller cannot tell "not found" from spot
    // 0 by the result alone.
    EXPECT_EQ(level->GetDoctorIdlePos3(queue), 0) << "not an idle spot";
    EXPECT_EQ(level->GetDoctorIdlePos3(nullptr), 0);
    // Clearing the log first makes sure that the error found below comes from this lookup and not
    // from an earlier one.
    eng::Log::Clear();
    EXPECT_EQ(level->GetDoctorIdlePos2(7), nullptr) << "a stored index beyond the spots";
    EXPECT_TRUE(eng::Log::HasError("idle spot 7"));
}

// A pair is offered to a customer while it has no customer, and to a worker while its customer is
// in m_beDoctoring and it has no worker. Both searches go in the order the pairs were added.
TEST_F(Markers, ServicePairs) {
    PairPos* p0 = t.AddPair(level);
    PairPos* p1 = t.AddPair(level);
    EXPECT_EQ(level->GetPairPosCus(), p0);
    EXPECT_EQ(level->GetPairPosWoker(), nullptr);
    Customer* walking = t.MakeCustomer(CustomerStatus::m_walkTo);
    p0->m_curCus = walking;
    EXPECT_EQ(level->GetPairPosCus(), p1);
    EXPECT_EQ(level->GetPairPosWoker(), nullptr) << "the customer is still walking";
    Customer* waiting = t.MakeCustomer(CustomerStatus::m_beDoctoring);
    p1->m_curCus = waiting;
    EXPECT_EQ(level->GetPairPosCus(), nullptr);
    EXPECT_EQ(level->GetPairPosWoker(), p1);
    walking->m_status = CustomerStatus::m_beDoctoring;
    EXPECT_EQ(level->GetPairPosWoker(), p0) << "the earlier pair first";
    p0->m_curWoker = Worker(WokerType::m_wt1);
    EXPECT_EQ(level->GetPairPosWoker(), p1) << "a pair with a worker is not offered";
    // A customer that is gone frees its pair.
    t.world.Destroy(&walking->gameObject());
    // p0 still has its worker at this point, so the search for customers looks at the customer
    // alone.
    EXPECT_EQ(level->GetPairPosCus(), p0);
}

// Four stations of one kind separate the conditions: noCrop fails on the crop, claimed on its
// worker, and ripe and later both qualify, so the one registered first wins.
TEST_F(Markers, AWorkerGetsAFreeRipeStationOfItsKind) {
    ItemID* noCrop = t.AddStation(level, WokerType::m_wt2);
    ItemID* claimed = t.AddStation(level, WokerType::m_wt2);
    ItemID* ripe = t.AddStation(level, WokerType::m_wt2);
    ItemID* later = t.AddStation(level, WokerType::m_wt2);
    ItemID* otherKind = t.AddStation(level, WokerType::m_wt1);
    Ripe(claimed);
    Ripe(ripe);
    Ripe(later);
    Ripe(otherKind);
    WokerAI* w = Worker(WokerType::m_wt2);
    claimed->m_woker = Worker(WokerType::m_wt2);
    EXPECT_EQ(level->GetWaitMachine2(w), ripe);
    ripe->m_woker = w;
    EXPECT_EQ(level->GetWaitMachine2(Worker(WokerType::m_wt2)), later);
    // A crop that is gone does not count.
    t.world.Destroy(later->m_objs[0]);
    EXPECT_EQ(level->GetWaitMachine2(Worker(WokerType::m_wt2)), nullptr);
    Ripe(noCrop);
    EXPECT_EQ(level->GetWaitMachine2(Worker(WokerType::m_wt2)), noCrop);
    EXPECT_EQ(level->GetWaitMachine2(Worker(WokerType::m_wt1)), otherKind);
    EXPECT_EQ(level->GetWaitMachine2(Worker(WokerType::m_wt3)), nullptr);
    EXPECT_EQ(level->GetWaitMachine2(nullptr), nullptr);
}

TEST_F(Markers, StationsAreSearchedByKindNumberThenRegistration) {
    // A station whose index is a lower kind number is found first, whatever its registration.
    ItemID* high = t.MakeStation(WokerType::m_wt3);
    level->AddMachine(high);
    ItemID* low = t.MakeStation(WokerType::m_wt3);
    // Set before AddMachine, because the station is filed under the index it has at registration.
    // Its kind stays m_wt3, which is why a worker of that kind still matches it in row 0, ahead of
    // the other station in row 2.
    low->m_itemTypeId = 0;
    level->AddMachine(low);
    Ripe(high);
    Ripe(low);
    EXPECT_EQ(level->GetWaitMachine2(Worker(WokerType::m_wt3)), low);
}

// This lookup runs from the highest kind down, the opposite of GetWaitMachine2, and needs a
// customer in m_beDoctoring instead of a crop. Here b is passed over because its customer is only
// in m_wait, so b2 is found; once b2 has a worker, the search falls through to a.
TEST_F(Markers, StationSideLookupTakesTheHighestKindWithAWaitingCustomer) {
    EXPECT_EQ(level->GetWaitMachine(nullptr), nullptr);
    ItemID* a = t.AddStation(level, WokerType::m_wt1);
    ItemID* b = t.AddStation(level, WokerType::m_wt3);
    ItemID* b2 = t.AddStation(level, WokerType::m_wt3);
    EXPECT_EQ(level->GetWaitMachine(nullptr), nullptr) << "stations never have customers in play";
    a->m_customer = t.MakeCustomer(CustomerStatus::m_beDoctoring);
    b2->m_customer = t.MakeCustomer(CustomerStatus::m_beDoctoring);
    b->m_customer = t.MakeCustomer(CustomerStatus::m_wait);
    EXPECT_EQ(level->GetWaitMachine(nullptr), b2);
    b2->m_woker = Worker(WokerType::m_wt1);
    EXPECT_EQ(level->GetWaitMachine(nullptr), a);
}

TEST_F(Markers, RegisteringAStation) {
    // Switched off first, so that finding it on below proves that registering the station turned
    // it on.
    gm->m_canCreate = false;
    EXPECT_FALSE(level->m_havemachine);
    ItemID* first = t.AddStation(level, WokerType::m_wt2);
    EXPECT_TRUE(level->m_havemachine);
    EXPECT_TRUE(gm->m_canCreate);
    EXPECT_EQ(level->m_machineObjs[1].size(), 1u);
    // The key ends in level 0 and kind index 1. The flag records that this kind has its sign,
    // which is why the second station below gets none.
    EXPECT_EQ(t.store.GetInt("machine_upgradeui01"), 1);
    EXPECT_EQ(t.signsMade, 1);
    EXPECT_TRUE(first->m_upgradeUI);
    // The second station of the kind gets no sign; another kind gets its own.
    ItemID* second = t.AddStation(level, WokerType::m_wt2);
    EXPECT_EQ(t.signsMade, 1);
    EXPECT_FALSE(second->m_upgradeUI);
    EXPECT_EQ(level->m_machineObjs[1].size(), 2u);
    t.AddStation(level, WokerType::m_wt3);
    EXPECT_EQ(t.signsMade, 2);
}

TEST_F(Markers, EveryVisitGivesTheFirstStationOfAKindASignAgain) {
    t.AddStation(level, WokerType::m_wt1);
    t.AddStation(level, WokerType::m_wt1);
    EXPECT_EQ(t.signsMade, 1);
    // The store outlives the level, so the flag set by the first visit is still 1 here.
    // InitLevelData has to put it back to 0, or the new level's first station would be left
    // without a sign.
    t.world.Destroy(&level->gameObject());
    LevelData* again = t.MakeLevel(0);
    again->InitLevelData(gm);
    EXPECT_EQ(t.store.GetInt("machine_upgradeui00"), 0);
    t.AddStation(again, WokerType::m_wt1);
    t.AddStation(again, WokerType::m_wt1);
    EXPECT_EQ(t.signsMade, 2);
}

TEST_F(Markers, AStationWithAnIndexOutsideTheKindsIsRefused) {
    ItemID* bad = t.MakeStation(WokerType::m_wt1);
    // Index 0 belongs to m_wt1, so 15 would be a sixteenth kind. The station must be turned away
    // before it counts as a machine of the level.
    bad->m_itemTypeId = 15;
    eng::Log::Clear();
    level->AddMachine(bad);
    EXPECT_FALSE(level->m_havemachine);
    EXPECT_TRUE(eng::Log::HasError("kind index 15"));
}

TEST_F(Markers, UpgradeSignsShowWhileTheNextGradeIsAffordableAndBelowTheTop) {
    t.MakeWallet();
    ItemID* a = t.AddStation(level, WokerType::m_wt1);
    ItemID* b = t.AddStation(level, WokerType::m_wt2);
    // Both cost 11 at grade 1.
    struct Case {
        std::string money;
        int gradeA;
        bool showA, showB;
    };
    const Case cases[] = {
        {"10", 1, false, false},
        {"11", 1, true, true},
        {"11", 2, false, true},     // grade 2 costs 12
        {"1000", 10, false, true},  // the fixture's top grade of level 0 is 10
    };
    for (const Case& c : cases) {
        t.store.SetString("Money", c.money);
        t.store.SetInt("machine_curgrade00", c.gradeA);
        // The signs are not expected to follow the store by themselves; this call compares money
        // and grades again. Each station is the first of its kind, so both have a sign to look at.
        level->CheckIfShowUpgrade();
        EXPECT_EQ(a->m_upgradeUI->activeSelf(), c.showA) << c.money << " grade " << c.gradeA;
        EXPECT_EQ(b->m_upgradeUI->activeSelf(), c.showB) << c.money << " grade " << c.gradeA;
    }
}

TEST_F(Markers, TheCustomerCapComesFromTheSave) {
    // Raising the cap must also allow new customers again, so creation is switched off beforehand.
    gm->m_canCreate = false;
    t.store.SetInt("tatal_maxcustomernum0", 4);
    level->UpdateMaxCus();
    EXPECT_EQ(level->m_curMaxnum, 4);
    EXPECT_TRUE(gm->m_canCreate);
}

}  // namespace
