#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/Info.h"
#include "game/ui/NeedTypeSgin.h"
#include "tests/fixtures/ShopRig.h"

using fixture::ShopRig;

namespace {

const char* Name(CustomerStatus s) {
    switch (s) {
        case CustomerStatus::m_walkTo:
            return "m_walkTo";
        case CustomerStatus::m_walkToWait:
            return "m_walkToWait";
        case CustomerStatus::m_wait:
            return "m_wait";
        case CustomerStatus::m_beDoctoring:
            return "m_beDoctoring";
        case CustomerStatus::m_finish:
            return "m_finish";
    }
    return "?";
}

const char* Name(WokerStatus s) {
    switch (s) {
        case WokerStatus::m_walkTo:
            return "m_walkTo";
        case WokerStatus::m_wait:
            return "m_wait";
        case WokerStatus::m_taking:
            return "m_taking";
        case WokerStatus::m_walkToTake:
            return "m_walkToTake";
        case WokerStatus::m_doctoring:
            return "m_doctoring";
        case WokerStatus::m_waitForCrop:
            return "m_waitForCrop";
        case WokerStatus::m_stopwait:
            return "m_stopwait";
        case WokerStatus::m_walkBack:
            return "m_walkBack";
        case WokerStatus::m_finish:
            return "m_finish";
        case WokerStatus::m_idle:
            return "m_idle";
    }
    return "?";
}

// How long an actor may legally stay in a state on the fixture shop: walks of at most ~12 m at
// 2 m/s, a collection time of 0.7 s, pieces that regrow in the service time T (8 s), orders of at
// most 3 units of the one kind, two stations, two workers for two pairs, three queue spots.
// Anything longer is a stuck actor.
constexpr double kFrame = 1.0 / 120.0;
constexpr double kWalk = 8.0;
constexpr double kT = 8.0;
// One service at a pair: order taking, three crops each waiting at most a regrowth and a
// collection, two walks, the hand-over and the wait before the customer leaves.
constexpr double kService = 1.1 + 3 * (kT + 0.7) + 2 * kWalk + 1.0;

double Limit(CustomerStatus s) {
    switch (s) {
        case CustomerStatus::m_walkTo:
        case CustomerStatus::m_walkToWait:
            return kWalk;
        // In the queue behind at most two customers per pair (the two served and the earlier
        // queued ones), each one service.
        case CustomerStatus::m_wait:
            return 3 * kService;
        case CustomerStatus::m_beDoctoring:
            return kService;
        // Gone 10 s after paying.
        case CustomerStatus::m_finish:
            return 10.0 + 2 * kFrame;
    }
    return 0.0;
}

double Limit(WokerStatus s) {
    switch (s) {
        // Until the pair it last left has its next customer walking in from the queue or the
        // entrance.
        case WokerStatus::m_idle:
            return kWalk + 2.0;
        case WokerStatus::m_walkToTake:
        case WokerStatus::m_walkTo:
        case WokerStatus::m_walkBack:
            return kWalk;
        case WokerStatus::m_taking:
            return 1.1 + 2 * kFrame;
        // The other worker holds at most one station; the other regrows within T.
        case WokerStatus::m_wait:
            return kT + 0.05 + 2 * kFrame;
        case WokerStatus::m_doctoring:
            return 0.7 + 2 * kFrame;
        // A harvested piece regrows within T.
        case WokerStatus::m_waitForCrop:
            return kT + 2 * kFrame;
        case WokerStatus::m_stopwait:
        case WokerStatus::m_finish:
            return 2 * kFrame;
    }
    return 0.0;
}

template <class T, class S>
struct Watched {
    eng::Ref<T> ref;
    S status{};
    double since = 0.0;
    uint64_t id = 0;
};

// Watches the shop frame by frame: every actor's time in its state, the queue's order, and the
// money against the crops collected.
struct ShopWatch {
    ShopRig& rig;
    eng::BigInt income;
    eng::BigInt start;
    std::vector<Watched<Customer, CustomerStatus>> customers;
    // By object id: a customer's memory may be reused by a later one.
    std::map<uint64_t, int32_t>
        delivered;  // last known units delivered, kept after a customer is gone
    std::vector<Watched<WokerAI, WokerStatus>> workers;
    std::vector<uint64_t> queued;     // in the order they joined the queue list
    std::vector<uint64_t> leftQueue;  // in the order they left it
    std::vector<uint64_t> previousQueue;
    int sentOff = 0;
    int maxPresent = 0;

    ShopWatch(ShopRig& r, eng::BigInt incomePerCrop)
        : rig(r), income(std::move(incomePerCrop)), start(r.Money()) {
        for (const auto& w : rig.gm->m_wokers) workers.push_back({w, w->m_status, rig.Now(), 0});
    }

    static int32_t Units(const Customer& c) {
        int32_t n = 0;
        for (int32_t v : c.m_cusNeeds.m_curNums) n += v;
        return n;
    }

    int64_t Collected() const {
        int64_t n = 0;
        for (const auto& [id, units] : delivered) n += units;
        return n;
    }

    // One frame and its checks; false (after recording a failure) when an invariant broke.
    bool Step() {
        rig.Frames(1);
        const double now = rig.Now();
        for (const auto& go : rig.gm->m_cusList) {
            Customer* c = go ? go->GetComponent<Customer>() : nullptr;
            if (c && !delivered.count(go->id())) {
                delivered[go->id()] = 0;
                customers.push_back({c, c->m_status, now, go->id()});
            }
        }
        maxPresent = std::max(maxPresent, int(rig.gm->m_cusList.size()));
        std::vector<uint64_t> queue;
        for (const auto& c : rig.gm->m_waitForDoc) queue.push_back(c->gameObject().id());
        for (uint64_t c : previousQueue) {
            if (std::find(queue.begin(), queue.end(), c) == queue.end()) leftQueue.push_back(c);
        }
        for (uint64_t c : queue) {
            if (std::find(queued.begin(), queued.end(), c) == queued.end()) queued.push_back(c);
        }
        previousQueue = queue;
        for (auto& c : customers) {
            if (!c.ref) continue;
            delivered[c.id] = Units(*c.ref);
            if (c.ref->m_status != c.status) {
                if (c.ref->m_status == CustomerStatus::m_finish) ++sentOff;
                c.status = c.ref->m_status;
                c.since = now;
            }
            EXPECT_LE(now - c.since, Limit(c.status))
                << "a customer stuck in " << Name(c.status) << " at " << now;
            if (now - c.since > Limit(c.status)) return false;
        }
        for (auto& w : workers) {
            EXPECT_TRUE(w.ref);
            if (!w.ref) return false;
            if (w.ref->m_status != w.status) {
                w.status = w.ref->m_status;
                w.since = now;
            }
            // Once no more customers come, a worker may idle for good.
            if (w.status == WokerStatus::m_idle && rig.level->m_curMaxnum == 0) continue;
            EXPECT_LE(now - w.since, Limit(w.status))
                << "a worker stuck in " << Name(w.status) << " at " << now;
            if (now - w.since > Limit(w.status)) return false;
        }
        // What the wallet gained plus what the workers hold for unfinished orders is the income
        // of every crop collected so far.
        eng::BigInt pending(0);
        for (const auto& w : rig.gm->m_wokers) pending += w->moneyPending();
        EXPECT_EQ(rig.Money() - start + pending, income * eng::BigInt(Collected())) << "at " << now;
        return rig.Money() - start + pending == income * eng::BigInt(Collected());
    }
};

// Five game minutes of the fixture shop at full cap: one station kind (two stations), two pairs,
// three queue spots, two workers. Then no more customers come, and the shop serves everyone left.
TEST(ShopScenario, FiveMinutesAtFullCapServeEveryoneInOrderAndPayExactlyTheCropsCollected) {
    ShopRig rig(/*cap=*/5);
    rig.Stations();
    rig.Worker({4.0f, 0.0f, -1.0f});
    rig.Worker({3.0f, 0.0f, -1.0f});
    ASSERT_EQ(rig.gm->m_wokers.size(), 2u);
    const ItemID* station = rig.level->m_machineObjs[0].front().get();
    ASSERT_FLOAT_EQ(rig.level->GetInfo2(station, Info::m_time), float(kT));
    const eng::BigInt income = rig.level->GetInfo(station, Info::m_income);
    ASSERT_EQ(income, eng::BigInt(6));  // base 5 at grade 1, plus 1
    ShopWatch watch(rig, income);

    for (int f = 0; f < 5 * 60 * 120; ++f) ASSERT_TRUE(watch.Step());

    // Everyone present is in a live state, in the queue in arrival order; nobody was turned away.
    EXPECT_EQ(watch.maxPresent, 5) << "spawning fills the cap";
    EXPECT_GT(watch.sentOff, 30) << "the shop keeps serving";
    ASSERT_GE(watch.leftQueue.size(), 20u);
    for (size_t i = 0; i < watch.leftQueue.size(); ++i) {
        EXPECT_EQ(watch.leftQueue[i], watch.queued[i]) << "queue turn " << i;
    }

    // No more customers: everyone left is served and paid.
    rig.level->m_curMaxnum = 0;
    const size_t seen = watch.customers.size();
    for (int f = 0; f < int(3 * kService * 120) && !rig.gm->m_cusList.empty(); ++f)
        ASSERT_TRUE(watch.Step());
    for (int f = 0; f < 120; ++f) ASSERT_TRUE(watch.Step());
    EXPECT_TRUE(rig.gm->m_cusList.empty());
    EXPECT_EQ(watch.customers.size(), seen);
    for (const auto& c : watch.customers) {
        if (c.ref) {
            EXPECT_EQ(c.ref->m_status, CustomerStatus::m_finish);
        }
        if (c.ref) {
            EXPECT_TRUE(c.ref->CheckAllFinish());
        }
    }
    EXPECT_EQ(watch.sentOff, int(watch.customers.size()));
    EXPECT_EQ(rig.Money() - watch.start, income * eng::BigInt(watch.Collected()));
    for (const auto& w : rig.gm->m_wokers) {
        EXPECT_TRUE(w->moneyPending().IsZero());
        EXPECT_FALSE(w->m_pairpos);
        EXPECT_TRUE(w->m_takeObj->empty());
    }
    EXPECT_TRUE(eng::Log::Errors().empty())
        << (eng::Log::Errors().empty() ? "" : eng::Log::Errors().front());
}

}  // namespace

namespace {

// Leaving the level in the middle of everything: customers walking, queued and being served,
// workers collecting and handing over, a payment rising. Everything listed goes at once and
// nothing left behind (routines, delayed calls, tweens, signs) touches what is gone.
TEST(ShopScenario, ClearingTheLevelMidServiceLeavesNothingRunning) {
    for (const double at : {6.0, 9.5, 13.0, 21.7}) {
        SCOPED_TRACE(at);
        ShopRig rig(5);
        rig.Stations();
        rig.Worker({4.0f, 0.0f, -1.0f});
        rig.Worker({3.0f, 0.0f, -1.0f});
        rig.Seconds(at);
        ASSERT_FALSE(rig.gm->m_cusList.empty());
        std::vector<eng::Ref<eng::GameObject>> gone;
        for (const auto& c : rig.gm->m_cusList) gone.push_back(c);
        for (const auto& w : rig.gm->m_wokers) gone.push_back(&w->gameObject());
        rig.gm->ClearData();
        rig.ui->ClearData();
        EXPECT_TRUE(rig.gm->m_cusList.empty());
        EXPECT_TRUE(rig.gm->m_wokers.empty());
        EXPECT_TRUE(rig.gm->m_waitForDoc.empty());
        for (const auto& g : gone) EXPECT_FALSE(g);
        rig.level->m_curMaxnum = 0;
        rig.Seconds(3.0);
        EXPECT_TRUE(eng::Log::Errors().empty())
            << (eng::Log::Errors().empty() ? "" : eng::Log::Errors().front());
        for (const auto& o : rig.g.world.objects()) {
            if (o->alive()) {
                EXPECT_EQ(o->GetComponent<NeedTypeSgin>(), nullptr) << "a need sign was left";
            }
        }
    }
}

}  // namespace
