#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

// A coloured rectangle, optionally showing an icon (by name; the renderer resolves it) tinted
// by the colour. The fill amount shows only part of it: horizontal fill from the left edge,
// vertical fill from the bottom edge. Fill amounts are kept within 0..1.
class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical };

    std::string icon;
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN counts as 0).
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace eng
