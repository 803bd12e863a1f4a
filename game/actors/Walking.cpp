/*
 * Changes the agent and the animator together, so that a moving character shows the walk look and
 * a stopped one the idle look; a missing agent or animator is skipped.
 */
#include "game/actors/Walking.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace Walking {

namespace {
void ShowWalk(const eng::Ref<eng::Animator>& ani, bool walk) {
    if (!ani) return;
    ani->SetBool("idle", !walk);
    ani->SetBool("walk", walk);
}
}  // namespace

void Start(const eng::Ref<eng::NavAgent>& nav, const eng::Ref<eng::Animator>& ani,
           const glm::vec3& destination) {
    if (nav) {
        // Callers may have switched the agent off, as WokerAI does at a station, so it is enabled
        // before it gets its destination.
        if (!nav->enabled) nav->SetEnabled(true);
        nav->isStopped = false;
        nav->SetDestination(destination);
    }
    ShowWalk(ani, true);
}

void Stop(eng::GameObject& character, const eng::Ref<eng::NavAgent>& nav,
          const eng::Ref<eng::Animator>& ani, const glm::vec3& scale) {
    ShowWalk(ani, false);
    character.world().Get<eng::Tweens>().Scale(character, scale, 0.1f);
    if (nav) nav->isStopped = true;
}

}  // namespace Walking
