#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/scene/Life.h"
#include "engine/time/Coroutine.h"
#include "engine/time/Routine.h"

namespace eng {

// Resumes waiting routines and runs delayed calls when they are due, in the order of their due
// time and, for equal times, in the order they were scheduled. An entry whose owner is gone is
// dropped without running. Entries scheduled while the scheduler runs wait for the next frame.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void Resume(int64_t due, std::coroutine_handle<> routine, std::shared_ptr<RoutineState> state);
    void Call(int64_t due, LifePtr owner, std::function<void()> fn);

    // Runs everything due at or before `now`.
    void Step(int64_t now);
    // Drops every entry whose owner is gone (destroys their routine frames).
    void DropDead();
    void Clear();

    size_t pending() const { return heap_.size(); }

private:
    struct Entry {
        int64_t due;
        uint64_t seq;
        std::coroutine_handle<> routine;       // either a routine ...
        std::shared_ptr<RoutineState> state;
        std::function<void()> call;            // ... or a delayed call
        LifePtr owner;
    };
    struct Later {
        bool operator()(const Entry* a, const Entry* b) const {
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };
    static bool Dead(const Entry& e);
    static void Discard(Entry* e);

    std::priority_queue<Entry*, std::vector<Entry*>, Later> heap_;
    uint64_t nextSeq_ = 0;
};

}  // namespace eng
