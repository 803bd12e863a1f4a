#pragma once

#include <glm/glm.hpp>

#include "engine/camera/Ray.h"
#include "engine/scene/Component.h"

namespace eng {

// A perspective camera at its object's position, looking along the object's forward axis (+z
// of the object), with the object's up as up. The aspect ratio is the screen's. Screen points
// are pixels with the origin at the bottom-left and y up; their z is the depth in world units
// along the camera's forward axis (negative behind the camera).
//
// Matrices follow OpenGL: ViewMatrix maps world space to a right-handed eye space looking down
// -z, ProjectionMatrix maps eye space to clip space with depth -1..1.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    float aspect() const;
    glm::vec2 pixelSize() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse: a screen point with its depth back to the world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    void Awake() override;
};

}  // namespace eng
