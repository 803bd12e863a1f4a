/*
 * Audits a running shop around each frame. BeforeFrame records the balance, the prices on offer
 * and the income workers hold; AfterFrame compares them with the new state and works out what the
 * balance should be. The two must be called as a pair, with TopUp used only between pairs, because
 * the balance left by one frame is the base the next must start from. When a new game second
 * begins, AfterFrame also runs the checks on actors, idle spots, pairs and object counts. Findings
 * go into the fault list and into the figures of the current level, which Report prints.
 */
#include "tests/driver/ShopWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/nav/NavAgent.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/OneTask.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"

namespace {

// Faults kept word for word; the rest are only counted.
constexpr size_t kFaultsKept = 20;

// With no wallet in the scene the balance counts as zero.
eng::BigInt WalletMoney() {
    const SaveManager* wallet = SaveManager::instance.get();
    return wallet ? wallet->MyMoney() : eng::BigInt(0);
}

// Zero stands for "no level", matching the starting values of levelBefore_, levelSeen_ and
// Offer::level.
uint64_t LevelId(const LevelData* level) {
    return level ? level->gameObject().id() : 0;
}

std::string Text(const eng::BigInt& n) {
    return n.ToString();
}

std::string Where(const glm::vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

std::string NavState(const eng::GameObject& actor) {
    const eng::NavAgent* nav = actor.GetComponent<eng::NavAgent>();
    if (!nav) return ", no agent";
    char text[160];
    // The temporary string from Where lives until the whole call ends, so its c_str() stays valid
    // while snprintf reads it.
    std::snprintf(text, sizeof text, ", agent %s%s%s, destination %s, %.2f m to go, speed %.2f",
                  nav->enabled ? "on" : "off", nav->isStopped ? " stopped" : "",
                  nav->isOnNavMesh() ? "" : " off the mesh", Where(nav->destination()).c_str(),
                  nav->remainingDistance(), glm::length(nav->velocity()));
    return text;
}

}  // namespace

ShopWatch::ShopWatch(eng::World& world, Limits limits) : world_(world), limits_(limits) {}

// The count rises before the cap is tested: after 25 faults faultCount_ is 25 while faults_ holds
// the first 20.
void ShopWatch::Fault(const std::string& what) {
    ++faultCount_;
    if (faults_.size() >= kFaultsKept) return;
    char at[32];
    std::snprintf(at, sizeof at, "at %.2f s: ", world_.clock().time());
    faults_.push_back(at + what);
}

eng::BigInt ShopWatch::Money() {
    // The balance is read as the wallet reads it, but parsed only when its text has changed.
    std::string text = world_.Get<eng::KeyValueStore>().GetString(SaveKeys::kMoney);
    if (text != moneyText_ || !SaveManager::instance) {
        moneyText_ = std::move(text);
        moneyValue_ = WalletMoney();
    }
    return moneyValue_;
}

// Writes the sum straight to the store, so the next Money call sees a changed text and reads the
// wallet again. Called between BeforeFrame and AfterFrame, the amount would show up as money that
// no payment explains.
void ShopWatch::TopUp(const eng::BigInt& amount) {
    eng::KeyValueStore& store = world_.Get<eng::KeyValueStore>();
    store.SetString(SaveKeys::kMoney, (Money() + amount).ToString());
    toppedUp_ += amount;
    toppedUpSinceFrame_ += amount;
}

// A cheap fingerprint of what is for sale. Each comparison adds 0 or 1, so an area counts while it
// exists and is not bought, and a kind counts once its list has a first station.
ShopWatch::Offer ShopWatch::OfferOf(const LevelData& level) {
    Offer o;
    o.level = LevelId(&level);
    for (const auto& ref : level.m_unlockFisrt) o.areas += ref && !ref->bought();
    for (const auto& list : level.m_machineObjs) o.kinds += !list.empty() && list.front();
    if (const UIManager* ui = UIManager::instance.get()) o.tasks = ui->m_tasks.size();
    return o;
}

// Equal counts are not enough: a grade going from 1 to 2 leaves the offer as it was, and only the
// stored value under its key shows that the price is out of date.
bool ShopWatch::PricesHold(const LevelData& level) const {
    if (!(OfferOf(level) == offer_)) return false;
    const eng::KeyValueStore& store = world_.Get<eng::KeyValueStore>();
    return std::all_of(priced_.begin(), priced_.end(),
                       [&](const Priced& p) { return store.GetInt(p.key) == p.before; });
}

void ShopWatch::PriceThePurchases(const LevelData& level) {
    // Prices change only with what is bought or built, so they are asked again only then.
    if (PricesHold(level)) return;
    const eng::KeyValueStore& store = world_.Get<eng::KeyValueStore>();
    const int L = level.关卡id;
    // The offer holds the level's object id, so a newly loaded level always fails PricesHold and
    // gets its own initKey_ here together with its prices.
    offer_ = OfferOf(level);
    initKey_ = SaveKeys::Key(SaveKeys::kLevelInitMoney, L);
    priced_.clear();
    for (const auto& ref : level.m_unlockFisrt) {
        const UnlockFirst* area = ref.get();
        if (!area || area->bought()) continue;
        const std::string key = SaveKeys::Key(SaveKeys::kFirstLock, L, area->m_itemTypeId);
        priced_.push_back({key, store.GetInt(key), level.GetUnlockPrice(area->m_wokerType)});
    }
    // Lists whose stations share a type id also share one grade key. Without this set a single
    // upgrade would be priced twice and Purchases would subtract it twice.
    std::set<std::string> graded;
    for (const auto& list : level.m_machineObjs) {
        const ItemID* station = list.empty() ? nullptr : list.front().get();
        // A station at its top grade has no further upgrade to price.
        if (!station || level.CheckIfMax(station)) continue;
        const std::string key = SaveKeys::Key(SaveKeys::kMachineCurGrade, L, station->m_itemTypeId);
        if (!graded.insert(key).second) continue;
        priced_.push_back({key, store.GetInt(key), level.GetInfo(station, Info::m_upgradeNeedNum)});
    }
    if (const UIManager* ui = UIManager::instance.get()) {
        for (const auto& ref : ui->m_tasks) {
            const OneTask* row = ref.get();
            if (!row) continue;
            const std::string key = SaveKeys::Key(SaveKeys::kTask, L, row->m_taskid);
            priced_.push_back({key, store.GetInt(key), row->m_needmoneynum});
        }
    }
}

void ShopWatch::BeforeFrame() {
    const LevelData* level = LevelData::Find(world_);
    moneyBefore_ = Money();
    // Without a top-up the sum is skipped and the balances are compared directly. With one, 20
    // after the last frame and 5 topped up must give 25 now.
    const bool moved = toppedUpSinceFrame_.Sign() == 0
                           ? moneyBefore_ != moneyAfter_
                           : moneyBefore_ != moneyAfter_ + toppedUpSinceFrame_;
    // Before the first completed frame there is no earlier balance to compare with.
    if (haveAfter_ && moved) {
        Fault("the money changed between frames from " + Text(moneyAfter_) + " to " +
              Text(moneyBefore_) + " with " + Text(toppedUpSinceFrame_) + " topped up");
    }
    // Cleared whether or not the balance matched, so one top-up explains only one gap between
    // frames.
    if (toppedUpSinceFrame_.Sign() != 0) toppedUpSinceFrame_ = eng::BigInt(0);
    levelBefore_ = LevelId(level);
    initMarkedBefore_ = false;
    pending_.clear();
    if (level) {
        PriceThePurchases(*level);
        // Must follow PriceThePurchases, which may have just set initKey_ to this level's key.
        initMarkedBefore_ = world_.Get<eng::KeyValueStore>().HasKey(initKey_);
    } else {
        // Dropping the prices keeps Purchases from charging for a level that is gone, and the
        // empty offer makes the next level be priced afresh.
        priced_.clear();
        offer_ = Offer{};
    }
    if (const Gamemanager* gm = Gamemanager::instance.get()) {
        for (const auto& ref : gm->m_wokers) {
            const WokerAI* w = ref.get();
            // The amount is copied now because the worker's own figure will be back at zero once
            // the income is handed in.
            if (w && w->moneyPending().Sign() > 0) pending_.push_back({ref, w->moneyPending()});
        }
    }
    haveBefore_ = true;
}

// Income counts as paid only when the worker still exists and now holds exactly zero. One that
// held 12 and now holds 5 adds nothing, and neither does a worker removed during the frame.
eng::BigInt ShopWatch::Payments() const {
    eng::BigInt paid(0);
    for (const Pending& p : pending_) {
        const WokerAI* w = p.worker.get();
        if (w && w->moneyPending().Sign() == 0) paid += p.income;
    }
    return paid;
}

// Compares each priced key with its value before the frame and charges the recorded price for
// every step it rose.
eng::BigInt ShopWatch::Purchases() {
    const eng::KeyValueStore& store = world_.Get<eng::KeyValueStore>();
    eng::BigInt spent(0);
    for (const Priced& p : priced_) {
        const int now = store.GetInt(p.key);
        if (now == p.before) continue;
        // An area or a task is bought once; a grade rises by one per purchase.
        if (now != p.before + 1) {
            // The jump is reported but still charged in full: a grade going from 1 to 3 at a price
            // of 50 counts as 100 spent.
            Fault(p.key + " went from " + std::to_string(p.before) + " to " + std::to_string(now) +
                  " in one frame");
        }
        spent += p.price * eng::BigInt(now - p.before);
    }
    return spent;
}

// Tells whether the balance was set to the level's starting money in this frame. For the level
// that was already there, its key must have appeared during the frame.
bool ShopWatch::LevelStarted(const LevelData* level) const {
    if (!level) return false;
    if (LevelId(level) != levelBefore_) {
        // A level loaded during the frame.
        return world_.Get<eng::KeyValueStore>().HasKey(
            SaveKeys::Key(SaveKeys::kLevelInitMoney, level->关卡id));
    }
    return !initMarkedBefore_ && world_.Get<eng::KeyValueStore>().HasKey(initKey_);
}

void ShopWatch::AfterFrame() {
    // Without a BeforeFrame there is nothing to compare. Clearing the flag next makes each
    // snapshot serve one check only.
    if (!haveBefore_) return;
    haveBefore_ = false;
    const LevelData* level = LevelData::Find(world_);
    const eng::BigInt money = Money();
    const eng::BigInt paid = Payments();
    const eng::BigInt spent = Purchases();
    eng::BigInt from = moneyBefore_;
    if (LevelStarted(level)) {
        const Gamemanager* gm = Gamemanager::instance.get();
        const int L = level->关卡id;
        // Tested before the starting money is indexed. If it is unknown, the sum goes on from the
        // balance before the frame.
        if (!gm || L < 0 || size_t(L) >= gm->初始金额.size()) {
            Fault("level " + std::to_string(L) + " started with no starting money known");
        } else {
            // The starting money replaces the old balance instead of adding to it; payments and
            // purchases of the same frame still count on top.
            from = eng::BigInt(gm->初始金额[size_t(L)]);
        }
    }
    // On a quiet frame one comparison is enough. Otherwise 20 before, 5 paid in and 10 spent must
    // leave 15.
    const bool still = paid.Sign() == 0 && spent.Sign() == 0 && from == moneyBefore_;
    if (still ? money != from : money != from + paid - spent) {
        Fault("the money went from " + Text(moneyBefore_) + " to " + Text(money) + ": " +
              Text(paid) + " paid in and " + Text(spent) + " spent would make " +
              Text(from + paid - spent));
    }
    ++frameChecks_;
    // The real balance is kept even after a mismatch, so one wrong frame is reported once and does
    // not make every later frame fail.
    moneyAfter_ = money;
    haveAfter_ = true;
    // Entering comes before the counting below, so payments seen in the frame that brings a new
    // level go to that level's figures.
    if (level && LevelId(level) != levelSeen_) EnterLevel(*level);
    if (!levels_.empty()) {
        LevelStats& stats = levels_.back();
        if (paid.Sign() > 0) {
            ++stats.payments;
            lastPaidAt_ = world_.clock().time();
        }
        for (const Priced& p : priced_) {
            // Adds the rise of each key, so a grade that went up by one counts as one purchase.
            stats.purchases += world_.Get<eng::KeyValueStore>().GetInt(p.key) - p.before;
        }
    }
    const double now = world_.clock().time();
    const long long second = static_cast<long long>(std::floor(now));
    // At most one check runs per frame, even if the frame spans several seconds. As lastSecond_
    // starts at 0, the first check comes when the clock reaches 1.
    if (second > lastSecond_) {
        lastSecond_ = second;
        CheckSecond(now);
    }
}

void ShopWatch::EnterLevel(const LevelData& level) {
    levelSeen_ = LevelId(&level);
    LevelStats stats;
    stats.level = level.关卡id;
    stats.enteredAt = world_.clock().time();
    stats.objectsAtEntry = world_.aliveCount();
    // Tasks count as unlocks too. The clamp keeps a negative task number from wrapping to a huge
    // size.
    const size_t unlocks = level.m_allLocks.size() + level.m_unlockFisrt.size() +
                           size_t(std::max(0, level.m_taskData.m_tasknum));
    // With the default limits, 200 objects at entry and 10 unlocks give 200 + 10 * 40 + 400 =
    // 1000.
    stats.objectBound =
        stats.objectsAtEntry + unlocks * limits_.objectsPerUnlock + limits_.moreObjects;
    levels_.push_back(stats);
    // The unpaid time starts at entry, so a stretch on the previous level is not held against this
    // one.
    lastPaidAt_ = stats.enteredAt;
    // The actors of the level left behind are gone.
    customers_.clear();
    workers_.clear();
}

void ShopWatch::CheckSecond(double now) {
    const LevelData* level = LevelData::Find(world_);
    // Skips a level that EnterLevel has not recorded, since the figures at the back of levels_
    // would belong to another one.
    if (!level || levels_.empty() || LevelId(level) != levelSeen_) return;
    ++secondChecks_;
    LevelStats& stats = levels_.back();
    CheckActors(now, stats);
    CheckSpots();
    CheckPairs(*level);
    CheckObjects(*level, stats);
    const double unpaid = now - lastPaidAt_;
    // Taken before the reset below, so the figure runs from the last payment or the last report,
    // whichever is later.
    stats.longestWithoutPay = std::max(stats.longestWithoutPay, unpaid);
    if (unpaid > limits_.longestWithoutPay) {
        Fault("nothing paid in for " + std::to_string(int(unpaid)) + " s");
        lastPaidAt_ = now;  // one report per stretch
    }
}

double ShopWatch::Track(std::map<uint64_t, Since>& since, const eng::GameObject& actor, int state,
                        double now, const std::string& who, const glm::vec3& target) {
    // An actor seen for the first time gets an entry with state -1, so any real state differs from
    // it and starts the clock now.
    Since& s = since[actor.id()];
    // A change of state also clears the reported mark, so the same actor can be reported again for
    // a later wait. States are sampled once a second: one left and entered again between two
    // checks looks unbroken.
    if (s.state != state) s = {state, now, false};
    const double in = now - s.at;
    if (in > limits_.longestWait && !s.reported) {
        s.reported = true;
        Fault(who + " " + std::to_string(actor.id()) + " has been in state " +
              std::to_string(state) + " for " + std::to_string(int(in)) + " s, at " +
              Where(actor.transform.position()) + " going to " + Where(target) + NavState(actor));
    }
    return in;
}

void ShopWatch::CheckActors(double now, LevelStats& stats) {
    const Gamemanager* gm = Gamemanager::instance.get();
    if (!gm) return;
    std::set<uint64_t> seen;
    for (const auto& ref : gm->m_cusList) {
        const eng::GameObject* go = ref.get();
        const Customer* c = go ? go->GetComponent<Customer>() : nullptr;
        if (!c) continue;
        const int state = int(c->m_status);
        const double in = Track(customers_, *go, state, now, "customer", c->tarpos());
        // A state outside the table is still timed by Track but has no slot to be recorded in.
        if (state >= 0 && size_t(state) < stats.customerLongest.size())
            stats.customerLongest[size_t(state)] =
                std::max(stats.customerLongest[size_t(state)], in);
        seen.insert(go->id());
    }
    // Customers no longer on the list are forgotten, which keeps the map from growing with
    // everyone who ever visited.
    std::erase_if(customers_, [&](const auto& e) { return !seen.count(e.first); });
    seen.clear();
    for (const auto& ref : gm->m_wokers) {
        const WokerAI* w = ref.get();
        if (!w) continue;
        const int state = int(w->m_status);
        const uint64_t id = w->gameObject().id();
        seen.insert(id);
        // Idling has no limit. Erasing the entry makes the next busy state start its time from
        // zero.
        if (w->m_status == WokerStatus::m_idle) {
            workers_.erase(id);
            continue;
        }
        const double in = Track(workers_, w->gameObject(), state, now, "worker", w->tarpos());
        // A negative state turns into a huge size_t and fails this test too, so no separate check
        // for it is needed.
        if (size_t(state) < stats.workerLongest.size())
            stats.workerLongest[size_t(state)] = std::max(stats.workerLongest[size_t(state)], in);
    }
    std::erase_if(workers_, [&](const auto& e) { return !seen.count(e.first); });
}

void ShopWatch::CheckSpots() {
    const Gamemanager* gm = Gamemanager::instance.get();
    if (!gm) return;
    // Spots are told apart by address, so two spots with the same index number are not confused.
    std::set<const Linepos*> held;
    for (const auto& ref : gm->m_wokers) {
        const WokerAI* w = ref.get();
        const Linepos* spot = w ? w->m_idlePos.get() : nullptr;
        if (!spot) continue;
        // insert gives false when an earlier worker in this pass already holds the spot. The taken
        // mark is tested separately below, so one spot can raise both faults.
        if (!held.insert(spot).second)
            Fault("idle spot " + std::to_string(spot->m_lineindex) + " is held by two workers");
        if (!spot->m_haveman)
            Fault("idle spot " + std::to_string(spot->m_lineindex) +
                  " is held by a worker and marked free");
    }
}

// Follows the links from the pair outwards. Either side may be empty, and an empty side is not a
// fault.
void ShopWatch::CheckPairs(const LevelData& level) {
    for (size_t i = 0; i < level.m_pairPos.size(); ++i) {
        const PairPos* p = level.m_pairPos[i].get();
        if (!p) continue;
        const Customer* c = p->m_curCus.get();
        const WokerAI* w = p->m_curWoker.get();
        if (c && c->m_pairpos.get() != p)
            Fault("pair " + std::to_string(i) + "'s customer does not point back at it");
        if (w && w->m_pairpos.get() != p)
            Fault("pair " + std::to_string(i) + "'s worker does not point back at it");
    }
}

void ShopWatch::CheckObjects(const LevelData& level, LevelStats& stats) {
    const size_t alive = world_.aliveCount();
    stats.mostObjects = std::max(stats.mostObjects, alive);
    // completeAt stays at -1 until the level is complete and is then set once, so the object count
    // of that moment is not overwritten later.
    if (stats.completeAt < 0.0 && level.CheckIfAllMax()) {
        // An empty reference counts as open; only an existing box that is still closed holds
        // completion back.
        const bool boxesOpen =
            std::none_of(level.m_allLocks.begin(), level.m_allLocks.end(),
                         [](const eng::Ref<UnlockBox>& b) { return b && !b->opened(); });
        if (boxesOpen) {
            stats.completeAt = world_.clock().time();
            stats.objectsWhenComplete = alive;
            // Completion can only tighten the bound: with 900 alive and 400 more allowed, a bound
            // of 1400 drops to 1300, while one of 1000 stays.
            stats.objectBound = std::min(stats.objectBound, alive + limits_.moreObjects);
        }
    }
    if (alive > stats.objectBound) {
        Fault(std::to_string(alive) + " live objects on level " + std::to_string(stats.level) +
              ", above its bound of " + std::to_string(stats.objectBound));
        stats.objectBound = alive;  // one report per new height
    }
}

// Reduces each level's tables to the longest wait and the state it happened in. A level never
// completed shows -1 s as its completion time, and one with no waits shows 0 s in state 0.
std::string ShopWatch::Report() const {
    std::string out;
    char line[512];
    for (const LevelStats& s : levels_) {
        double customer = 0.0, worker = 0.0;
        int cs = 0, ws = 0;
        for (size_t i = 0; i < s.customerLongest.size(); ++i) {
            // The comma joins both assignments under the one condition. The strict comparison
            // keeps the lowest state when two waits are equal.
            if (s.customerLongest[i] > customer) customer = s.customerLongest[i], cs = int(i);
        }
        for (size_t i = 0; i < s.workerLongest.size(); ++i) {
            if (s.workerLongest[i] > worker) worker = s.workerLongest[i], ws = int(i);
        }
        std::snprintf(line, sizeof line,
                      "level %d: entered at %.0f s, complete at %.0f s; objects %zu at entry, %zu "
                      "when complete, at most %zu (bound %zu); %lld payments, %lld purchases, "
                      "at most %.0f s unpaid; longest in one state: customer %.0f s (state %d), "
                      "worker %.0f s (state %d)\n",
                      s.level, s.enteredAt, s.completeAt, s.objectsAtEntry, s.objectsWhenComplete,
                      s.mostObjects, s.objectBound, s.payments, s.purchases, s.longestWithoutPay,
                      customer, cs, worker, ws);
        out += line;
    }
    return out;
}
