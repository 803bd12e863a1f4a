// The shop watch of the long play finds what it is there to find: each case plays the shipped
// game with the auto-player until two doctors work and a patient is being served (the wallet
// topped up, which the watch counts), breaks one rule of the shop behind the game's back and
// expects the watch to name it; untouched, the same play is found faultless.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/Key.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/World.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/wallet/SaveManager.h"
#include "tests/driver/ShippedRun.h"
#include "tests/driver/WatchedRun.h"

namespace {

// The first pair with a customer standing at it, and a free one (either may be null).
PairPos* Pair(const LevelData& level, bool taken) {
    for (const auto& ref : level.m_pairPos) {
        PairPos* p = ref.get();
        // Empty refs are skipped. Comparing bool(m_curCus) with taken lets one loop serve both
        // searches, for an occupied pair and for a free one.
        if (p && bool(p->m_curCus) == taken) return p;
    }
    return nullptr;
}

// One way to break the shop. harm runs once, on a run that is already busy and still faultless,
// and the first fault reported after it must contain the words in found.
struct Case {
    const char* name;
    const char* found;  // words of the fault the watch must report
    std::function<void(WatchedRun&)> harm;
    ShopWatch::Limits limits;
};

// Sets just these two limits and leaves the others at their defaults, so a case can tighten one
// and put the other out of reach with 1e9.
ShopWatch::Limits Limits(double longestWait, double longestWithoutPay) {
    ShopWatch::Limits l;
    l.longestWait = longestWait;
    l.longestWithoutPay = longestWithoutPay;
    return l;
}

TEST(ShopWatch, NamesEveryBrokenRuleOfTheShopAndNothingInPlayLeftAlone) {
    const Case cases[] = {
        {"left alone", "", [](WatchedRun&) {}, ShopWatch::Limits{}},
        {"money slipped into the save between frames", "between frames",
         [](WatchedRun&) { SaveManager::instance->UpdateMoney(eng::BigInt(1234)); },
         ShopWatch::Limits{}},
        {"money paid by nobody during a frame", "the money went from",
         [](WatchedRun&) {
             // The payment is handed to Invoke with a delay of 0 instead of being made here, so
             // the money changes inside a frame. The case above changes it between two frames, and
             // the watch has a different message for each.
             SaveManager::instance->Invoke(
                 [] { SaveManager::instance->UpdateMoney(eng::BigInt(77)); }, 0.0f);
         },
         ShopWatch::Limits{}},
        {"every grade raised for nothing (the M key)", "machine_curgrade",
         [](WatchedRun& run) { run.driver().PressKey(eng::Key::M); }, ShopWatch::Limits{}},
        {"a patient that cannot walk", "customer",
         [](WatchedRun& run) {
             // No patient may be walking at this moment, so up to 600 advances of 0.1, about 60
             // seconds of play, wait for one. The 90 seconds in which the fault must show are
             // counted only after the harm returns.
             for (int tries = 0; tries < 600; ++tries) {
                 for (const auto& ref : Gamemanager::instance->m_cusList) {
                     eng::GameObject* go = ref.get();
                     const Customer* c = go ? go->GetComponent<Customer>() : nullptr;
                     if (!c || c->m_status != CustomerStatus::m_walkTo) continue;
                     // With speed 0 the patient never arrives, so its wait grows past the limit of
                     // 40 well within those 90 seconds.
                     go->GetComponent<eng::NavAgent>()->speed = 0.0f;
                     return;
                 }
                 run.driver().Advance(0.1);
             }
         },
         Limits(40.0, 1e9)},
        {"a pair told of a patient that stands at another", "does not point back",
         [](WatchedRun& run) {
             const LevelData& level = *LevelData::Find(run.world());
             // The free pair now names the patient of the taken one, while the patient itself is
             // left untouched. Neither lookup is null, because the warm-up ends only once both
             // kinds of pair exist together.
             Pair(level, false)->m_curCus = Pair(level, true)->m_curCus;
         },
         ShopWatch::Limits{}},
        {"two doctors on one idle spot", "held by two workers",
         [](WatchedRun& run) {
             auto& workers = Gamemanager::instance->m_wokers;
             Linepos* spot = nullptr;
             for (const auto& w : workers) {
                 if (w && !spot) spot = w->m_idlePos.get();
             }
             // When no doctor holds an idle spot right now, the level's first one is used. It is
             // marked as occupied before all doctors are put on it.
             if (!spot) spot = LevelData::Find(run.world())->m_doctorIdlePos[0].get();
             spot->m_haveman = true;
             for (const auto& w : workers) {
                 if (w) w->m_idlePos = spot;
             }
         },
         ShopWatch::Limits{}},
        {"objects piling up", "live objects",
         [](WatchedRun& run) {
             for (int i = 0; i < 2000; ++i) run.world().CreateObject("litter");
         },
         ShopWatch::Limits{}},
        {"doctors that stop working", "nothing paid in",
         [](WatchedRun&) {
             // The doctors stay in the list and are only disabled, so their number is unchanged
             // while the income stops. The limit of 30 without pay then runs out within the 90
             // seconds.
             for (const auto& w : Gamemanager::instance->m_wokers) {
                 if (w) w->enabled = false;
             }
         },
         Limits(1e9, 30.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        SimOptions options = ShippedRun::Options(7, 1.0 / 120.0);
        WatchedRun run(options, c.limits);
        ASSERT_TRUE(run.Boot());
        const eng::Clock& clock = run.world().clock();
        while (clock.time() < 600.0) {
            // Below 1000000 the wallet is filled through the watch and not through SaveManager, so
            // the watch can count the sum and does not take it for money from nowhere.
            if (SaveManager::instance->MyMoney() < eng::BigInt(1000000))
                run.watch.TopUp(eng::BigInt(1000000000));
            run.autoplayer().Step();
            const LevelData* level = LevelData::Find(run.world());
            if (level && Gamemanager::instance->m_wokers.size() >= 2 && Pair(*level, true) &&
                Pair(*level, false))
                break;
        }
        ASSERT_LT(clock.time(), 600.0) << "two doctors and a patient at a pair never came";
        // A fault before the harm would make the case meaningless. The streamed front() is
        // evaluated only when the check fails, so the list is not empty then.
        ASSERT_EQ(run.watch.faultCount(), 0) << run.watch.faults().front();
        c.harm(run);
        const double until = clock.time() + 90.0;
        while (clock.time() < until && run.watch.faultCount() == 0) run.driver().Advance(0.5);
        eng::Log::SetEcho(true);
        if (std::string(c.found).empty()) {
            EXPECT_EQ(run.watch.faultCount(), 0) << run.watch.faults().front();
            // A run without faults proves little unless the watch was looking: more than 90 second
            // checks and a topped-up sum above zero show that it was.
            EXPECT_GT(run.watch.secondChecks(), 90);
            EXPECT_GT(run.watch.toppedUp(), eng::BigInt(0));
            continue;
        }
        ASSERT_GT(run.watch.faultCount(), 0);
        EXPECT_NE(run.watch.faults().front().find(c.found), std::string::npos)
            << run.watch.faults().front();
    }
}

}  // namespace
