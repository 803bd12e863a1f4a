#pragma once

#include <glm/glm.hpp>

namespace eng {
class GameObject;
}

// The short hop on which a crop flies into a character's hands, and the stack it lands on.
// Customers and workers keep their own ThrowAnim/Throw and hand the work to these.
class CarryArc {
public:
    // Height of the hump of every hand-over arc.
    static constexpr float kHumpHeight = 0.5f;

    // The point of the arc at fraction t: a straight line from start to end (t limited to 0..1)
    // with a hump of `height` at t = 0.5 on y (computed from t unlimited).
    static glm::vec3 Throw(const glm::vec3& start, const glm::vec3& end, float height, float t);

    // Flies tar from its current local position to the local position `target` in `time`
    // seconds, turning its local rotation to zero on the way. tar must already hang under its
    // new parent (the hand anchor), with its world placement kept.
    static void ThrowAnim(eng::GameObject* tar, const glm::vec3& target, float time);

    // Local position of the k-th crop (0 first) of a stack under a hand anchor.
    static glm::vec3 StackSlot(int k, float spacing);
};
