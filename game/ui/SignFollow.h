#pragma once

#include <glm/glm.hpp>

namespace eng {
class GameObject;
class World;
}  // namespace eng

// Placement shared by the signs and bars that follow a scene object: in world mode they hang at
// the target plus an offset; in screen mode they sit at the main camera's projection of a point
// above the target.
class SignFollow {
public:
    // Height above the target of the point a screen-mode sign is projected from.
    static constexpr float kScreenLift = 3.6f;

    // Puts `sign` at the screen point over `target` (no change without a main camera).
    static void PlaceOnScreen(eng::GameObject& sign, const eng::GameObject& target);
    // The level id of the current level, 0 when there is none.
    static int CurrentLevelId(const eng::World& world);
};
