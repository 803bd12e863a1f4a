#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace eng {

// A virtual camera: a placement for the main camera that follows one object and looks at
// another. While on (active and enabled) and the most recently switched on of the rigs that
// are on, it drives the main camera every frame: the rig moves to follow's position plus
// followOffset (world space) when follow is set, turns towards lookAt's position when lookAt is
// set, and the main camera takes the rig's position and rotation. Without targets the rig's own
// transform is used. Switching one rig off and another on hands the camera over at once (no
// blend); the targets can be read and set at any time.
class FollowRig : public Component {
public:
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    glm::vec3 followOffset{0.0f};

    // Places the rig from its targets (the step calls it before copying it to the camera).
    void Place();

    void Awake() override;

private:
    friend class CameraSystem;
    bool wasOn_ = false;
    uint64_t switchedOn_ = 0;  // order of the latest switch-on
};

}  // namespace eng
