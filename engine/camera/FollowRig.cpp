/*
 * Registers the rig with the camera system on waking and places it from its targets.
 */
#include "engine/camera/FollowRig.h"

#include "engine/camera/CameraSystem.h"
#include "engine/scene/World.h"

namespace eng {

void FollowRig::Awake() {
    world().Get<CameraSystem>().Register(this);
}

void FollowRig::Place() {
    Transform& t = transform();
    if (GameObject* target = follow.get())
        t.SetPosition(target->transform.position() + followOffset);
    if (GameObject* target = lookAt.get()) {
        // Measured after the move above; a target practically at the rig gives no direction, so
        // the rotation stays.
        const glm::vec3 to = target->transform.position() - t.position();
        if (glm::dot(to, to) > 1e-12f) t.LookAt(target->transform.position());
    }
}

}  // namespace eng
