#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace eng {
class Image;
class RectTransform;
class Transform;
class World;
}  // namespace eng

// The building blocks the screen layer's bars and panels are made of: a rectangle anchored at one
// point of its parent, and an image on such a rectangle.
namespace ScreenWidgets {

eng::RectTransform* MakeRect(eng::World& world, const std::string& name, eng::Transform* parent,
                             const glm::vec2& anchor, const glm::vec2& size,
                             const glm::vec2& position);

// takesTouches false lets touches through to whatever lies behind the image.
eng::Image* MakeImage(eng::World& world, const std::string& name, eng::Transform* parent,
                      const std::string& icon, const eng::Color& color, const glm::vec2& anchor,
                      const glm::vec2& size, const glm::vec2& position, bool takesTouches = true);

}  // namespace ScreenWidgets
