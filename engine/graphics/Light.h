#pragma once

#include <glm/glm.hpp>

#include "engine/math/Color.h"

namespace eng {

// The scene's lighting, a world service (world.Install<Light>()): one directional light (the sun)
// that casts soft shadows, the ambient light from the sky above and from the floor below, and the
// colour of the background where nothing is drawn. Without an installed Light the renderer uses
// these defaults.
class Light {
public:
    glm::vec3 direction{0.4f, -1.0f,
                        -0.35f};  // the way the light travels (need not be unit length)
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.75f;
    Color skyAmbient{0.62f, 0.66f, 0.74f, 1.0f};
    Color groundAmbient{0.50f, 0.47f, 0.45f, 1.0f};
    float shadowStrength = 0.55f;  // 0: no shadows; 1: shadowed parts get ambient light only
    Color background{0.80f, 0.90f, 0.93f, 1.0f};

    glm::vec3 unitDirection() const;
};

}  // namespace eng
