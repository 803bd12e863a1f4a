/*
 * Forwards a character's walking requests to the NavWorld of its world and does no path finding
 * itself. The link is looked up on first need, so commands try again until a NavWorld is found.
 * Queries only read the link and give zero without one.
 */
#include "engine/nav/NavAgent.h"

#include "engine/log/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

NavAgent::~NavAgent() {
    if (nav_) nav_->Unregister(this);
}

void NavAgent::Awake() {
    if (!FindWorld()) {
        Log::Error("NavAgent on \"" + gameObject().name +
                   "\" needs NavWorld::Install on its world");
    }
}

void NavAgent::OnDestroy() {
    if (nav_) nav_->Unregister(this);
}

NavWorld* NavAgent::FindWorld() {
    if (!nav_ && alive()) {
        // Nothing in this class assigns nav_; the value returned below depends on Register, which
        // can set it because NavWorld is a friend.
        if (NavWorld* n = world().Find<NavWorld>()) n->Register(this);
    }
    return nav_;
}

bool NavAgent::wantsMesh() const {
    return alive() && enabled && gameObject().activeInHierarchy();
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    NavWorld* n = FindWorld();
    return n && n->SetAgentDestination(*this, target);
}

void NavAgent::ResetPath() {
    if (NavWorld* n = FindWorld()) n->ResetAgentPath(*this);
}

void NavAgent::SetEnabled(bool on) {
    if (NavWorld* n = FindWorld()) {
        n->SetAgentEnabled(*this, on);
    } else {
        enabled = on;
    }
}

float NavAgent::remainingDistance() const {
    return nav_ ? nav_->RemainingDistance(*this) : 0.0f;
}

glm::vec3 NavAgent::velocity() const {
    return nav_ ? nav_->Velocity(*this) : glm::vec3(0.0f);
}

}  // namespace eng
