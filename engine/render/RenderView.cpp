#include "engine/render/RenderView.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

RenderView RenderView::LookAt(const glm::vec3& eye, const glm::vec3& target, float fovDegrees,
                              const glm::ivec2& viewport, float pixelRatio) {
    RenderView v;
    // The engine camera's convention: camera axes x right, y up, z forward, then z flipped for
    // OpenGL, so that looking along +z puts +x on the right.
    const glm::vec3 f = glm::normalize(target - eye);
    const glm::vec3 worldUp = std::fabs(f.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 r = glm::normalize(glm::cross(worldUp, f));
    const glm::vec3 u = glm::cross(f, r);
    const glm::mat4 cameraToWorld(glm::vec4(r, 0), glm::vec4(u, 0), glm::vec4(f, 0),
                                  glm::vec4(eye, 1));
    v.view =
        glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
    const float aspect = viewport.y > 0 ? float(viewport.x) / float(viewport.y) : 1.0f;
    v.projection = glm::perspective(glm::radians(fovDegrees), aspect, 0.3f, 200.0f);
    v.position = eye;
    v.viewport = viewport;
    v.pixelRatio = pixelRatio;
    return v;
}

}  // namespace eng
