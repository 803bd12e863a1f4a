#pragma once

#include <glm/glm.hpp>

namespace eng {

// Where a touch is in its life: Began on the frame the finger went down, Moved or Stationary on
// the frames it is held, Ended on the frame it was lifted (the touch is gone the frame after).
enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen during this frame. Positions are in screen pixels with the origin at
// the bottom-left corner and y pointing up; deltaPosition is the movement since the last frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

}  // namespace eng
