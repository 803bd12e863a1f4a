#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "game/ui/NeedTypeSgin.h"
#include "tests/fixtures/ShopRig.h"

using fixture::ShopRig;

namespace {

// The fixture shop with the game manager's own timers off: spawn attempts and matching passes
// run only when a test calls them.
struct Dispatch : ::testing::Test {
    ShopRig rig{/*cap=*/10};

    void SetUp() override {
        rig.gm->enabled = false;
        rig.Stations();
    }
    std::vector<Customer*> Queue() const {
        std::vector<Customer*> out;
        for (const auto& c : rig.gm->m_waitForDoc) out.push_back(c.get());
        return out;
    }
    // Frees a pair the way a finished worker does: the customer leaves, the pair empties, the
    // longest-waiting queued customer moves in.
    void Free(PairPos* pair) {
        Customer* served = pair->m_curCus.get();
        ASSERT_NE(served, nullptr);
        served->Godie();
        pair->m_curCus.reset();
        pair->m_curWoker.reset();
        rig.gm->CheckCustomerToPairpos(pair);
    }
};

TEST_F(Dispatch, QueuedCustomersMoveUpInArrivalOrderNotByTheirSpot) {
    Customer* p = rig.Spawn();
    Customer* q = rig.Spawn();
    Customer* a = rig.Spawn();
    Customer* b = rig.Spawn();
    Customer* c = rig.Spawn();
    ASSERT_TRUE(p && q && a && b && c);
    EXPECT_EQ(rig.Pair(0)->m_curCus.get(), p);
    EXPECT_EQ(rig.Pair(1)->m_curCus.get(), q);
    EXPECT_EQ(a->m_linepos.get(), rig.Queue(0));
    EXPECT_EQ(b->m_linepos.get(), rig.Queue(1));
    EXPECT_EQ(c->m_linepos.get(), rig.Queue(2));
    EXPECT_EQ(Queue(), (std::vector<Customer*>{a, b, c}));
    // Everyone walks to their place (how long that takes is the crowd's business).
    rig.RunUntil([&] {
        return p->m_status == CustomerStatus::m_beDoctoring &&
               a->m_status == CustomerStatus::m_wait;
    });
    EXPECT_EQ(p->m_status, CustomerStatus::m_beDoctoring);
    EXPECT_EQ(a->m_status, CustomerStatus::m_wait);

    // A pair frees: A, the first queued, moves; its spot is free at once.
    Free(rig.Pair(0));
    EXPECT_EQ(rig.Pair(0)->m_curCus.get(), a);
    EXPECT_EQ(a->m_status, CustomerStatus::m_walkTo);
    EXPECT_FALSE(a->m_linepos);
    EXPECT_FALSE(rig.Queue(0)->m_haveman);
    EXPECT_EQ(Queue(), (std::vector<Customer*>{b, c}));

    // D takes the freed front spot, yet is served after everyone queued before it.
    Customer* d = rig.Spawn();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_linepos.get(), rig.Queue(0));
    EXPECT_EQ(Queue(), (std::vector<Customer*>{b, c, d}));
    rig.RunUntil([&] { return a->m_status == CustomerStatus::m_beDoctoring; });
    EXPECT_EQ(a->m_status, CustomerStatus::m_beDoctoring);

    Free(rig.Pair(1));
    EXPECT_EQ(rig.Pair(1)->m_curCus.get(), b);
    EXPECT_EQ(c->m_linepos.get(), rig.Queue(2)) << "the others keep their spots";
    Free(rig.Pair(0));
    EXPECT_EQ(rig.Pair(0)->m_curCus.get(), c);
    Free(rig.Pair(1));
    EXPECT_EQ(rig.Pair(1)->m_curCus.get(), d);
    EXPECT_TRUE(Queue().empty());

    // With nobody queued a freed pair stays free for the next new customer.
    Free(rig.Pair(0));
    EXPECT_FALSE(rig.Pair(0)->m_curCus);
    Customer* e = rig.Spawn();
    EXPECT_EQ(rig.Pair(0)->m_curCus.get(), e);
    EXPECT_EQ(e->m_status, CustomerStatus::m_walkTo);
}

TEST_F(Dispatch, ANewCustomerAppearsNearTheEntranceAndTakesTheFirstFreePair) {
    const glm::vec3 entrance = rig.level->m_cusInitPos->transform.position();
    Customer* first = rig.Spawn();
    ASSERT_NE(first, nullptr);
    const glm::vec3 at = first->transform().position();
    EXPECT_LE(std::abs(at.x - entrance.x), 2.0f);
    EXPECT_LE(std::abs(at.z - entrance.z), 2.0f);
    EXPECT_EQ(first->m_pairpos.get(), rig.Pair(0));
    EXPECT_EQ(rig.Spawn()->m_pairpos.get(), rig.Pair(1));
    EXPECT_EQ(rig.gm->m_cusList.size(), 2u);
    EXPECT_TRUE(rig.gm->m_waitForDoc.empty()) << "customers sent to a pair are not queued";
}

TEST_F(Dispatch, WithNoPairAndNoQueueSpotTheNewCustomerGoesAtOnceAndLeavesNothing) {
    for (int i = 0; i < 5; ++i) ASSERT_NE(rig.Spawn(), nullptr);
    const size_t objects = rig.g.world.aliveCount();
    const size_t listed = rig.ui->m_levelWillDestroy.size();
    rig.gm->m_canCreate = true;
    EXPECT_EQ(rig.Spawn(), nullptr);
    EXPECT_EQ(rig.gm->m_cusList.size(), 5u);
    EXPECT_EQ(rig.gm->m_waitForDoc.size(), 3u);
    EXPECT_TRUE(rig.gm->m_canCreate) << "the next try comes one spawn interval later";
    // The customer and its need sign are gone (the sign was listed for the level's clean-up).
    EXPECT_EQ(rig.g.world.aliveCount(), objects);
    EXPECT_EQ(rig.ui->m_levelWillDestroy.size(), listed + 1);
    EXPECT_FALSE(rig.ui->m_levelWillDestroy.back());
}

TEST_F(Dispatch, NewCustomersUseEveryTemplateButTheLast) {
    struct Case {
        std::vector<std::string> templates;
        std::set<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"customer_0", "customer_1", "customer_2"}, {"customer_0", "customer_1"}},
        {{"customer_2"}, {"customer_2"}},
    };
    for (const Case& c : cases) {
        rig.gm->m_customerPrefabs = c.templates;
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            Customer* cus = rig.Spawn();
            ASSERT_NE(cus, nullptr);
            seen.insert(cus->gameObject().name);
            // Make room again.
            if (cus->m_pairpos) cus->m_pairpos->m_curCus.reset();
            if (cus->m_linepos) cus->m_linepos->m_haveman = false;
            rig.gm->RemoveCus(&cus->gameObject());
            rig.gm->RemoveCusFromLine(cus);
            rig.g.world.Destroy(&cus->gameObject());
        }
        EXPECT_EQ(seen, c.expected) << c.templates.size() << " templates";
    }
}

TEST_F(Dispatch, TheMatchingPassSendsWorkersInListOrderToWaitingPairsInArrayOrder) {
    WokerAI* w0 = rig.Worker({4.0f, 0.0f, 0.0f});
    WokerAI* w1 = rig.Worker({4.0f, 0.0f, 1.2f});
    WokerAI* w2 = rig.Worker({3.0f, 0.0f, 1.2f});
    Customer* p = rig.Spawn();
    Customer* q = rig.Spawn();
    // Customers still walking to their pair are not offered to workers.
    rig.gm->TotalCheck2();
    EXPECT_FALSE(w0->m_pairpos);
    // Both arrive; their own call sends the first free worker each (CheckDoctor2).
    ASSERT_GT(rig.RunUntil([&] { return q->m_status == CustomerStatus::m_beDoctoring; }), 0.0);
    rig.RunUntil([&] { return p->m_status == CustomerStatus::m_beDoctoring; });
    EXPECT_TRUE(w0->m_pairpos && w1->m_pairpos);
    EXPECT_FALSE(w2->m_pairpos);
    EXPECT_NE(w0->m_pairpos.get(), w1->m_pairpos.get());
    EXPECT_EQ(w0->m_status, WokerStatus::m_walkToTake);

    // The same through the matching pass: the pairs lose their workers, w2 goes first and takes
    // pair 0, then w0 takes pair 1.
    for (size_t i = 0; i < 2; ++i) rig.Pair(i)->m_curWoker.reset();
    w0->m_pairpos.reset();
    w1->m_pairpos.reset();
    rig.gm->m_wokers = {w2, w0, w1};
    rig.gm->TotalCheck2();
    EXPECT_EQ(rig.Pair(0)->m_curWoker.get(), w2);
    EXPECT_EQ(rig.Pair(1)->m_curWoker.get(), w0);
    EXPECT_FALSE(w1->m_pairpos);
    EXPECT_EQ(w2->m_wokertype, p->m_curneedtype);
}

TEST_F(Dispatch, ACustomerArrivingWhileEveryWorkerIsBusyIsServedByTheNextPassAfterAWorkerFrees) {
    WokerAI* w = rig.Worker({4.0f, 0.0f, 0.0f});
    Customer* p = rig.Spawn();
    Customer* q = rig.Spawn();
    rig.RunUntil([&] {
        return p->m_status == CustomerStatus::m_beDoctoring &&
               q->m_status == CustomerStatus::m_beDoctoring;
    });
    ASSERT_TRUE(w->m_pairpos);
    PairPos* waiting = w->m_pairpos.get() == rig.Pair(0) ? rig.Pair(1) : rig.Pair(0);
    EXPECT_FALSE(waiting->m_curWoker) << "CheckDoctor2 found no free worker";
    rig.Seconds(1.0);
    rig.gm->TotalCheck2();
    EXPECT_FALSE(waiting->m_curWoker) << "the worker is still busy";
    // The worker finishes with its customer (its pair is cleared); the next pass sends it.
    w->m_pairpos->m_curCus.reset();
    w->m_pairpos->m_curWoker.reset();
    w->m_pairpos.reset();
    rig.gm->TotalCheck2();
    EXPECT_EQ(waiting->m_curWoker.get(), w);
    EXPECT_EQ(w->m_pairpos.get(), waiting);
}

TEST_F(Dispatch, AWorkerWaitingForAStationIsRetriedByEveryPass) {
    WokerAI* w = rig.Worker({4.0f, 0.0f, 0.0f});
    WokerAI* other = rig.Worker({4.0f, 0.0f, 1.2f});
    std::vector<ItemID*> stations;
    for (const auto& s : rig.level->m_machineObjs[0]) stations.push_back(s.get());
    // Both stations are claimed by the other worker.
    for (ItemID* s : stations) s->m_woker = other;
    Customer* p = rig.Spawn();
    ASSERT_GT(rig.RunUntil([&] { return w->m_status == WokerStatus::m_wait; }), 0.0);
    EXPECT_EQ(w->m_customer.get(), p);
    for (int i = 0; i < 10; ++i) {
        rig.Frames(6);
        rig.gm->TotalCheck2();
    }
    EXPECT_EQ(w->m_status, WokerStatus::m_wait) << "no free station: the worker stays at the pair";
    stations[1]->m_woker.reset();
    rig.gm->TotalCheck2();
    EXPECT_EQ(w->m_status, WokerStatus::m_walkTo);
    EXPECT_EQ(w->m_tarItem.get(), stations[1]);
    EXPECT_EQ(stations[1]->m_woker.get(), w);
    EXPECT_EQ(p->m_tarItem.get(), stations[1]);
}

TEST_F(Dispatch, TheStationSidePassGivesStationsWithAWaitingCustomerAWorker) {
    WokerAI* w = rig.Worker({4.0f, 0.0f, 0.0f});
    Customer* p = rig.Spawn();
    ItemID* station = rig.level->m_machineObjs[0][1].get();
    rig.gm->TotalCheck();
    EXPECT_FALSE(station->m_woker) << "no station has a customer in this game's flow";
    station->m_customer = p;
    p->m_status = CustomerStatus::m_beDoctoring;
    rig.gm->TotalCheck();
    EXPECT_EQ(station->m_woker.get(), w);
    EXPECT_FALSE(w->m_tarItem) << "the worker's own fields are not changed";
}

}  // namespace
