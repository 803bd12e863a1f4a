#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

class BoxCollider;
class Camera;

// Touch areas grown to a finger's size. Things in the world that take taps (world buttons,
// colliders) can look small on a phone; a finger that lands near one still reaches it when the
// thing's screen rectangle, grown about its centre to at least `side` pixels each way, holds the
// point. Where grown areas overlap the nearest thing wins: the one whose own rectangle lies
// closest to the finger (at equal distance, the one whose centre is closer).
namespace TouchPadding {

// Screen bounds (min x, min y, max x, max y) of world points as a camera sees them; false when
// any point lies behind the camera.
bool ScreenBounds(const Camera& camera, const glm::vec3* points, size_t count, glm::vec4& bounds);

// The eight corners of a collider's box in the world; false when it is scaled to nothing.
bool Corners(const BoxCollider& collider, std::array<glm::vec3, 8>& corners);

// The index of the rectangle whose grown area holds the point and which is nearest to it, or
// -1 when no grown area holds it. A side of 0 or less grows nothing.
int Nearest(const std::vector<glm::vec4>& rects, const glm::vec2& point, float side);

}  // namespace TouchPadding

}  // namespace eng
