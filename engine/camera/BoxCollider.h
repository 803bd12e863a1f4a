#pragma once

#include <glm/glm.hpp>

#include "engine/camera/Ray.h"
#include "engine/scene/Component.h"

namespace eng {

// A box around its object that touches can hit: center and size in the object's local space,
// so it turns and scales with the object. A touch that begins over it (and not over a widget)
// calls OnTap on the object's components.
class BoxCollider : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // Distance along the ray to the box's surface (0 when the origin is inside), or false when
    // the ray misses, the hit is beyond maxDistance or the object is scaled to nothing.
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const;
};

}  // namespace eng
