#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

struct Ray;

// Clips everything under its object to the object's rectangle: on a screen canvas the widgets
// are drawn only inside it (a widget wholly outside is left out of the draw list), and on any
// canvas a widget takes a touch only where the touch is inside every mask above it. The object
// needs a RectTransform.
class RectMask : public Component {
public:
    void Awake() override;
    // True when the ray (a touch) meets the mask's plane inside its rectangle.
    bool Admits(const Ray& ray, bool screen) const;
    // The rectangle's bounds in world coordinates (screen pixels on a screen canvas):
    // (min x, min y, max x, max y).
    glm::vec4 WorldBounds() const;
};

}  // namespace eng
