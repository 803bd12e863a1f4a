/*
 * Projects world points to screen bounds and picks the rectangle that a finger most plausibly
 * meant. A caller turns a collider into corners with Corners, corners into bounds with
 * ScreenBounds, and passes the gathered bounds to Nearest. Rectangles are stored as min x, min y,
 * max x, max y throughout.
 */
#include "engine/ui/TouchPadding.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/BoxCollider.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"

namespace eng::TouchPadding {

namespace {

// How far a point lies outside a rectangle (0 inside or on it).
float Outside(const glm::vec4& r, const glm::vec2& p) {
    // For x from 10 to 20 and a point at 25 this is max(-15, 0, 5) = 5.
    const float dx = std::max({r.x - p.x, 0.0f, p.x - r.z});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - r.w});
    return std::sqrt(dx * dx + dy * dy);
}

// Grows each axis on its own: 20 by 60 with side 40 becomes 40 by 60, about the same centre.
glm::vec4 Grown(const glm::vec4& r, float side) {
    const glm::vec2 centre((r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f);
    const glm::vec2 half(std::max(r.z - r.x, side) * 0.5f, std::max(r.w - r.y, side) * 0.5f);
    return {centre - half, centre + half};
}

}  // namespace

bool ScreenBounds(const Camera& camera, const glm::vec3* points, size_t count, glm::vec4& bounds) {
    if (count == 0) return false;
    bounds = glm::vec4(1e30f, 1e30f, -1e30f, -1e30f);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 s = camera.WorldToScreenPoint(points[i]);
        // One point at or behind the camera rejects the whole set, as its projection would give
        // meaningless bounds. Written as a negation, the test also rejects NaN. The bounds may be
        // partly filled by then.
        if (!(s.z > 0.0f)) return false;
        bounds = {std::min(bounds.x, s.x), std::min(bounds.y, s.y), std::max(bounds.z, s.x),
                  std::max(bounds.w, s.y)};
    }
    return true;
}

bool Corners(const BoxCollider& collider, std::array<glm::vec3, 8>& corners) {
    const glm::mat4 toWorld = collider.transform().localToWorldMatrix();
    if (std::fabs(glm::determinant(toWorld)) < 1e-12f) return false;
    const glm::vec3 half = collider.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the side on x, y and z: i = 5 gives (+, -, +).
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f);
        corners[i] = glm::vec3(toWorld * glm::vec4(collider.center + sign * half, 1.0f));
    }
    return true;
}

int Nearest(const std::vector<glm::vec4>& rects, const glm::vec2& point, float side) {
    int best = -1;
    float bestOutside = 0.0f, bestCentre = 0.0f;
    for (size_t i = 0; i < rects.size(); ++i) {
        const glm::vec4& r = rects[i];
        // The grown area only decides who takes part; the ranking below uses the rectangle's own
        // size.
        if (Outside(Grown(r, side), point) > 0.0f) continue;
        const float outside = Outside(r, point);
        const float centre = glm::length(glm::vec2((r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f) - point);
        // A finger inside several rectangles has distance 0 to each, so the exact comparison is a
        // real tie there and the centre decides. On a full tie the earlier index stays.
        if (best >= 0 &&
            (outside > bestOutside || (outside == bestOutside && centre >= bestCentre)))
            continue;
        best = int(i);
        bestOutside = outside;
        bestCentre = centre;
    }
    return best;
}

}  // namespace eng::TouchPadding
