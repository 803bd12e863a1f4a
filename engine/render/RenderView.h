#pragma once

#include <glm/glm.hpp>

namespace eng {

// The eye a frame is drawn from: the camera's view and projection, its position, and the size
// of the picture in pixels with the number of pixels per screen point.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::ivec2 viewport{1, 1};
    float pixelRatio = 1.0f;

    glm::mat4 viewProjection() const { return projection * view; }
    // A perspective eye at `eye` looking at `target` (vertical field of view in degrees), with
    // the axes of the engine's Camera (looking along +z, +x is on the right).
    static RenderView LookAt(const glm::vec3& eye, const glm::vec3& target, float fovDegrees,
                             const glm::ivec2& viewport, float pixelRatio = 1.0f);
};

}  // namespace eng
