#pragma once

#include <glm/glm.hpp>

namespace eng {

class BoxCollider;
class GameObject;

// What a ray hit.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

}  // namespace eng
