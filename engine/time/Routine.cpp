/*
 * Ties coroutines to their component's world: the promise takes its owner and world from the
 * component, and each wait queues the coroutine's handle with that world's scheduler.
 */
#include "engine/time/Routine.h"

#include <exception>
#include <stdexcept>

#include "engine/log/Guarded.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace eng {

Routine::promise_type::promise_type() = default;

void Routine::promise_type::unhandled_exception() {
    // An exception skips return_void, so done is set here; final_suspend then frees the frame.
    state->done = true;
    Guarded("routine", [] { std::rethrow_exception(std::current_exception()); });
}

LifePtr Routine::RoutineOwnerOf(const Component& c) {
    return c.routineLife_;
}

World& Routine::RoutineWorldOf(const Component& c) {
    return c.world();
}

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (!h.promise().state->world) throw std::logic_error("a routine of no component cannot wait");
    World& w = *h.promise().state->world;
    w.scheduler().Resume(w.clock().now() + Clock::FloatSecondsToTicks(seconds),
                         w.clock().frameCount(), h, h.promise().state);
}

}  // namespace eng
