/*
 * Normalises the light's direction, falling back to straight down when its length is nearly zero.
 */
#include "engine/graphics/Light.h"

namespace eng {

glm::vec3 Light::unitDirection() const {
    const float len = glm::length(direction);
    return len > 1e-6f ? direction / len : glm::vec3(0.0f, -1.0f, 0.0f);
}

}  // namespace eng
