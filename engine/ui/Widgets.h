#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Alignment.h"

namespace eng {

class Button;
class GameObject;
class Image;
class Text;
class Transform;
class World;

// The one way screens and signs are put together: a rectangle placed in its parent's, and the
// picture, text or button on it. Every panel, bar, sign and test scene is made of these.
namespace widgets {

// Where a new rectangle goes in its parent's.
struct Place {
    glm::vec2 size{0.0f};
    // Where its pivot goes: measured from the anchor (fromAnchor) or from the parent's pivot.
    glm::vec2 at{0.0f};
    glm::vec2 anchor{0.5f, 0.5f};  // both anchor corners at this point of the parent
    glm::vec2 pivot{0.5f, 0.5f};
    bool fromAnchor = false;
};

// A rectangle of `place` in `parent`'s (nullptr: a root).
GameObject* Rect(World& world, const std::string& name, Transform* parent, const Place& place);
// The object's picture, tinted `color`; a picture that does not take touches lets them through
// to what lies behind it.
Image* AddImage(GameObject* o, const std::string& icon, const Color& color,
                bool takesTouches = false);
// The object's text; texts never take touches.
Text* AddText(GameObject* o, const std::string& text, float fontSize, const Color& color,
              Alignment alignment = Alignment::MiddleCenter);
// Makes the object a button that calls `onClick`.
Button* AddButton(GameObject* o, std::function<void()> onClick);

}  // namespace widgets

}  // namespace eng
