/*
 * Tests a ray against a turned and scaled box by moving the ray into local space and clipping it
 * against the box's three pairs of faces.
 */
#include "engine/camera/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace eng {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance) const {
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    if (std::fabs(glm::determinant(toWorld)) < 1e-12f) return false;
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // In the box's space the ray keeps its parameter: t there is world distance along ray.
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // w = 0 leaves out translation. The result must stay unnormalized, or t would no longer be
    // measured along the world ray.
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 lo = center - size * 0.5f;
    const glm::vec3 hi = center + size * 0.5f;
    // Starting at 0 drops hits behind the origin and gives 0 from inside.
    float tNear = 0.0f;
    float tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        // With faces at -0.5 and 0.5, o = -3 and d = 1 give t from 2.5 to 3.5.
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
}

}  // namespace eng
