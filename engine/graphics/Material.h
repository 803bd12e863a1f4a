#pragma once

#include "engine/math/Color.h"

namespace eng {

// How a surface looks: its colour (an alpha below 1 makes it see-through), how much of a
// highlight the light leaves on it, and how much it glows by itself (0: lit only by the light,
// 1: its full colour whatever the light).
struct Material {
    Color color = Color::White();
    float specular = 0.15f;
    float emissive = 0.0f;

    static constexpr Material Of(const Color& c, float specular = 0.15f, float emissive = 0.0f) {
        Material m;
        m.color = c;
        m.specular = specular;
        m.emissive = emissive;
        return m;
    }

    bool transparent() const { return color.a < 0.999f; }
    bool operator==(const Material&) const = default;
};

}  // namespace eng
