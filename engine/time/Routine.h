#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "engine/scene/Life.h"
#include "engine/time/Coroutine.h"

namespace eng {

class Component;
class World;

// Shared between a running routine and whoever holds its Routine handle.
struct RoutineState {
    LifePtr owner;           // the routine ends, without resuming, once this is no longer alive
    World* world = nullptr;  // where its waits are scheduled: its component's world
    bool done = false;
};

// A timed routine: a C++20 coroutine that runs in steps separated by `co_await Wait{seconds}`.
// Its first step runs at once, inside the call that starts it. A member-function routine of a
// component belongs to that component; StartCoroutine hands it to another one.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        promise_type();
        template <class Self, class... Args>
        requires std::derived_from<std::remove_cvref_t<Self>, Component> promise_type(Self& self,
                                                                                      Args&&...)
            : promise_type() {
            state->owner = RoutineOwnerOf(self);
            state->world = &RoutineWorldOf(self);
        }

        Routine get_return_object() { return Routine(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() { state->done = true; }
        void unhandled_exception();
    };

    bool done() const { return !state_ || state_->done; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    static LifePtr RoutineOwnerOf(const Component& c);
    static World& RoutineWorldOf(const Component& c);
    std::shared_ptr<RoutineState> state_;
};

// Suspends the routine until the first later frame at or after `seconds` from now; Wait{0}
// resumes on the next frame. Only a component's routine can wait (it waits in that world).
struct Wait {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
