#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"

namespace eng {

// Lines up the active children of its object in a row or a column inside its RectTransform:
// in child order, each child at its own size, spacing apart, within the padding, the whole run
// and each child placed by childAlignment. A column starts at the top, a row at the left. The
// layout pass lays the children out again only when something that matters has changed (the
// active children, their sizes or order, the group's own size or settings, or MarkDirty), so
// a child moved by a tween stays where the tween puts it until then.
class LayoutGroup : public Component {
public:
    enum class Direction { Vertical, Horizontal };
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    Direction direction = Direction::Vertical;
    float spacing = 0.0f;
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;

    // Lays the children out on the next layout pass.
    void MarkDirty() { signature_.clear(); }
    // Lays the children out now if anything changed; returns whether it did.
    bool Apply();

    void Awake() override;

private:
    void Arrange();
    std::vector<double> signature_;
    std::vector<double> scratch_;
};

}  // namespace eng
