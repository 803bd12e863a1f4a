/*
 * Works out a level's history purely by looking at the game after each frame. Observe compares the
 * wallet with its last value, starts a new LevelRun through Enter when the level id changes, and
 * passes the current run, the last in levels_, to CountPeople.
 */
#include "driver/RunRecorder.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/wallet/SaveManager.h"

void RunRecorder::Enter(int level, const eng::BigInt& money) {
    if (!levels_.empty() && !levels_.back().complete()) levels_.back().leftAt = time_;
    LevelRun run;
    run.level = level;
    run.enteredAt = time_;
    run.startMoney = money;
    run.samples.push_back({time_, money, 0});
    levels_.push_back(std::move(run));
    // Customers of the level just left must not count as served in the new one.
    watched_.clear();
    nextSample_ = time_ + sampleEvery;
}

void RunRecorder::CountPeople(LevelRun& run) {
    const Gamemanager* gm = Gamemanager::instance.get();
    if (!gm) return;
    // A customer leaves the game manager's list in the frame its order completes, so every
    // customer listed is watched until it is seen finished (served) or gone.
    for (const auto& ref : gm->m_cusList) {
        const eng::GameObject* o = ref.get();
        Customer* c = o ? o->GetComponent<Customer>() : nullptr;
        // Listed customers come up again each frame; adding one twice would count it twice.
        if (c && std::find(watched_.begin(), watched_.end(), c) == watched_.end()) {
            watched_.emplace_back(c);
        }
    }
    for (auto it = watched_.begin(); it != watched_.end();) {
        Customer* c = it->get();
        // A finished customer is counted and dropped in the same pass; one that vanished is
        // dropped uncounted.
        if (c && c->m_status == CustomerStatus::m_finish) ++run.served;
        if (!c || c->m_status == CustomerStatus::m_finish) {
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& ref : gm->m_wokers) {
        if (!ref) continue;
        // Counts one per worker per frame: 2 workers over 100 frames make 200.
        ++run.workerFrames;
        if (ref->m_status == WokerStatus::m_idle) ++run.idleWorkerFrames;
    }
}

void RunRecorder::Observe(eng::World& world) {
    const double dt = world.clock().deltaTime();
    time_ = world.clock().time();
    const LevelData* level = LevelData::Find(world);
    const SaveManager* wallet = SaveManager::instance.get();
    if (!level || !wallet) return;
    const eng::BigInt money = wallet->MyMoney();
    if (levels_.empty() || levels_.back().level != level->关卡id) {
        Enter(level->关卡id, money);
        lastMoney_ = money;
        settling_ = 3;
        return;
    }
    LevelRun& run = levels_.back();
    // While settling, wallet changes move the starting balance instead of counting as income or
    // purchases.
    if (settling_ > 0) {
        --settling_;
        run.startMoney = money;
        run.samples.front().money = money;
        lastMoney_ = money;
        return;
    }
    // Only the frame's net change is visible: earning 50 while paying 200 is recorded as a
    // purchase of 150.
    const eng::BigInt change = money - lastMoney_;
    if (change.Sign() > 0) run.earned += change;
    if (change.Sign() < 0) run.purchases.push_back({time_, action_, -change});
    lastMoney_ = money;
    if (waiting_) {
        run.waitingForMoney += dt;
        run.waitStretch += dt;
        run.longestWait = std::max(run.longestWait, run.waitStretch);
    } else {
        run.waitStretch = 0.0;
    }
    CountPeople(run);
    if (time_ >= nextSample_) {
        run.samples.push_back({time_, money, run.earned});
        // Stepping from the planned time, not the current one, keeps late frames from shifting
        // later samples.
        nextSample_ += sampleEvery;
    }
}
