/*
 * Works out expected crops and money by an event-driven simulation. ShopOf copies what the
 * simulation needs from the live level into a plain Shop, and Run plays one Model over that copy
 * and pays for its crops. Estimate averages many runs, while CropsPerSecond drives the Model
 * itself to read a steady pace. Inside the Model each handler changes the shared tables of
 * customers, workers, stations and pairs at the time now_ and schedules what follows through At.
 * Nothing polls: whoever has to wait is marked by a flag, and a later event picks them up.
 */
#include "game/flow/AwayEarnings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <random>

#include "engine/nav/NavAgent.h"
#include "engine/scene/World.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/core/Info.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/core/Standpos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/stations/ItemID.h"
#include "game/stations/ObjPiece.h"

namespace {

// Infinity works both as a ripening time that no clock reaches and as a walk that never ends: an
// event put at that time stays in the queue, because RunTo stops at a finite time.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kTakeOrder = 1.1;       // a worker taking an order, or the next kind of it
constexpr double kDispatchDelay = 0.03;  // half the matching pass's period, on average
constexpr float kAccelerate = 8.0f;      // a walker's acceleration, metres per second squared
constexpr float kWorkerArrive = 0.4f, kCustomerArrive = 0.3f;
constexpr double kFirstSpawn = 0.4;

glm::vec3 Flat(const glm::vec3& p) {
    return {p.x, 0.0f, p.z};
}

// Height is ignored, and the walk ends `arrive` metres short of the target. The last term is the
// time lost in speeding up from a standstill, v / 2a. A worker going 10.4 m at 2 m/s needs 10 / 2
// + 2 / 16 = 5.125 s.
double WalkSeconds(const glm::vec3& from, const glm::vec3& to, float speed, float arrive) {
    if (speed <= 0.0f) return kNever;
    const float d = glm::distance(Flat(from), Flat(to));
    if (d < arrive) return 0.0;
    return double(d - arrive) / speed + double(speed) / (2.0f * kAccelerate);
}

// One run of the model.
class Model {
public:
    // The shop is kept by reference, so it must outlive the model. The same shop and seed give the
    // same run again.
    Model(const AwayEarnings::Shop& shop, uint64_t seed) : s_(shop), rng_(seed) {
        crops_.assign(kStationKindCount, 0.0);
        for (const auto& st : s_.stations) {
            Station m;
            // A new piece starts with four fifths of its clock run.
            m.ripeAt.assign(size_t(std::max(1, st.pieces)),
                            0.2 * st.growSeconds + double(st.showDelay));
            stations_.push_back(m);
            // A kind outside the range is left out of the count, so it never becomes a candidate
            // and no customer orders it.
            if (st.kind >= 0 && st.kind < kStationKindCount) ++stationsOfKind_[size_t(st.kind)];
        }
        pairCus_.assign(s_.pairCustomerSpots.size(), -1);
        pairWorker_.assign(s_.pairCustomerSpots.size(), -1);
        queueTaken_.assign(s_.queueSpots.size(), false);
        idleTaken_.assign(s_.idleSpots.size(), false);
        for (size_t i = 0; i < s_.workers.size(); ++i) {
            Worker w;
            w.from = w.to = s_.workers[i];
            w.speed = i < s_.workerSpeeds.size() ? s_.workerSpeeds[i] : s_.customerSpeed;
            // A worker stands on the idle spot nearest to it.
            for (size_t k = 0; k < s_.idleSpots.size(); ++k) {
                if (!idleTaken_[k] && glm::distance(Flat(s_.idleSpots[k]), Flat(w.from)) < 0.5f) {
                    idleTaken_[k] = true;
                    w.idle = int(k);
                    break;
                }
            }
            workers_.push_back(w);
        }
        for (int k = 0; k < kStationKindCount; ++k) {
            if (stationsOfKind_[size_t(k)] > 0) candidates_.push_back(k);
        }
    }

    // Plays the shop on up to `t` seconds from its start.
    void RunTo(double t) {
        // The first spawn is set up once, so a second call with a later time carries on the same
        // run; Run and CropsPerSecond rely on this to read the crops halfway. Without a candidate
        // kind Spawn would draw from an empty range, and without a worker nobody would be served,
        // so in both cases no customer comes at all.
        if (!started_) {
            started_ = true;
            spawnPending_ = true;
            if (!candidates_.empty() && !workers_.empty()) At(kFirstSpawn, [this] { Spawn(); });
        }
        while (!events_.empty() && events_.top().t <= t) {
            // The event is copied out and popped before it runs, because its function may push new
            // events and reorder the queue.
            Event e = events_.top();
            events_.pop();
            now_ = e.t;
            e.fn();
        }
        now_ = std::max(now_, t);
    }
    const std::vector<double>& crops() const { return crops_; }
    double served() const { return served_; }

private:
    // Whether a crop is ripe is not stored: a piece is ripe once its time in ripeAt is no later
    // than now_. A station serves one worker at a time, whose index is claimedBy, with -1 for a
    // free station.
    struct Station {
        std::vector<double> ripeAt;  // when each piece's crop is there (kNever: not growing)
        int claimedBy = -1;
    };
    // `current` indexes the kind being fetched and `got` counts its units so far, while `crops`
    // and `cropsByKind` run over the whole order. Entries are never removed from customers_, so a
    // customer's index stays good for the whole run.
    struct Customer {
        std::vector<std::pair<int, int>> order;  // kind number, units
        size_t current = 0;
        int got = 0;
        int crops = 0;
        std::vector<int> cropsByKind;
        int pair = -1, queue = -1;
        bool atPair = false;
    };
    // The two flags exclude each other: wantsStation means no station is claimed, waitsForCrop
    // means one is claimed and stays claimed. No collecting event is pending while waitsForCrop is
    // set, so whoever clears it must schedule the next step.
    struct Worker {
        glm::vec3 from{0.0f}, to{0.0f};  // the last walk, started at `leftAt`
        double leftAt = 0.0;
        float speed = 2.0f;
        int pair = -1, customer = -1, station = -1, idle = -1;
        bool wantsStation = false;  // taking the order is done, no station had a crop
        bool waitsForCrop = false;  // at its station, which had none
    };
    struct Event {
        double t;
        uint64_t order;
        std::function<void()> fn;
        // The comparison is reversed because priority_queue hands out its largest element: of
        // events at 2 s and 5 s, the one at 2 s counts as larger. Equal times run in the order
        // they were scheduled, which keeps a run repeatable.
        bool operator<(const Event& o) const { return t != o.t ? t > o.t : order > o.order; }
    };

    // Handlers capture indices rather than references, since customers_ may move its elements when
    // it grows.
    void At(double t, std::function<void()> fn) { events_.push({t, seq_++, std::move(fn)}); }

    // Needs low < high; the distribution includes both its ends, hence the high - 1.
    int Draw(int low, int high) {  // [low, high)
        return std::uniform_int_distribution<int>(low, high - 1)(rng_);
    }

    // Places a worker along its last walk by the time gone since leftAt, at full speed without the
    // start-up time. On a 10 m walk at 2 m/s it is 4 m along after 2 s, and it stays at the end
    // once the time is up.
    glm::vec3 WhereIs(const Worker& w) const {
        const float d = glm::distance(Flat(w.from), Flat(w.to));
        if (d <= 0.0f) return w.to;
        const float t = std::clamp(float(now_ - w.leftAt) * w.speed / d, 0.0f, 1.0f);
        return w.from + (w.to - w.from) * t;
    }
    double WalkWorker(int wi, const glm::vec3& to) {
        Worker& w = workers_[size_t(wi)];
        // The position must be read before the walk's fields are overwritten, so that a worker
        // sent off in mid-walk starts from where it is and not from its old target.
        const glm::vec3 from = WhereIs(w);
        w.from = from;
        w.to = to;
        w.leftAt = now_;
        return WalkSeconds(from, to, w.speed, kWorkerArrive);
    }

    // Customers.
    void Spawn() {
        spawnPending_ = false;
        // At the cap the chain of spawns stops here without a new event; Leave starts it again
        // when a customer goes.
        if (present_ >= s_.customerCap) {
            canCreate_ = false;
            return;
        }
        Customer c;
        const int n = int(candidates_.size());
        // Counts above three fall to three: with five kinds, draws of 3, 4 and 5 all give three,
        // so three kinds come up in 3 of 5 orders. The count never exceeds n, so the loop below
        // can always find enough different kinds.
        const int count = std::min(Draw(1, n + 1), 3);
        std::vector<int> picks;
        while (int(picks.size()) < count) {
            const int p = Draw(0, n);
            if (std::find(picks.begin(), picks.end(), p) == picks.end()) picks.push_back(p);
        }
        for (int p : picks) {
            const int kind = candidates_[size_t(p)];
            const int stations = stationsOfKind_[size_t(kind)];
            // The bound is exclusive: one station of the kind gives 1 or 2 units, two give 1 to 3,
            // three give 1 to 4, and any other number gives 1 or 2 again.
            const int most = stations == 2 ? 4 : stations == 3 ? 5 : 3;
            c.order.emplace_back(kind, Draw(1, most));
        }
        c.cropsByKind.assign(kStationKindCount, 0);
        std::uniform_real_distribution<float> offset(-2.0f, 2.0f);
        const glm::vec3 from = s_.entrance + glm::vec3(offset(rng_), 0.0f, offset(rng_));
        const int ci = int(customers_.size());
        // A free pair means nobody is queued, because Leave hands a freed pair straight to the
        // front of the queue; a new customer therefore cannot overtake one. With neither a pair
        // nor a queue spot free the customer is dropped uncounted, and the next spawn is still
        // scheduled.
        const auto freePair = std::find(pairCus_.begin(), pairCus_.end(), -1);
        if (freePair != pairCus_.end()) {
            c.pair = int(freePair - pairCus_.begin());
            *freePair = ci;
            customers_.push_back(c);
            ++present_;
            const double walk = WalkSeconds(from, s_.pairCustomerSpots[size_t(c.pair)],
                                            s_.customerSpeed, kCustomerArrive);
            At(now_ + walk, [this, ci] { ArriveAtPair(ci); });
        } else if (auto q = std::find(queueTaken_.begin(), queueTaken_.end(), false);
                   q != queueTaken_.end()) {
            *q = true;
            c.queue = int(q - queueTaken_.begin());
            customers_.push_back(c);
            ++present_;
            queued_.push_back(ci);
            queuedFrom_.push_back(now_ + WalkSeconds(from, s_.queueSpots[size_t(c.queue)],
                                                     s_.customerSpeed, kCustomerArrive));
        }
        ScheduleSpawn();
    }
    void ScheduleSpawn() {
        // At most one spawn is pending at a time. Without this check each leaving customer would
        // start another chain of spawns beside the running one.
        if (spawnPending_ || !canCreate_) return;
        spawnPending_ = true;
        At(now_ + s_.spawnInterval, [this] { Spawn(); });
    }
    void ArriveAtPair(int ci) {
        // Set even when no worker is free, since this mark is what lets Dispatch find the customer
        // later.
        customers_[size_t(ci)].atPair = true;
        // The first worker without a pair comes at once; otherwise the next free one.
        for (size_t wi = 0; wi < workers_.size(); ++wi) {
            if (workers_[wi].pair < 0) {
                SendToPair(int(wi), customers_[size_t(ci)].pair);
                return;
            }
        }
    }

    // Workers.
    void SendToPair(int wi, int pair) {
        // The pair must already have its customer. Both sides of the match are recorded before the
        // walk, so neither ArriveAtPair nor Dispatch can give this worker or this pair away in the
        // meantime.
        Worker& w = workers_[size_t(wi)];
        w.pair = pair;
        w.customer = pairCus_[size_t(pair)];
        pairWorker_[size_t(pair)] = wi;
        if (w.idle >= 0) idleTaken_[size_t(w.idle)] = false;
        w.idle = -1;
        const double walk = WalkWorker(wi, s_.pairWorkerSpots[size_t(pair)]);
        At(now_ + walk + kTakeOrder, [this, wi] { LookForStation(wi); });
    }
    bool HasCrop(int si) const {
        for (double r : stations_[size_t(si)].ripeAt) {
            if (r <= now_) return true;
        }
        return false;
    }
    // Needs a worker with a customer whose order still has a kind to fetch.
    int Kind(const Worker& w) const {
        const Customer& c = customers_[size_t(w.customer)];
        return c.order[c.current].first;
    }
    // Takes the first match in the shop's station order, not the nearest one, and returns -1 when
    // there is none.
    int FreeStationWithCrop(int kind) const {
        for (size_t si = 0; si < stations_.size(); ++si) {
            if (s_.stations[si].kind == kind && stations_[si].claimedBy < 0 && HasCrop(int(si)))
                return int(si);
        }
        return -1;
    }
    void LookForStation(int wi) {
        Worker& w = workers_[size_t(wi)];
        const int si = FreeStationWithCrop(Kind(w));
        if (si < 0) {
            w.wantsStation = true;
            return;
        }
        w.wantsStation = false;
        Claim(wi, si);
    }
    // A worker that moves over from an empty station gives that one up first; otherwise it would
    // stay claimed with nobody at it. The first crop comes after the walk and one collection time.
    void Claim(int wi, int si) {
        Worker& w = workers_[size_t(wi)];
        if (w.station >= 0) stations_[size_t(w.station)].claimedBy = -1;
        w.station = si;
        w.waitsForCrop = false;
        stations_[size_t(si)].claimedBy = wi;
        const double walk = WalkWorker(wi, s_.stations[size_t(si)].workSpot);
        At(now_ + walk + s_.collectSeconds, [this, wi] { TakeCrop(wi); });
    }
    void TakeCrop(int wi) {
        Worker& w = workers_[size_t(wi)];
        const int si = w.station;
        Station& st = stations_[size_t(si)];
        // The size serves as "no ripe piece found". In that case the worker keeps its claim and
        // waits at the station until Ripe or Released moves it on.
        size_t piece = st.ripeAt.size();
        for (size_t i = 0; i < st.ripeAt.size(); ++i) {
            if (st.ripeAt[i] <= now_) {
                piece = i;
                break;
            }
        }
        if (piece == st.ripeAt.size()) {
            w.waitsForCrop = true;
            return;
        }
        TakePiece(si, piece);
        Customer& c = customers_[size_t(w.customer)];
        ++c.got;
        ++c.crops;
        ++c.cropsByKind[size_t(s_.stations[size_t(si)].kind)];
        // For an order of 3 units the worker stays for the first two crops, and the third one
        // sends it back to the pair.
        if (c.got < c.order[c.current].second) {
            if (HasCrop(si)) {
                At(now_ + s_.collectSeconds, [this, wi] { TakeCrop(wi); });
            } else {
                w.waitsForCrop = true;
            }
            return;
        }
        // The claim has to be cleared before Released runs, because FreeStationWithCrop skips
        // claimed stations and would pass over this one.
        st.claimedBy = -1;
        w.station = -1;
        Released(s_.stations[size_t(si)].kind);
        const double walk = WalkWorker(wi, s_.pairWorkerSpots[size_t(w.pair)]);
        At(now_ + walk, [this, wi] { BackAtPair(wi); });
    }
    // Without wholePlant each piece regrows by itself: taken at 50 s with a clock of 10 s and a
    // delay of 1 s, it is back at 61 s. With wholePlant, pieces taken at 50, 51 and 52 s with a
    // delay of 0.5 s all come back together at 62.5 s, announced by one event. The event uses the
    // very value stored in ripeAt, so the piece counts as ripe when Ripe runs.
    void TakePiece(int si, size_t piece) {
        const AwayEarnings::Station& def = s_.stations[size_t(si)];
        Station& st = stations_[size_t(si)];
        const double regrown = now_ + double(def.growSeconds) + double(def.showDelay);
        if (!def.wholePlant) {
            st.ripeAt[piece] = regrown;
            At(regrown, [this, si] { Ripe(si); });
            return;
        }
        st.ripeAt[piece] = kNever;
        if (!HasCrop(si)) {
            for (double& r : st.ripeAt) r = regrown;
            At(regrown, [this, si] { Ripe(si); });
        }
    }
    // A crop has grown on station si: its waiting worker collects, or a worker that waits for a
    // station of the kind comes.
    void Ripe(int si) {
        const int kind = s_.stations[size_t(si)].kind;
        if (const int wi = stations_[size_t(si)].claimedBy; wi >= 0) {
            // A worker still walking or collecting needs no call, as its own TakeCrop will look at
            // the pieces. Clearing the flag keeps a second piece that ripens meanwhile from
            // scheduling a second TakeCrop for the same worker.
            if (workers_[size_t(wi)].waitsForCrop) {
                workers_[size_t(wi)].waitsForCrop = false;
                At(now_ + s_.collectSeconds, [this, wi] { TakeCrop(wi); });
            }
            return;
        }
        Released(kind);
    }
    // A station of the kind may serve someone: a worker waiting at an empty station of the kind
    // moves over, else a worker waiting for a station claims it.
    void Released(int kind) {
        for (size_t wi = 0; wi < workers_.size(); ++wi) {
            const Worker& w = workers_[wi];
            if (w.waitsForCrop && w.station >= 0 && s_.stations[size_t(w.station)].kind == kind) {
                // Returning when no station is found loses nothing: a worker waiting for a station
                // would search the same way and find none either.
                if (const int si = FreeStationWithCrop(kind); si >= 0) Claim(int(wi), si);
                return;
            }
        }
        for (size_t wi = 0; wi < workers_.size(); ++wi) {
            const Worker& w = workers_[wi];
            if (w.wantsStation && w.customer >= 0 && Kind(w) == kind) {
                const int i = int(wi);
                At(now_ + kDispatchDelay, [this, i] {
                    // Checked again because another event may have given the worker a station
                    // during the delay, and a second claim would start a second chain of
                    // collecting.
                    if (workers_[size_t(i)].wantsStation) LookForStation(i);
                });
                return;
            }
        }
    }
    void BackAtPair(int wi) {
        Worker& w = workers_[size_t(wi)];
        Customer& c = customers_[size_t(w.customer)];
        ++c.current;
        c.got = 0;
        // While kinds remain, the worker stays with the customer and starts on the next one. Crops
        // are counted once the whole order is complete, so an order unfinished when the run ends
        // adds nothing.
        if (c.current < c.order.size()) {
            At(now_ + kTakeOrder, [this, wi] { LookForStation(wi); });
            return;
        }
        // Paid: the crops count from here.
        for (int k = 0; k < kStationKindCount; ++k) crops_[size_t(k)] += c.cropsByKind[size_t(k)];
        served_ += 1.0;
        // The leading :: is needed to reach the game's Customer, since inside Model the plain name
        // means the struct above.
        const double wait = double(c.crops) * double(::Customer::kHandOverStep) + 0.5;
        At(now_ + wait, [this, wi] { Leave(wi); });
    }
    void Leave(int wi) {
        Worker& w = workers_[size_t(wi)];
        const int pair = w.pair;
        --present_;
        canCreate_ = true;
        ScheduleSpawn();
        pairCus_[size_t(pair)] = -1;
        pairWorker_[size_t(pair)] = -1;
        w.pair = w.customer = -1;
        // The worker takes the first free idle spot in list order. The walk needs no event, as
        // WhereIs works out the position if the worker is called away before it gets there. With
        // no spot free it stays where it is.
        if (auto k = std::find(idleTaken_.begin(), idleTaken_.end(), false);
            k != idleTaken_.end()) {
            *k = true;
            w.idle = int(k - idleTaken_.begin());
            WalkWorker(wi, s_.idleSpots[size_t(w.idle)]);
        }
        // The first queued customer walks in from its spot.
        if (!queued_.empty()) {
            const int ci = queued_.front();
            // A customer still on the way to its queue spot goes on from there when it arrives: if
            // the pair frees at 100 s and the spot is reached at 103 s, the walk to the pair
            // starts at 103 s.
            const double ready = std::max(now_, queuedFrom_.front());
            queued_.erase(queued_.begin());
            queuedFrom_.erase(queuedFrom_.begin());
            Customer& c = customers_[size_t(ci)];
            queueTaken_[size_t(c.queue)] = false;
            const glm::vec3 spot = s_.queueSpots[size_t(c.queue)];
            c.queue = -1;
            c.pair = pair;
            pairCus_[size_t(pair)] = ci;
            const double walk = WalkSeconds(spot, s_.pairCustomerSpots[size_t(pair)],
                                            s_.customerSpeed, kCustomerArrive);
            At(ready + walk, [this, ci] { ArriveAtPair(ci); });
        }
        // The freed worker goes to the first pair whose customer waits for one.
        At(now_ + kDispatchDelay, [this] { Dispatch(); });
    }
    // A worker that ArriveAtPair took during the delay already has a pair and is skipped.
    // Customers still walking to their pair are passed over too, and call for a worker themselves
    // on arrival.
    void Dispatch() {
        for (size_t wi = 0; wi < workers_.size(); ++wi) {
            if (workers_[wi].pair >= 0) continue;
            for (size_t p = 0; p < pairCus_.size(); ++p) {
                const int ci = pairCus_[p];
                if (ci >= 0 && customers_[size_t(ci)].atPair && pairWorker_[p] < 0) {
                    SendToPair(int(wi), int(p));
                    break;
                }
            }
        }
    }

    const AwayEarnings::Shop& s_;
    std::mt19937_64 rng_;
    std::priority_queue<Event> events_;
    uint64_t seq_ = 0;
    double now_ = 0.0;
    bool started_ = false;
    std::vector<Station> stations_;
    std::array<int, kStationKindCount> stationsOfKind_{};
    std::vector<int> candidates_;
    std::vector<Customer> customers_;
    std::vector<Worker> workers_;
    // Indexed by pair: the customer's and the worker's index, or -1 for none. A customer holds its
    // pair from the moment it sets out for it.
    std::vector<int> pairCus_, pairWorker_;
    std::vector<bool> queueTaken_, idleTaken_;
    std::vector<int> queued_;
    std::vector<double> queuedFrom_;  // when each queued customer reaches its spot
    // Counts customers at pairs and in the queue, those still walking there included; this is the
    // number held against the cap.
    int present_ = 0;
    bool canCreate_ = true, spawnPending_ = false;
    std::vector<double> crops_;
    double served_ = 0.0;
};

}  // namespace

// The division comes last, so parts of a coin from different kinds add up first: 1.5 crops at 3
// and 0.5 at 5 give (4500 + 2500) / 1000 = 7. Kinds missing from either list pay nothing.
eng::BigInt AwayEarnings::Pay(const std::vector<double>& crops,
                              const std::vector<eng::BigInt>& income) {
    eng::BigInt total(0);
    for (size_t k = 0; k < crops.size() && k < income.size(); ++k) {
        // Thousandths of a crop: the mean of many runs is rarely whole.
        const auto milli = int64_t(std::llround(crops[k] * 1000.0));
        total += income[k] * eng::BigInt(milli);
    }
    return total / eng::BigInt(1000);
}

AwayEarnings::Shop AwayEarnings::ShopOf(const eng::World& world) {
    Shop shop;
    shop.incomeByKind.assign(kStationKindCount, eng::BigInt(0));
    const LevelData* level = LevelData::Find(world);
    const Gamemanager* gm = Gamemanager::instance.get();
    // With no level or manager the shop has no stations and no workers, so a run over it serves
    // nobody and pays 0.
    if (!level || !gm) return shop;
    shop.customerSpeed = gm->医生初始移动速度;
    shop.customerCap = level->m_curMaxnum;
    shop.spawnInterval = gm->顾客产生间隔;
    shop.collectSeconds = gm->收取庄家的速度;
    if (level->m_cusInitPos) shop.entrance = level->m_cusInitPos->transform.position();
    for (const auto& list : level->m_machineObjs) {
        for (const auto& item : list) {
            if (!item) continue;
            Station st;
            st.kind = int(item->m_type);
            st.workSpot = item->m_doctoringpos ? item->m_doctoringpos->transform().position()
                                               : item->transform().position();
            st.pieces = std::max<int>(1, int(item->m_objPiece.size()));
            st.growSeconds = level->GetInfo2(item.get(), Info::m_time);
            st.showDelay = item->是否销毁 ? (item->单株 ? 0.5f : 1.0f) : 0.0f;
            st.wholePlant = item->是否销毁 && item->单株;
            shop.stations.push_back(st);
            // When several stations share a kind, the last one read sets the income for all of
            // them.
            if (st.kind >= 0 && st.kind < kStationKindCount)
                shop.incomeByKind[size_t(st.kind)] = level->GetInfo(item.get(), Info::m_income);
        }
    }
    // Both spot lists get one entry per pair, with the pair's own position standing in for a
    // missing spot, so the same index means the same pair in both.
    for (const auto& pair : level->m_pairPos) {
        if (!pair) continue;
        const glm::vec3 at = pair->transform().position();
        shop.pairCustomerSpots.push_back(pair->m_cusPos ? pair->m_cusPos->transform.position()
                                                        : at);
        shop.pairWorkerSpots.push_back(pair->m_wokerPos ? pair->m_wokerPos->transform.position()
                                                        : at);
    }
    for (const auto& spot : level->m_customerLinePos) {
        if (spot) shop.queueSpots.push_back(spot->transform().position());
    }
    for (const auto& spot : level->m_doctorIdlePos) {
        if (spot) shop.idleSpots.push_back(spot->transform().position());
    }
    for (const auto& w : gm->m_wokers) {
        if (!w) continue;
        shop.workers.push_back(w->m_idlePos ? w->m_idlePos->transform().position()
                                            : w->transform().position());
        shop.workerSpeeds.push_back(w->m_nav ? w->m_nav->speed : gm->医生初始移动速度);
    }
    return shop;
}

AwayEarnings::Result AwayEarnings::Run(const Shop& shop, double seconds, uint64_t seed) {
    // NaN is caught first because clamp would let it through.
    const double t = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, kMaxSeconds);
    Model model(shop, seed);
    Result r;
    if (t <= kPlayedSeconds) {
        model.RunTo(t);
        r.cropsByKind = model.crops();
        r.customersServed = model.served();
    } else {
        // Long before the end the shop earns at a steady pace: the second half of the played
        // time gives it, and the rest of the time goes on at that pace.
        model.RunTo(kPlayedSeconds / 2.0);
        // This must be a copy: crops() returns a reference to the totals, which the next RunTo
        // goes on raising.
        const std::vector<double> half = model.crops();
        const double halfServed = model.served();
        model.RunTo(kPlayedSeconds);
        // Counts how many more half-spans of one hour follow the played two. For 4 hours it is
        // 7200 / 3600 = 2, so 100 crops after the first hour and 220 after the second give 220 +
        // 120 * 2 = 460.
        const double more = (t - kPlayedSeconds) / (kPlayedSeconds / 2.0);
        r.cropsByKind = model.crops();
        for (size_t k = 0; k < r.cropsByKind.size(); ++k)
            r.cropsByKind[k] += (r.cropsByKind[k] - half[k]) * more;
        r.customersServed = model.served() + (model.served() - halfServed) * more;
    }
    r.money = Pay(r.cropsByKind, shop.incomeByKind);
    return r;
}

// One hour away takes 48 runs, and two hours or more take 24. One minute takes 2880, and below
// about 17 seconds the cap of 10000 holds. NaN counts as one second.
int AwayEarnings::RunsFor(double seconds) {
    const double played = std::isnan(seconds) ? 1.0 : std::clamp(seconds, 1.0, kPlayedSeconds);
    return int(std::clamp(std::ceil(kModelSeconds / played), 1.0, 10000.0));
}

AwayEarnings::Result AwayEarnings::Estimate(const Shop& shop, double seconds) {
    Result mean;
    mean.cropsByKind.assign(kStationKindCount, 0.0);
    const int runs = RunsFor(seconds);
    for (int i = 0; i < runs; ++i) {
        // The seeds depend on the run's number alone, so estimating the same shop and time again
        // gives the same result.
        const Result r = Run(shop, seconds, Seed(i));
        for (size_t k = 0; k < mean.cropsByKind.size(); ++k)
            mean.cropsByKind[k] += r.cropsByKind[k] / runs;
        mean.customersServed += r.customersServed / runs;
    }
    // Paid from the mean crops rather than from the runs' own money, so the rounding to
    // thousandths is done once.
    mean.money = Pay(mean.cropsByKind, shop.incomeByKind);
    return mean;
}

std::vector<double> AwayEarnings::CropsPerSecond(const Shop& shop) {
    constexpr double kHour = 3600.0;
    std::vector<double> pace(kStationKindCount, 0.0);
    for (int i = 0; i < kPaceRuns; ++i) {
        Model model(shop, Seed(i));
        // The first half hour is left out because the shop starts empty and its pace has yet to
        // settle. A run with 90 crops in the second half adds 90 / 1800 / 4 = 0.0125 to the pace.
        model.RunTo(kHour / 2.0);
        const std::vector<double> half = model.crops();
        model.RunTo(kHour);
        for (size_t k = 0; k < pace.size(); ++k)
            pace[k] += (model.crops()[k] - half[k]) / (kHour / 2.0) / kPaceRuns;
    }
    return pace;
}

double AwayEarnings::MoneyPerSecond(const Shop& shop, const std::vector<double>& cropsPerSecond) {
    double total = 0.0;
    for (size_t k = 0; k < cropsPerSecond.size() && k < shop.incomeByKind.size(); ++k)
        total += cropsPerSecond[k] * shop.incomeByKind[k].ToDouble();
    return total;
}

std::string AwayEarnings::Layout(const Shop& shop) {
    std::string text;
    const auto add = [&text](double v) {
        // to_string writes six decimals, so smaller differences between two shops do not show.
        text += std::to_string(v);
        text += ' ';
    };
    // Height is left out because the model's walks ignore it.
    const auto point = [&add](const glm::vec3& p) {
        add(p.x);
        add(p.z);
    };
    for (const Station& st : shop.stations) {
        add(st.kind);
        point(st.workSpot);
        add(st.pieces);
        add(st.growSeconds);
        add(st.showDelay);
        add(st.wholePlant ? 1 : 0);
    }
    text += "| ";
    // The bars keep the lists apart, so a spot that moves from the end of one list to the start of
    // the next still changes the text.
    for (const auto* spots : {&shop.pairCustomerSpots, &shop.pairWorkerSpots, &shop.queueSpots,
                              &shop.idleSpots, &shop.workers}) {
        for (const glm::vec3& p : *spots) point(p);
        text += "| ";
    }
    for (float v : shop.workerSpeeds) add(v);
    point(shop.entrance);
    add(shop.customerSpeed);
    add(shop.customerCap);
    add(shop.spawnInterval);
    add(shop.collectSeconds);
    return text;
}
