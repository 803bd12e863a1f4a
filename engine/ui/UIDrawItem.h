#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Alignment.h"

namespace eng {

class GameObject;

// One thing for the renderer to draw: an image (a quad, flat or with an icon) or a text.
//
// corners are the quad to draw, in order bottom-left, top-left, top-right, bottom-right of the
// widget (a turned widget gives a turned quad). For a screen item they are screen pixels
// (origin bottom-left, y up, z = 0); for a world item they are world coordinates. An image's
// corners are already cut down to its fill amount, and uv gives the icon coordinates at the
// bottom-left (uv.x, uv.y) and top-right (uv.z, uv.w) corners (also cut by the fill), so the
// renderer needs to know nothing about filling. color is final: the graphic's colour times the
// tint of a button that targets it.
//
// A text is laid out in a box of size (the widget's rectangle, in the widget's own units) mapped
// onto corners; fontSize is in the same units and unitsPerLocal converts them to output units
// (pixels for screen items, world units for world items), so a screen text's glyphs are
// fontSize * unitsPerLocal pixels tall. Lines are split at '\n'.
struct UIDrawItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    const GameObject* object = nullptr;  // the widget's object, valid until the frame ends
    std::array<glm::vec3, 4> corners{};
    Color color = Color::White();
    // A screen item under a RectMask is drawn only inside clip (min x, min y, max x, max y).
    bool clipped = false;
    glm::vec4 clip{0.0f};
    // Image
    std::string icon;  // empty: a flat coloured quad
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    float fillAmount = 1.0f;
    // Text
    std::string text;
    float fontSize = 0.0f;
    Alignment alignment = Alignment::UpperLeft;
    glm::vec2 size{0.0f};
    float unitsPerLocal = 1.0f;
};

}  // namespace eng
