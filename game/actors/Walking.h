#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Ref.h"

namespace eng {
class Animator;
class GameObject;
class NavAgent;
}  // namespace eng

// The walk shared by customers and workers: the agent is switched on and sent off with the walk
// look, or stopped with the idle look while the character settles back to its own scale.
namespace Walking {

void Start(const eng::Ref<eng::NavAgent>& nav, const eng::Ref<eng::Animator>& ani,
           const glm::vec3& destination);
void Stop(eng::GameObject& character, const eng::Ref<eng::NavAgent>& nav,
          const eng::Ref<eng::Animator>& ani, const glm::vec3& scale);

}  // namespace Walking
