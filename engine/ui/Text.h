#pragma once

#include <string>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace eng {

// A line (or lines, split at '\n') of text drawn inside its rectangle with an alignment.
// fontSize is in the units of the rectangle (reference pixels on a screen canvas).
class Text : public Graphic {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

    std::string text;
    float fontSize = 14.0f;
    Alignment alignment = Alignment::UpperLeft;
};

}  // namespace eng
