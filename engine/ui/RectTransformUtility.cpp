/*
 * Turns a screen point or a ray into a point in a rectangle's local space. The screen-point
 * methods bring the layout up to date, make a ray (the camera's, or one straight along +z through
 * the pixel) and hand it to RayToLocalPoint, which meets it with the rectangle's plane.
 * RayToLocalPoint does not run the layout itself, so a direct caller has to do that first. Success
 * means only that the plane was met; lying inside the rectangle is a separate test.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

bool RectTransformUtility::ScreenPointToLocalPoint(const RectTransform& rect,
                                                   const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec2& local,
                                                   float& distance) {
    if (const UISystem* ui = rect.world().Find<UISystem>()) ui->LayOutIfChanged();
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint)
                           : Ray{{screenPoint, 0.0f}, {0.0f, 0.0f, 1.0f}};
    return RayToLocalPoint(rect, ray, camera == nullptr, local, distance);
}

bool RectTransformUtility::RayToLocalPoint(const RectTransform& rect, const Ray& ray, bool bothWays,
                                           glm::vec2& local, float& distance) {
    const glm::mat4 toWorld = rect.transform().localToWorldMatrix();
    // The rectangle's plane (its local z = 0), spanned by its local x and y axes in the world.
    const glm::vec3 origin = glm::vec3(toWorld[3]);
    const glm::vec3 ex = glm::vec3(toWorld[0]);
    const glm::vec3 ey = glm::vec3(toWorld[1]);
    const glm::vec3 normal = glm::cross(ex, ey);
    if (glm::length(normal) < 1e-12f) return false;  // scaled to nothing
    const float facing = glm::dot(normal, ray.direction);
    // The limit grows with the normal's length, so a very small canvas is not mistaken for an
    // edge-on one.
    if (std::fabs(facing) < 1e-9f * glm::length(normal)) return false;  // edge-on
    const float t = glm::dot(origin - ray.origin, normal) / facing;
    if (!bothWays && t < 0.0f) return false;
    // Solve hit - origin = x * ex + y * ey (works whatever the z scale is).
    const glm::vec3 d = ray.GetPoint(t) - origin;
    // Dotting d with both axes gives two equations in x and y, solved by determinants. Dividing by
    // det takes the scale out: with perpendicular axes of lengths 2 and 1 and d reaching 6 along
    // ex, dx is 12, det is 4 and local.x is 3.
    const float xx = glm::dot(ex, ex), xy = glm::dot(ex, ey), yy = glm::dot(ey, ey);
    const float det = xx * yy - xy * xy;
    if (std::fabs(det) < 1e-24f) return false;
    const float dx = glm::dot(d, ex), dy = glm::dot(d, ey);
    local = {(dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det};
    distance = t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const glm::vec2& screenPoint,
                                                              const Camera* camera,
                                                              glm::vec2& local) {
    float distance = 0.0f;
    return ScreenPointToLocalPoint(rect, screenPoint, camera, local, distance);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const glm::vec2& screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    // local has a value only after success, so the containment test must come second.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

}  // namespace eng
