/*
 * Reaches the transform and world through the owner, and ties routines and delayed calls to shared
 * Life tokens that can be ended together.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

// owner_ is null until GameObject::Attach, so a component's constructor cannot use this.
Transform& Component::transform() const {
    return owner_->transform;
}
World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled && alive() && owner_->activeInHierarchy();
}

void Component::StartCoroutine(const Routine& routine) {
    if (routine.state() && !routine.done()) routine.state()->owner = routineLife_;
}

void Component::StopAllCoroutines() {
    // Routines already handed out hold the old token and find it dead; later ones get the new
    // token.
    routineLife_->alive = false;
    routineLife_ = std::make_shared<Life>();
}

void Component::CancelInvoke() {
    invokeLife_->alive = false;
    invokeLife_ = std::make_shared<Life>();
}

void Component::ScheduleCall(float seconds, std::function<void()> fn) {
    World& w = world();
    w.scheduler().Call(w.clock().now() + Clock::FloatSecondsToTicks(seconds),
                       w.clock().frameCount(), invokeLife_, std::move(fn));
}

}  // namespace eng
