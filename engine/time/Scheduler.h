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
// dropped without running. An entry never runs in the frame that scheduled it, so a wait of zero
// resumes on the next frame.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // `frame` is the number of the frame that schedules the entry.
    void Resume(int64_t due, int64_t frame, std::coroutine_handle<> routine,
                std::shared_ptr<RoutineState> state);
    void Call(int64_t due, int64_t frame, LifePtr owner, std::function<void()> fn);

    // Runs everything due at or before `now` that an earlier frame than `frame` scheduled.
    void Step(int64_t now, int64_t frame);
    // Drops every entry whose owner is gone (destroys their routine frames).
    void DropDead();
    void Clear();

    size_t pending() const { return heap_.size(); }

private:
    struct Entry {
        int64_t due;
        uint64_t seq;
        int64_t frame;
        std::coroutine_handle<> routine;  // either a routine ...
        std::shared_ptr<RoutineState> state;
        std::function<void()> call;  // ... or a delayed call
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
