#pragma once

#include <limits>

#include "engine/camera/Ray.h"
#include "engine/camera/RaycastHit.h"

namespace eng {

class World;

// Ray queries against the colliders of a world.
class Physics {
public:
    // The nearest active and enabled BoxCollider along the ray; false when none is hit.
    static bool Raycast(World& world, const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace eng
