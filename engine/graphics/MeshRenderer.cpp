/*
 * Derives a mesh's world placement, corner radius and visibility from its object.
 */
#include "engine/graphics/MeshRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

glm::mat4 MeshRenderer::MeshToWorld() const {
    glm::mat4 m = glm::translate(transform().localToWorldMatrix(), offset);
    if (rotation != glm::vec3(0.0f)) m = m * glm::mat4_cast(Transform::EulerToQuat(rotation));
    // Size acts on the mesh first, then rotation, then offset, so it stretches along the mesh's
    // own axes.
    return glm::scale(m, size);
}

float MeshRenderer::WorldRounding() const {
    const glm::mat4 w = transform().localToWorldMatrix();
    // The column lengths are the object's axis scales: with 2, 0.5 and 3, a rounding of 0.12 gives
    // 0.06.
    const float s = std::min(
        {glm::length(glm::vec3(w[0])), glm::length(glm::vec3(w[1])), glm::length(glm::vec3(w[2]))});
    return rounding * s;
}

bool MeshRenderer::IsShown() const {
    return gameObject().activeInHierarchy();
}

}  // namespace eng
