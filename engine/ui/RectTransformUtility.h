#pragma once

#include <glm/glm.hpp>

#include "engine/camera/Ray.h"

namespace eng {

class Camera;
class RectTransform;

// Screen points against layout rectangles. With camera nullptr the rectangle is taken to be on
// a screen canvas (its world coordinates are pixels); with a camera (for a world canvas) the
// screen point's ray from that camera is met with the rectangle's plane.
class RectTransformUtility {
public:
    // The point of the rectangle's plane under the screen point, in the rectangle's local space
    // (the space of rect()). False when the plane is edge-on, behind the camera, or scaled to
    // nothing; local is left unchanged then.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                   const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec2& local);
    // The same, also giving the distance along the ray (along +z from depth 0 without a camera).
    static bool ScreenPointToLocalPoint(const RectTransform& rect, const glm::vec2& screenPoint,
                                        const Camera* camera, glm::vec2& local, float& distance);
    // Where a ray meets the rectangle's plane, in its local space. With bothWays the ray is a
    // whole line (a screen canvas has no depth); otherwise the plane must be ahead.
    static bool RayToLocalPoint(const RectTransform& rect, const Ray& ray, bool bothWays,
                                glm::vec2& local, float& distance);
    static bool RectangleContainsScreenPoint(const RectTransform& rect,
                                             const glm::vec2& screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace eng
