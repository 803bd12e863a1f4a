#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/BigInt.h"
#include "engine/scene/Ref.h"

namespace eng {
class World;
}
class Customer;

// Watches a run frame by frame and keeps what the balance report shows: for each level played,
// when it was entered and left, the money over time and what was earned, every purchase (a
// frame in which the wallet went down, named by the action the player took last), the time
// spent waiting for money, the customers served and how often workers stood idle.
class RunRecorder {
public:
    struct Sample {
        double time = 0.0;  // game seconds since the start of the run
        eng::BigInt money;
        eng::BigInt earned;  // everything paid in since the level was entered
    };
    struct Purchase {
        double time = 0.0;
        std::string what;
        eng::BigInt price;
    };
    struct LevelRun {
        int level = 0;
        double enteredAt = 0.0;
        double leftAt = -1.0;  // when the next level was opened; -1 while still playing
        eng::BigInt startMoney;
        double waitingForMoney = 0.0;
        double longestWait = 0.0;  // the longest stretch of waiting for money, game seconds
        double waitStretch = 0.0;  // the stretch of waiting going on now
        long long served = 0;
        long long workerFrames = 0;
        long long idleWorkerFrames = 0;
        std::vector<Sample> samples;
        std::vector<Purchase> purchases;
        eng::BigInt earned;
        bool complete() const { return leftAt >= 0.0; }
        double idleShare() const {
            return workerFrames > 0 ? double(idleWorkerFrames) / double(workerFrames) : 0.0;
        }
    };

    // Game seconds between two samples of the money.
    double sampleEvery = 1.0;

    // Call once after every frame.
    void Observe(eng::World& world);
    // The action the player takes next (a purchase seen after it is named by it).
    void NoteAction(const std::string& what) { action_ = what; }
    // The player wants to buy something and has not the money for it (counts frame time).
    void SetWaitingForMoney(bool waiting) { waiting_ = waiting; }

    const std::vector<LevelRun>& levels() const { return levels_; }
    double time() const { return time_; }

private:
    void Enter(int level, const eng::BigInt& money);
    void CountPeople(LevelRun& run);

    std::vector<LevelRun> levels_;
    // Customers of this level not yet seen leaving with their order complete.
    std::vector<eng::Ref<Customer>> watched_;
    std::string action_ = "purchase";
    eng::BigInt lastMoney_;
    double time_ = 0.0;
    double nextSample_ = 0.0;
    bool waiting_ = false;
    // Frames after entering a level in which its start-up may still set the wallet.
    int settling_ = 0;
};
