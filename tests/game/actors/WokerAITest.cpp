/*
 * Follows workers through a running shop, from an order to its payment. The manager matches a
 * waiting customer with a worker, who walks to a station, collects crops or waits for one to
 * ripen, walks back, hands over and returns to an idle spot. Worker, customer, station, pair and
 * idle spot refer to one another, and much of what is checked is when those links are set and
 * cleared. Tests move simulated time on with RunUntil and assert a positive result, which means
 * the condition was met within the time limit.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/ui/Waiting.h"
#include "tests/fixtures/ShopRig.h"

using fixture::ShopRig;

namespace {

// The fixture shop with the game manager's timers on (customers spawn by themselves) unless a
// test switches them off, and one worker.
struct WokerTest : ::testing::Test {
    ShopRig rig;
    WokerAI* w = nullptr;

    // Reads the level's list for one kind, in the level's order; rig.Stations() has to run first
    // to fill it. Tests rely on that order when they name stations 0 and 1.
    std::vector<ItemID*> Stations(WokerType kind = WokerType::m_wt1) const {
        std::vector<ItemID*> out;
        for (const auto& s : rig.level->m_machineObjs[size_t(kind)]) out.push_back(s.get());
        return out;
    }
    // Takes crops out of a station until it has `left`.
    static void Harvest(ItemID& station, int left) {
        while (ShopCrops(station) > left) station.world().Destroy(station.GetOneCrop());
    }
    // Slots in m_objs can be empty refs, so live crops are counted instead of taking the list's
    // size. Harvest loops on this count and ends only because it drops with each crop destroyed.
    static int ShopCrops(const ItemID& station) {
        int n = 0;
        for (const auto& c : station.m_objs) n += c ? 1 : 0;
        return n;
    }
    // A customer with this order, sent to pair 0 as the spawner sends one.
    Customer* Order(std::vector<WokerType> kinds, std::vector<int32_t> counts) {
        Customer* c = rig.MakeCustomer(std::move(kinds), std::move(counts), {-1.5f, 0.0f, -6.0f});
        // The spawner is bypassed, so the links it would leave are made here: the pair names its
        // customer, and the customer joins the manager's list.
        rig.Pair(0)->m_curCus = c;
        c->SetToLineOrDoc2(rig.Pair(0), nullptr);
        rig.gm->m_cusList.push_back(&c->gameObject());
        return c;
    }
    std::vector<std::string> MoneyTexts() const {
        std::vector<std::string> out;
        for (const auto& o : rig.g.world.objects()) {
            // Dead objects can still be in the world's list, so they are skipped before the label
            // is read from the coin's first child.
            if (o->alive() && o->name == "coin") {
                out.push_back(
                    o->transform.GetChild(0)->gameObject().GetComponent<eng::Text>()->text);
            }
        }
        return out;
    }
};

// The spawner stays off: only the customers a test makes come in.
struct WokerAtWork : WokerTest {
    void SetUp() override {
        // Zero allowed customers stops the spawning but leaves the manager enabled, since it still
        // has to match workers with orders.
        rig.level->m_curMaxnum = 0;
        rig.Stations();
        // No order in these tests asks for kind 3, so a worker seen with another kind must have
        // taken it from its customer.
        w = rig.Worker({4.0f, 0.0f, 0.0f}, WokerType::m_wt3);
        rig.Seconds(2.0);  // the stations' first crops are ripe
    }
};

TEST_F(WokerAtWork, AWorkerFetchesTheCustomersKindWhateverKindItWasMadeWith) {
    ASSERT_EQ(w->m_wokertype, WokerType::m_wt3);
    Customer* c = Order({WokerType::m_wt1}, {1});
    // All the links are checked at the moment the walk begins, so they must be complete by then
    // and not filled in on arrival.
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_walkTo; }), 0.0);
    EXPECT_EQ(w->m_wokertype, WokerType::m_wt1);
    ASSERT_TRUE(w->m_tarItem);
    EXPECT_EQ(w->m_tarItem->m_type, WokerType::m_wt1);
    EXPECT_EQ(w->m_tarItem->m_woker.get(), w) << "the station is claimed";
    EXPECT_EQ(c->m_tarItem.get(), w->m_tarItem.get());
    EXPECT_EQ(w->m_customer.get(), c);
    EXPECT_EQ(rig.Pair(0)->m_curWoker.get(), w);
    EXPECT_FALSE(w->m_idlePos) << "the idle spot is given up";
    EXPECT_FALSE(rig.Idle(0)->m_haveman);
}

TEST_F(WokerAtWork, CollectingAtAStationFillsItsWaitBarAndStacksTheCropInTheHands) {
    Customer* c = Order({WokerType::m_wt1}, {3});
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_doctoring; }), 0.0);
    const double started = rig.Now();
    ItemID* station = w->m_tarItem.get();
    EXPECT_TRUE(station->m_ui->loading);
    EXPECT_FLOAT_EQ(station->m_ui->tartime, rig.gm->收取庄家的速度);
    EXPECT_FALSE(w->m_nav->enabled) << "the agent is off while collecting";
    // Facing the station.
    rig.Frames(1);
    // Height is dropped so that only the heading counts. A dot product above 0.999 allows an error
    // of about 2.5 degrees.
    const glm::vec3 to = station->transform().position() - w->transform().position();
    EXPECT_GT(glm::dot(w->transform().forward(), glm::normalize(glm::vec3(to.x, 0.0f, to.z))),
              0.999f);
    ASSERT_GT(rig.RunUntil([&] { return w->m_takeObj->size() == 1; }), 0.0);
    // The margin of 2/120 s, about 17 ms, covers the frame in which the change is noticed.
    EXPECT_NEAR(rig.Now() - started, rig.gm->收取庄家的速度, 2.0 / 120.0)
        << "one crop per collection time";
    EXPECT_EQ(c->m_cusNeeds.m_curNums[0], 1);
    ASSERT_GT(rig.RunUntil([&] { return w->m_takeObj->size() == 3; }), 0.0);
    // Gives the last crop time to finish its flight, since the positions below are compared almost
    // exactly.
    rig.Seconds(0.31);
    const float h = rig.gm->堆叠高度;
    for (size_t k = 0; k < 3; ++k) {
        const eng::GameObject* crop = (*w->m_takeObj)[k].get();
        EXPECT_EQ(crop->transform.parent(), &w->m_holdpos->transform);
        // Crop k rests k stack heights above the hold point: 0, h and 2h for these three.
        EXPECT_NEAR(
            glm::distance(crop->transform.localPosition(), glm::vec3(0.0f, float(k) * h, 0.0f)),
            0.0f, 1e-4f);
    }
}

TEST_F(WokerAtWork, WithOneCropLeftAWorkerCollectsItThenTakesAnotherStationThatHasOne) {
    std::vector<ItemID*> stations = Stations();
    // The second station is emptied a second before the first, so it ripens first.
    Harvest(*stations[1], 0);
    rig.Seconds(1.0);
    // With one crop here and none at the other station, the worker has a reason to come here first
    // and then runs out.
    Harvest(*stations[0], 1);
    Customer* c = Order({WokerType::m_wt1}, {3});
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_waitForCrop; }), 0.0);
    EXPECT_EQ(w->m_tarItem.get(), stations[0]);
    EXPECT_EQ(w->m_takeObj->size(), 1u);
    EXPECT_EQ(c->m_cusNeeds.m_curNums[0], 1);
    // The other station ripens first: the worker switches, releasing the first.
    ASSERT_GT(rig.RunUntil([&] { return w->m_tarItem.get() == stations[1]; }, 12.0), 0.0);
    EXPECT_EQ(w->m_status, WokerStatus::m_walkTo);
    EXPECT_FALSE(stations[0]->m_woker);
    EXPECT_EQ(stations[1]->m_woker.get(), w);
    EXPECT_EQ(c->m_tarItem.get(), stations[1]);
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_walkBack; }, 20.0), 0.0);
    // One crop came from the first station, and the other two were collected after the switch.
    EXPECT_EQ(w->m_takeObj->size(), 3u);
}

TEST_F(WokerAtWork, AWorkerAtItsOnlyStationCollectsTheNextCropWhenItRipens) {
    std::vector<ItemID*> stations = Stations();
    Harvest(*stations[0], 1);
    Harvest(*stations[1], 0);
    // The claim blocks the switch that the previous test shows, so waiting is the only choice
    // left.
    stations[1]->m_woker = rig.Worker({4.0f, 0.0f, 1.2f});  // someone else holds it
    Order({WokerType::m_wt1}, {2});
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_waitForCrop; }), 0.0);
    // It waits exactly until its station has a crop again, then collects it.
    ASSERT_GT(rig.RunUntil(
                  [&] {
                      // Placed inside the condition, the check runs at every poll and would catch
                      // a worker that left the waiting state early.
                      EXPECT_EQ(w->m_status, WokerStatus::m_waitForCrop);
                      return stations[0]->CheckHaveCrop();
                  },
                  12.0),
              0.0);
    // The worker reacts to the ripe crop in an update of its own, hence one more frame.
    rig.Frames(1);
    EXPECT_EQ(w->m_status, WokerStatus::m_doctoring);
    EXPECT_EQ(w->m_tarItem.get(), stations[0]);
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_walkBack; }), 0.0);
    EXPECT_EQ(w->m_takeObj->size(), 2u);
}

TEST_F(WokerAtWork, WithoutAFreeStationOfTheKindAWorkerWaitsAtThePair) {
    Customer* c = Order({WokerType::m_wt2}, {1});
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_wait; }), 0.0);
    // Five seconds show that the wait is a lasting state and not a step on the way to another.
    rig.Seconds(5.0);
    EXPECT_EQ(w->m_status, WokerStatus::m_wait);
    EXPECT_LT(
        glm::distance(w->transform().position(), rig.Pair(0)->m_wokerPos->transform.position()),
        0.4f);
    // A station of the kind appears: the next matching pass sends the worker to it.
    rig.Station({-4.0f, 0.0f, -6.0f}, WokerType::m_wt2, MachineDir::right);
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_walkTo; }, 5.0), 0.0);
    EXPECT_EQ(w->m_tarItem->m_type, WokerType::m_wt2);
    ASSERT_GT(rig.RunUntil([&] { return c->m_status == CustomerStatus::m_finish; }, 20.0), 0.0);
}

TEST_F(WokerAtWork, AnOrderIsPaidOnceWithTheIncomeOfEachCropAtTheMomentItWasTaken) {
    // Two kinds paying 10 and 15 per crop: base 0 (grade 1 adds 1) times the kinds' multipliers.
    rig.level->初始售价 = {"0"};
    rig.level->本关包含的设备 = {WokerType::m_wt1, WokerType::m_wt2};
    rig.level->初始治理所需时间 = {8.0f, 8.0f};
    rig.level->初始升级花费 = {"10", "10"};
    rig.g.store.SetInt("machine_incomerate00", 10);
    rig.g.store.SetInt("machine_incomerate01", 15);
    ItemID* second = rig.Station({-4.0f, 0.0f, -6.0f}, WokerType::m_wt2, MachineDir::right);
    // The expected payment of 25 rests on these two incomes, so the test stops here if either is
    // off.
    ASSERT_EQ(rig.level->GetInfo(Stations()[0], Info::m_income), eng::BigInt(10));
    ASSERT_EQ(rig.level->GetInfo(second, Info::m_income), eng::BigInt(15));
    // The station just added needs time for its first crops, as the others did in SetUp.
    rig.Seconds(2.0);
    const eng::BigInt before = rig.Money();
    Customer* c = Order({WokerType::m_wt1, WokerType::m_wt2}, {1, 1});
    std::set<std::string> shown;
    int paymentsSeen = 0;
    eng::BigInt last = before;
    ASSERT_GT(rig.RunUntil(
                  [&] {
                      // Labels and balance are sampled at every poll, since a coin may be gone by
                      // the time the order ends.
                      for (const std::string& t : MoneyTexts()) shown.insert(t);
                      if (rig.Money() != last) ++paymentsSeen;
                      last = rig.Money();
                      // Nothing is paid before the whole order is complete.
                      if (!c->CheckAllFinish()) {
                          EXPECT_EQ(rig.Money(), before);
                      }
                      return c->m_status == CustomerStatus::m_finish;
                  },
                  30.0),
              0.0);
    EXPECT_EQ(rig.Money(), before + eng::BigInt(25));
    EXPECT_EQ(paymentsSeen, 1);
    // Two payments between polls would count as one change of balance. The labels rule that out:
    // separate payments would have shown +10 and +15.
    EXPECT_EQ(shown, (std::set<std::string>{"+25"}));
    EXPECT_TRUE(w->moneyPending().IsZero());
    EXPECT_EQ(c->takeObj().size(), 2u);
}

TEST_F(WokerAtWork, TheCustomerLeavesAFifthOfASecondPerCropAndHalfASecondAfterTheLastHandOver) {
    Customer* c = Order({WokerType::m_wt1}, {4});
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_finish; }, 40.0), 0.0);
    const double handOver = rig.Now();
    EXPECT_FALSE(w->m_tarItem) << "cleared at the payment";
    ASSERT_GT(rig.RunUntil([&] { return c->m_status == CustomerStatus::m_finish; }), 0.0);
    // For four crops the wait is 4 times 0.1 plus 0.5, or 0.9 s, so each crop adds a tenth of a
    // second.
    EXPECT_NEAR(rig.Now() - handOver, 4 * 0.1 + 0.5, 2.0 / 120.0);
    EXPECT_EQ(c->takeObj().size(), 4u);
    // The worker has left the pair for an idle spot; the pair is free.
    EXPECT_FALSE(w->m_pairpos);
    EXPECT_FALSE(rig.Pair(0)->m_curCus);
    EXPECT_FALSE(rig.Pair(0)->m_curWoker);
    EXPECT_EQ(w->m_idlePos.get(), rig.Idle(0));
    EXPECT_EQ(w->m_status, WokerStatus::m_idle);
    EXPECT_TRUE(w->m_takeObj->empty());
}

TEST_F(WokerAtWork, AStationReleasedAtTheEndOfAKindCanBeClaimedAtOnce) {
    Order({WokerType::m_wt1}, {1});
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_walkBack; }), 0.0);
    ItemID* station = w->m_tarItem.get();
    ASSERT_NE(station, nullptr) << "the worker still names its last station";
    // The claim is held by the station's own links. The worker's m_tarItem may still point at a
    // station that it no longer holds.
    EXPECT_FALSE(station->m_woker);
    EXPECT_FALSE(station->m_customer);
    // Another worker serving another customer of the kind may take it now.
    WokerAI* other = rig.Worker({4.0f, 0.0f, 1.2f});
    Customer* c2 = rig.MakeCustomer({WokerType::m_wt1}, {1}, {1.5f, 0.0f, -2.0f});
    rig.Pair(1)->m_curCus = c2;
    // Set by hand because SetToMachine is called directly below instead of waiting for the manager
    // to match this worker.
    other->m_pairpos = rig.Pair(1);
    // Empties whichever station was not released, which leaves the released one as the one with
    // crops to offer.
    Harvest(*Stations()[station == Stations()[0] ? 1 : 0], 0);
    other->SetToMachine();
    EXPECT_EQ(other->m_tarItem.get(), station);
    EXPECT_EQ(station->m_woker.get(), other);
    EXPECT_EQ(w->m_tarItem.get(), station);
}

TEST_F(WokerAtWork, WithEveryIdleSpotTakenAFinishedWorkerGoesBackWhereItFirstStoodIdle) {
    Order({WokerType::m_wt1}, {1});
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_walkBack; }), 0.0);
    // Both spots are marked as taken while the worker is still carrying its crop, before it looks
    // for a place to go.
    rig.Idle(0)->m_haveman = true;
    rig.Idle(1)->m_haveman = true;
    ASSERT_GT(rig.RunUntil([&] { return !w->m_pairpos; }), 0.0);
    EXPECT_FALSE(w->m_idlePos);
    const glm::vec3 first = rig.Idle(0)->transform().position();
    // The target keeps the spot's x and z but has its height set to zero.
    EXPECT_EQ(w->tarpos(), glm::vec3(first.x, 0.0f, first.z));
    ASSERT_GT(rig.RunUntil([&] { return w->m_nav->isStopped; }), 0.0);
    EXPECT_LT(glm::distance(w->transform().position(), first), 0.4f);
}

// Uses the base fixture, so the spawner stays on and no customer is made by hand.
TEST_F(WokerTest, TheWholeShopRunsFromArrivalToPaymentByItself) {
    rig.Stations();
    w = rig.Worker({4.0f, 0.0f, 0.0f});
    const eng::BigInt before = rig.Money();
    // The spawner sends customers; the worker serves them; money comes in.
    ASSERT_GT(rig.RunUntil([&] { return rig.Money() > before; }, 40.0), 0.0);
    EXPECT_FALSE(rig.gm->m_cusList.empty());
}

// A worker without an agent, placed by hand, to see its arrival test.
TEST(WokerArrival, ArrivalIsStrictlyCloserThanFourTenths) {
    ShopRig rig;
    // Keeps the manager from giving the worker a new state during the frame under test.
    rig.gm->enabled = false;
    // One distance on each side of the 0.4 limit.
    for (const float away : {0.41f, 0.39f}) {
        SCOPED_TRACE(away);
        eng::GameObject* go = rig.g.world.CreateObject("worker");
        WokerAI* w = go->AddComponent<WokerAI>();
        w->InitWoker(WokerType::m_wt1, nullptr);
        w->WalkTo({1.0f, 3.0f, 1.0f});
        EXPECT_EQ(w->tarpos(), glm::vec3(1.0f, 0.0f, 1.0f));
        // Arriving in m_finish turns the worker to m_idle, so the state tells whether the frame
        // counted as an arrival.
        w->m_status = WokerStatus::m_finish;
        go->transform.SetPosition({1.0f + away, 0.0f, 1.0f});
        rig.Frames(1);
        EXPECT_EQ(w->m_status, away < 0.4f ? WokerStatus::m_idle : WokerStatus::m_finish);
    }
}

TEST(WokerSpeed, WorkersStartAtTheBaseSpeedAndTakeTheSpeedTheyAreGiven) {
    ShopRig rig;
    // Set before the worker is made, since this is the speed it starts with.
    rig.gm->医生初始移动速度 = 2.5f;
    WokerAI* w = rig.Worker({4.0f, 0.0f, 0.0f});
    rig.Frames(1);
    EXPECT_FLOAT_EQ(w->m_nav->speed, 2.5f);
    // Takes effect on the agent at once, with no frame run in between.
    w->SetSpeed(3.2f);
    EXPECT_FLOAT_EQ(w->m_nav->speed, 3.2f);
}

}  // namespace
