#include "engine/graphics/Light.h"

#include "engine/scene/World.h"

namespace eng {

Light& Light::Install(World& world) {
    if (Light* existing = world.GetService<Light>()) return *existing;
    return world.EmplaceService<Light>();
}

Light* Light::Of(const World& world) {
    return world.GetService<Light>();
}

glm::vec3 Light::unitDirection() const {
    const float len = glm::length(direction);
    return len > 1e-6f ? direction / len : glm::vec3(0.0f, -1.0f, 0.0f);
}

}  // namespace eng
