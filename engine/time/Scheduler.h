#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Life.h"
#include "engine/time/Coroutine.h"
#include "engine/time/Routine.h"

namespace eng {

// Resumes waiting routines and runs delayed calls when they are due, in the order of their due
// time and, for equal times, in the order they were scheduled. An entry whose owner is gone is
// dropped without running. An entry never runs in the frame that scheduled it, so a wait of zero
// resumes on the next frame. A delayed call that throws, whatever it throws, is logged and the
// rest run; entries are kept by value, and a dropped routine's frame is destroyed.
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
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    static bool Dead(const Entry& e);
    static void Discard(Entry& e);
    void Push(Entry e);
    Entry PopEarliest();

    std::vector<Entry> heap_;  // a heap by Later: the earliest entry first
    uint64_t nextSeq_ = 0;
};

}  // namespace eng
