#include "engine/time/Routine.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace eng {

Routine::promise_type::promise_type() = default;

void Routine::promise_type::unhandled_exception() {
    state->done = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

LifePtr Routine::RoutineOwnerOf(const Component& c) {
    return c.routineLife_;
}

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    World& w = World::Current();
    w.scheduler().Resume(w.clock().now() + Clock::FloatSecondsToTicks(seconds),
                         w.clock().frameCount(), h, h.promise().state);
}

}  // namespace eng
