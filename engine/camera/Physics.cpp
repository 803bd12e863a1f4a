/*
 * Finds the closest enabled box along a ray by testing each collider and shrinking the search
 * distance to the best hit so far.
 */
#include "engine/camera/Physics.h"

#include "engine/camera/BoxCollider.h"
#include "engine/scene/World.h"

namespace eng {

// hit is written only when a collider is accepted, so a miss leaves the caller's values as they
// were.
bool Physics::Raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    float nearest = maxDistance;
    for (BoxCollider* collider : world.FindObjectsOfType<BoxCollider>()) {
        float d = 0.0f;
        if (!collider->enabled || !collider->Raycast(ray, nearest, d)) continue;
        if (found && d >= nearest) continue;  // ties keep the first in creation order
        found = true;
        nearest = d;
        hit.collider = collider;
        hit.gameObject = &collider->gameObject();
        hit.distance = d;
        hit.point = ray.GetPoint(d);
    }
    return found;
}

}  // namespace eng
