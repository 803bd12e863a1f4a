#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/BigInt.h"
#include "engine/scene/Ref.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng
class LevelData;
class WokerAI;

// Watches a running game frame by frame for the shop's invariants, whoever plays it.
//
// Money, every frame: the balance after a frame is the balance before it plus the payments made
// in it (a worker's collected income handed in as its customer leaves: what the worker held
// before the frame and holds no longer) minus the purchases made in it (an area, a grade or a
// task that became bought, at the price the game asked before the frame), counted from the
// level's starting money on the frame that starts a level. Between frames nothing changes it
// except the top-ups the caller reports (TopUp).
//
// The shop, every game second: no customer and no worker stays in one state (a worker idling
// excepted) longer than `longestWait`; every pair's customer and worker point back at the pair;
// no idle spot is held by two workers, and a held spot is marked taken; the live scene objects
// stay within the level's bound (the most the level had once it was complete, else what it had
// when it was entered plus `objectsPerUnlock` for every box and area it has, plus
// `moreObjects`); and the shop has been paid within the last `longestWithoutPay` seconds.
class ShopWatch {
public:
    // Generous bounds: twelve hours of the auto-player on the shipped levels saw at most 93 s in
    // one state (a patient being served on level 6; a worker 19 s), 64 s without a payment, and
    // at most 991 live objects (level 6, which had 911 when it was complete).
    struct Limits {
        double longestWait = 300.0;
        double longestWithoutPay = 180.0;
        size_t objectsPerUnlock = 40;
        size_t moreObjects = 400;
    };
    // What was seen of one level.
    struct LevelStats {
        int level = -1;
        double enteredAt = 0.0;
        double completeAt = -1.0;  // when every box was open and every kind at the top grade
        size_t objectsAtEntry = 0;
        size_t objectsWhenComplete = 0;
        size_t mostObjects = 0;
        size_t objectBound = 0;
        long long payments = 0;
        long long purchases = 0;
        double longestWithoutPay = 0.0;
        // The longest any customer (by CustomerStatus) or worker (by WokerStatus) stayed in a
        // state, in game seconds.
        std::array<double, 5> customerLongest{};
        std::array<double, 10> workerLongest{};
    };

    ShopWatch(eng::World& world, Limits limits);

    // Call around every frame.
    void BeforeFrame();
    void AfterFrame();
    // Adds money to the wallet between frames, counted as a top-up.
    void TopUp(const eng::BigInt& amount);

    const std::vector<std::string>& faults() const { return faults_; }
    long long faultCount() const { return faultCount_; }
    // Game seconds checked, and frames whose money was accounted for.
    long long secondChecks() const { return secondChecks_; }
    long long frameChecks() const { return frameChecks_; }
    const std::vector<LevelStats>& levels() const { return levels_; }
    const eng::BigInt& toppedUp() const { return toppedUp_; }
    // One line per level: times, objects, payments, purchases and the longest waits seen.
    std::string Report() const;

private:
    // What a purchase would cost, taken before the frame: the store key that marks it bought
    // (or the grade's key) with the value it has before, and the price.
    struct Priced {
        std::string key;
        int before = 0;
        eng::BigInt price;
    };
    // What can be bought: when it changes, the prices are asked again.
    struct Offer {
        uint64_t level = 0;
        size_t areas = 0, kinds = 0, tasks = 0;
        bool operator==(const Offer&) const = default;
    };
    struct Pending {
        eng::Ref<WokerAI> worker;
        eng::BigInt income;
    };
    // When an actor entered the state it is in.
    struct Since {
        int state = -1;
        double at = 0.0;
        bool reported = false;
    };

    void Fault(const std::string& what);
    eng::BigInt Money();
    static Offer OfferOf(const LevelData& level);
    bool PricesHold(const LevelData& level) const;
    void PriceThePurchases(const LevelData& level);
    eng::BigInt Payments() const;
    eng::BigInt Purchases();
    bool LevelStarted(const LevelData* level) const;
    void EnterLevel(const LevelData& level);
    void CheckSecond(double now);
    void CheckActors(double now, LevelStats& stats);
    void CheckSpots();
    void CheckPairs(const LevelData& level);
    void CheckObjects(const LevelData& level, LevelStats& stats);
    // Seconds in the same state; the first report of an actor past the limit is a fault.
    double Track(std::map<uint64_t, Since>& since, const eng::GameObject& actor, int state,
                 double now, const std::string& who, const glm::vec3& target);

    eng::World& world_;
    Limits limits_;
    std::vector<std::string> faults_;
    long long faultCount_ = 0;
    long long secondChecks_ = 0;
    long long frameChecks_ = 0;
    std::vector<LevelStats> levels_;
    eng::BigInt toppedUp_;

    // Before the frame.
    bool haveBefore_ = false;
    eng::BigInt moneyBefore_;
    uint64_t levelBefore_ = 0;
    bool initMarkedBefore_ = false;
    std::vector<Pending> pending_;
    std::vector<Priced> priced_;
    Offer offer_;
    std::string initKey_;  // the key that marks the starting money of the level priced
    // After the last frame (what the next frame must start from) and between frames.
    bool haveAfter_ = false;
    eng::BigInt moneyAfter_;
    eng::BigInt toppedUpSinceFrame_;

    std::string moneyText_;
    eng::BigInt moneyValue_;
    uint64_t levelSeen_ = 0;
    long long lastSecond_ = 0;
    double lastPaidAt_ = 0.0;
    std::map<uint64_t, Since> customers_;
    std::map<uint64_t, Since> workers_;
};
