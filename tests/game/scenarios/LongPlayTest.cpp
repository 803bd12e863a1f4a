// Long play: the fully built level 0 runs for hours of game time (IDLEWARD_SOAK_HOURS, a tenth
// of an hour by default; scripts/soak runs twelve) with the shop's invariants checked every game
// second: no customer or worker stays in one state (other than a worker idling) longer than the
// longest wait play can make, every pair's customer and worker point back at the pair, no idle
// spot is held by two workers, the number of live scene objects stays bounded, and the money
// only grows (nothing is bought) and keeps growing. Peak memory is printed at one hour and at
// the end.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/wallet/SaveManager.h"
#include "tests/fixtures/BusyLevel.h"

namespace {

// Longer than any wait in this shop (a full queue served by three stations), far shorter than
// forever.
constexpr double kLongestWait = 300.0;
// Live objects beyond those of the built level: customers, their signs, crops and effects.
constexpr size_t kMoreObjects = 400;

double Hours() {
    const char* env = std::getenv("IDLEWARD_SOAK_HOURS");
    return env ? std::atof(env) : 0.1;
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// When each actor entered its current state.
template <class Actor, class Status>
struct Since {
    std::map<const Actor*, std::pair<Status, double>> entered;
    double Track(const Actor* a, Status s, double now) {
        auto it = entered.find(a);
        if (it == entered.end() || it->second.first != s) {
            entered[a] = {s, now};
            return 0.0;
        }
        return now - it->second.second;
    }
};

TEST(LongPlay, TheBusyShopKeepsItsInvariantsForHours) {
    BusyLevel shop;
    ASSERT_TRUE(shop.booted);
    const LevelData* level = LevelData::Find(shop.world);
    ASSERT_NE(level, nullptr);
    const double seconds = Hours() * 3600.0;
    const size_t objectsAtStart = shop.world.aliveCount();
    Since<Customer, CustomerStatus> customers;
    Since<WokerAI, WokerStatus> workers;
    eng::BigInt money = SaveManager::instance->MyMoney(), moneyAMinuteAgo = money;
    long rssAtOneHour = 0;
    int failures = 0;
    auto fail = [&](const std::string& what) {
        if (++failures <= 10) {
            ADD_FAILURE() << "at " << shop.world.clock().time() << " s: " << what;
        }
    };
    for (int second = 1; second <= int(seconds) && failures == 0; ++second) {
        shop.world.RunFrames(120);
        const double now = shop.world.clock().time();
        const Gamemanager& gm = shop.gm();
        for (const auto& ref : gm.m_cusList) {
            const eng::GameObject* go = ref.get();
            const Customer* c = go ? go->GetComponent<Customer>() : nullptr;
            if (!c) continue;
            if (customers.Track(c, c->m_status, now) > kLongestWait)
                fail("a customer stuck in state " + std::to_string(int(c->m_status)));
        }
        std::set<const Linepos*> held;
        for (const auto& ref : gm.m_wokers) {
            const WokerAI* w = ref.get();
            if (!w) continue;
            if (w->m_status != WokerStatus::m_idle &&
                workers.Track(w, w->m_status, now) > kLongestWait)
                fail("a worker stuck in state " + std::to_string(int(w->m_status)));
            if (w->m_status == WokerStatus::m_idle && w->m_idlePos) {
                if (!held.insert(w->m_idlePos.get()).second) fail("an idle spot held twice");
            }
        }
        for (const auto& ref : level->m_pairPos) {
            const PairPos* p = ref.get();
            if (!p) continue;
            if (p->m_curCus && p->m_curCus->m_pairpos.get() != p)
                fail("a pair's customer does not point back at the pair");
            if (p->m_curWoker && p->m_curWoker->m_pairpos.get() != p)
                fail("a pair's worker does not point back at the pair");
        }
        if (shop.world.aliveCount() > objectsAtStart + kMoreObjects)
            fail(std::to_string(shop.world.aliveCount()) + " live objects");
        const eng::BigInt m = SaveManager::instance->MyMoney();
        if (m < money) fail("the money went down with nothing bought");
        money = m;
        if (second % 60 == 0) {
            if (!(money > moneyAMinuteAgo)) fail("a minute without income");
            moneyAMinuteAgo = money;
        }
        if (second == 3600) rssAtOneHour = PeakRssKb();
    }
    std::printf("%.2f game hours: peak RSS %ld KB at one hour, %ld KB at the end; money %s\n",
                Hours(), rssAtOneHour, PeakRssKb(), SaveManager::NumDispose(money, 1).c_str());
    if (rssAtOneHour > 0) {
        EXPECT_LT(PeakRssKb(), rssAtOneHour + rssAtOneHour / 5 + 20 * 1024);
    }
}

}  // namespace
