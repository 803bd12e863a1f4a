/*
 * Moves an object along a small parabola by tween. ThrowAnim records the start in the parent's
 * space and its setter asks Throw for each point, while StackSlot gives landing places that rise
 * by one spacing per crop.
 */
#include "game/actors/CarryArc.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

glm::vec3 CarryArc::Throw(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    const float f = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 line = start + (end - start) * f;
    // The hump is zero at t = 0 and t = 1; with height 0.5 it adds 0.375 at t = 0.25 and 0.5 at t
    // = 0.5.
    return {line.x, line.y + 4.0f * (height * t - height * t * t), line.z};
}

glm::vec3 CarryArc::StackSlot(int k, float spacing) {
    return {0.0f, float(k) * spacing, 0.0f};
}

void CarryArc::ThrowAnim(eng::GameObject* tar, const glm::vec3& target, float time) {
    if (!tar) return;
    eng::Tweens& tweens = tar->world().Get<eng::Tweens>();
    tweens.LocalRotate(*tar, glm::vec3(0.0f), time);
    const glm::vec3 p1 = tar->transform.localPosition();
    const float h = kHumpHeight;
    eng::Transform* t = &tar->transform;
    // The tween is dropped with its target, so the transform outlives every call of the setter.
    tweens
        .Float(*tar, 0.0f, 1.0f, time,
               [t, p1, target, h](float v) { t->SetLocalPosition(Throw(p1, target, h, v)); })
        .SetEase(eng::Ease::Linear);
}
