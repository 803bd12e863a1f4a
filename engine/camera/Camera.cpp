/*
 * Converts between world space and screen pixels for a perspective camera. Both directions build
 * on the same view and projection matrices, recomputed from the transform, the lens fields and the
 * screen size at each call, so changes to these take effect at once.
 */
#include "engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

void Camera::Awake() {
    world().Get<CameraSystem>().Register(this);
}

float Camera::aspect() const {
    const glm::vec2 size = pixelSize();
    return size.x / size.y;
}

glm::vec2 Camera::pixelSize() const {
    const Screen* found = world().Find<Screen>();
    // Without a Screen the default 540 x 960 applies, giving an aspect of 0.5625.
    const Screen s = found ? *found : Screen();
    return {float(s.width()), float(s.height())};
}

glm::mat4 Camera::ViewMatrix() const {
    // World to the camera's own axes (x right, y up, z forward), then z flipped for OpenGL.
    const Transform& t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes after the inverse: a point 5 units ahead has z = 5 in camera axes and -5 in
    // eye space.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * eye;
    const float depth = -eye.z;
    const glm::vec2 size = pixelSize();
    // For this projection w equals the depth, so zero means a point level with the eye, where the
    // divide below is impossible; the screen's centre stands in.
    if (clip.w == 0.0f) return {size * 0.5f, depth};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc + 1.0f) * 0.5f * size, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    // The point at that depth on the line of sight through the pixel.
    const Ray ray = ScreenPointToRay(glm::vec2(screen));
    const float along = glm::dot(ray.direction, transform().forward());
    const glm::vec3 eyePos = transform().position();
    if (along <= 0.0f) return eyePos;
    // The depth runs along the forward axis, not along the ray, hence the division: with along =
    // 0.8, a depth of 4 lies 5 units down the ray.
    return eyePos + ray.direction * (screen.z / along);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec2 ndc = screen / pixelSize() * 2.0f - 1.0f;
    const glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojected points are homogeneous and become positions only after division by w.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

}  // namespace eng
