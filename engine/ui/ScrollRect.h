#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {

class RectTransform;

// Lets a finger drag its content up and down inside its object's rectangle (the viewport).
// A touch that begins over a widget under the viewport (the viewport itself needs a
// raycast-target graphic to catch touches between the content's children) becomes a drag once
// it has moved more than dragSlop from where it went down: from then on it presses no button,
// and the content follows the finger's vertical movement beyond the slop, so nothing moves on
// touch-down or when the drag starts. The offset (how far the content is raised from its rest
// position) stays between 0 (its top at rest) and maxOffset() (its lowest child's bottom on the
// viewport's bottom edge). Pair it with a RectMask to clip the content to the viewport.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    float dragSlop = 24.0f;  // in the viewport's own units

    float offset() const { return offset_; }
    // How far the content can be raised: 0 while its children fit in the viewport.
    float maxOffset() const;
    // Moves the content to this offset, clamped to [0, maxOffset()].
    void SetOffset(float offset);

    // Keeps the offset in range as the content's children come and go.
    void Update() override;

private:
    void Rest();

    float offset_ = 0.0f;
    float restY_ = 0.0f;
    bool rested_ = false;
};

}  // namespace eng
