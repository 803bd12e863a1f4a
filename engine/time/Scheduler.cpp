#include "engine/time/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/log/Guarded.h"

namespace eng {

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Push(Entry e) {
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

Scheduler::Entry Scheduler::PopEarliest() {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry e = std::move(heap_.back());
    heap_.pop_back();
    return e;
}

void Scheduler::Resume(int64_t due, int64_t frame, std::coroutine_handle<> routine,
                       std::shared_ptr<RoutineState> state) {
    LifePtr owner = state ? state->owner : nullptr;
    Push({due, nextSeq_++, frame, routine, std::move(state), {}, std::move(owner)});
}

void Scheduler::Call(int64_t due, int64_t frame, LifePtr owner, std::function<void()> fn) {
    Push({due, nextSeq_++, frame, {}, nullptr, std::move(fn), std::move(owner)});
}

bool Scheduler::Dead(const Entry& e) {
    // A routine's owner may be handed over after it first suspended, so read it from its state.
    if (e.routine) return e.state && e.state->owner && !e.state->owner->alive;
    return e.owner && !e.owner->alive;
}

void Scheduler::Discard(Entry& e) {
    if (e.routine) e.routine.destroy();
    e.routine = {};
}

void Scheduler::Step(int64_t now, int64_t frame) {
    std::vector<Entry> later;  // scheduled in this frame: not before the next one
    while (!heap_.empty() && heap_.front().due <= now) {
        Entry e = PopEarliest();
        if (e.frame >= frame) {
            later.push_back(std::move(e));
        } else if (Dead(e)) {
            Discard(e);
        } else if (e.routine) {
            e.routine.resume();  // a routine keeps what it throws; a finished one frees its frame
        } else if (e.call) {
            Guarded("delayed call", e.call);
        }
    }
    for (Entry& e : later) Push(std::move(e));
}

void Scheduler::DropDead() {
    std::vector<Entry> keep;
    keep.reserve(heap_.size());
    for (Entry& e : heap_) {
        if (Dead(e)) {
            Discard(e);
        } else {
            keep.push_back(std::move(e));
        }
    }
    heap_ = std::move(keep);
    std::make_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::Clear() {
    // Destroying a routine's frame may run destructors that schedule again: take the list first.
    while (!heap_.empty()) {
        std::vector<Entry> entries = std::move(heap_);
        heap_.clear();
        for (Entry& e : entries) Discard(e);
    }
}

}  // namespace eng
