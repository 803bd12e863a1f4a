#include "engine/time/Scheduler.h"

#include <exception>

#include "engine/log/Log.h"

namespace eng {

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Resume(int64_t due, int64_t frame, std::coroutine_handle<> routine,
                       std::shared_ptr<RoutineState> state) {
    LifePtr owner = state ? state->owner : nullptr;
    heap_.push(new Entry{due, nextSeq_++, frame, routine, std::move(state), {}, std::move(owner)});
}

void Scheduler::Call(int64_t due, int64_t frame, LifePtr owner, std::function<void()> fn) {
    heap_.push(new Entry{due, nextSeq_++, frame, {}, nullptr, std::move(fn), std::move(owner)});
}

bool Scheduler::Dead(const Entry& e) {
    // A routine's owner may be handed over after it first suspended, so read it from its state.
    if (e.routine) return e.state && e.state->owner && !e.state->owner->alive;
    return e.owner && !e.owner->alive;
}

void Scheduler::Discard(Entry* e) {
    if (e->routine) e->routine.destroy();
    delete e;
}

void Scheduler::Step(int64_t now, int64_t frame) {
    std::vector<Entry*> later;  // scheduled in this frame: not before the next one
    while (!heap_.empty() && heap_.top()->due <= now) {
        Entry* e = heap_.top();
        heap_.pop();
        if (e->frame >= frame) {
            later.push_back(e);
            continue;
        }
        if (Dead(*e)) {
            Discard(e);
            continue;
        }
        try {
            if (e->routine) {
                e->routine.resume();  // a finished routine frees its own frame
            } else if (e->call) {
                e->call();
            }
        } catch (const std::exception& ex) {
            Log::Error(std::string("delayed call failed: ") + ex.what());
        }
        delete e;
    }
    for (Entry* e : later) heap_.push(e);
}

void Scheduler::DropDead() {
    std::vector<Entry*> keep;
    while (!heap_.empty()) {
        Entry* e = heap_.top();
        heap_.pop();
        if (Dead(*e)) {
            Discard(e);
        } else {
            keep.push_back(e);
        }
    }
    for (Entry* e : keep) heap_.push(e);
}

void Scheduler::Clear() {
    while (!heap_.empty()) {
        Entry* e = heap_.top();
        heap_.pop();
        Discard(e);
    }
}

}  // namespace eng
