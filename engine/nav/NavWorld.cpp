#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// An agent this close to the end of its path has arrived and is brought to rest.
constexpr float kArriveDistance = 0.05f;
// A resting agent pushed further than this from where it stopped walks back.
constexpr float kDriftDistance = 0.15f;
// Within this distance of the end of its path (in sight) an agent walks straight in: the
// avoidance would keep it from targets near the mesh edge, which the mesh already keeps clear.
constexpr float kFinalApproach = 1.0f;
// Below this speed a character keeps its facing.
constexpr float kFaceSpeed = 0.1f;
// The crowd moves at most this often; between its steps walking characters carry on at the
// velocity of the last step. Longer frames are walked in several crowd updates of at most this
// length.
constexpr float kMaxSubstep = 1.0f / 30.0f;
// Frame times add up with rounding: a step falls due this much early.
constexpr double kStepSlack = 1e-5;
constexpr int kMaxSubsteps = 8;
// How far from a character or a destination the mesh is searched.
constexpr float kSearchHorizontal = 2.0f;
constexpr float kSearchVertical = 2.0f;

// A walking agent that gets no further than kStuckDistance in kStuckTime is stuck: two agents
// that meet head-on in a gap one agent wide hold each other there for ever. For kPassTime it
// then walks through other agents (they still step aside from it, it does not from them).
constexpr float kStuckDistance = 0.3f;
constexpr float kStuckTime = 2.0f;
constexpr float kPassTime = 1.5f;

constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

float Dist2D(const float* a, const float* b) {
    return dtVdist2D(a, b);
}

// How far an agent looks for others to avoid and to step aside from; passing, not at all.
float QueryRange(float radius, bool passing) {
    return passing ? 0.0f : radius * 12.0f;
}

struct Snapped {
    dtPolyRef ref = 0;
    float pos[3] = {0, 0, 0};
};

Snapped Snap(const dtCrowd& crowd, const glm::vec3& p) {
    Snapped s;
    const float center[3] = {p.x, p.y, p.z};
    const float half[3] = {kSearchHorizontal, kSearchVertical, kSearchHorizontal};
    crowd.getNavMeshQuery()->findNearestPoly(center, half, crowd.getFilter(0), &s.ref, s.pos);
    return s;
}

float WrapAngle(float a) {
    while (a > glm::pi<float>()) a -= glm::two_pi<float>();
    while (a < -glm::pi<float>()) a += glm::two_pi<float>();
    return a;
}

}  // namespace

NavWorld::NavWorld() : NavWorld(Settings()) {}

NavWorld::NavWorld(const Settings& settings) : settings_(settings), mesh_(settings.mesh) {
    settings_.maxAgents = std::max(settings_.maxAgents, 1);
    settings_.maxAgentRadius = std::max(settings_.maxAgentRadius, 0.05f);
}

NavWorld::~NavWorld() {
    for (NavAgent* a : agents_) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
    dtFreeCrowd(crowd_);
}

void NavWorld::Step(World& world) {
    Step(world.clock().deltaTime());
}

// ---- mesh

void NavWorld::BuildFloor(const glm::vec2& minXZ, const glm::vec2& maxXZ, float y) {
    mesh_.SetFloor(minXZ, maxXZ, y);
    ResetCrowd();
}

NavWorld::ObstacleId NavWorld::AddObstacleBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                              float yawDegrees) {
    return mesh_.AddBox(center, halfExtents, yawDegrees);
}

bool NavWorld::RemoveObstacle(ObstacleId id) {
    return mesh_.RemoveBox(id);
}

void NavWorld::BuildNow() {
    mesh_.BuildNow();
}

void NavWorld::Clear() {
    mesh_.Clear();
    for (NavAgent* a : agents_) {
        a->hasDestination_ = false;
        a->targetKnown_ = false;
    }
    ResetCrowd();
}

std::optional<glm::vec3> NavWorld::NearestPoint(const glm::vec3& p, float maxDistance) const {
    return mesh_.NearestPoint(p, glm::vec3(maxDistance, kSearchVertical, maxDistance));
}

int NavWorld::placedAgentCount() const {
    return int(std::count_if(agents_.begin(), agents_.end(),
                             [](const NavAgent* a) { return a->isOnNavMesh(); }));
}

// A new Detour mesh needs a new crowd; every agent waits to be placed again.
void NavWorld::ResetCrowd() {
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->targetKnown_ = false;
        a->arrived_ = false;
    }
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    sinceCrowdStep_ = 0.0;
    dtNavMesh* nav = mesh_.detourMesh();
    if (!nav) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(settings_.maxAgents, settings_.maxAgentRadius, nav)) {
        Log::Error("navigation: could not create the crowd");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    // Steering samples: 5 directions on 2 rings, one refinement. Against 7 x 2 x 2 this spends
    // 42% less on avoidance (a tenth less on navigation in a busy shop of 16 plans) with the same
    // takings over six seeds within about 1% (bench_busy_save).
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
}

// ---- agents

void NavWorld::Register(NavAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
    agent->nav_ = this;
}

void NavWorld::Unregister(NavAgent* agent) {
    Unplace(*agent);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
    agent->nav_ = nullptr;
}

bool NavWorld::Place(NavAgent& a) {
    // While the floor is still being laid the character or its destination may lack their tile.
    if (!crowd_ || !mesh_.floorBuilt() || a.isOnNavMesh()) return a.isOnNavMesh();
    const Snapped at = Snap(*crowd_, a.transform().position());
    if (!at.ref) return false;
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, settings_.maxAgentRadius);
    p.height = mesh_.settings().agentHeight;
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = QueryRange(p.radius, false);
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = kUpdateFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    const int idx = crowd_->addAgent(at.pos, &p);
    if (idx < 0) {
        Log::Warning("navigation: the crowd is full; \"" + a.gameObject().name +
                     "\" waits for a place");
        return false;
    }
    a.crowdIndex_ = idx;
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.arrived_ = false;
    a.transform().SetPosition(glm::vec3(at.pos[0], mesh_.floorY(), at.pos[2]));
    Halt(a);
    if (a.hasDestination_ && !Walk(a)) a.hasDestination_ = false;
    return true;
}

void NavWorld::Unplace(NavAgent& a) {
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.targetKnown_ = false;
    a.arrived_ = false;
    a.stuckFor_ = 0.0f;
    a.passFor_ = 0.0f;
    a.carried_ = false;
}

// Snaps the destination to the mesh and, unless the agent is stopped, sets it walking there.
bool NavWorld::Walk(NavAgent& a) {
    const Snapped to = Snap(*crowd_, a.destination_);
    if (!to.ref) return false;
    a.target_ = glm::vec3(to.pos[0], to.pos[1], to.pos[2]);
    a.targetKnown_ = true;
    a.arrived_ = false;
    if (!a.isStopped) crowd_->requestMoveTarget(a.crowdIndex_, to.ref, to.pos);
    return true;
}

// Brings the agent to rest at once, where its character is shown (the crowd keeps it on the
// mesh at its next step). A zero velocity request (rather than no request) keeps the avoidance
// from sliding a resting agent about.
void NavWorld::Halt(NavAgent& a) {
    const float zero[3] = {0, 0, 0};
    crowd_->requestMoveVelocity(a.crowdIndex_, zero);
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (a.carried_) dtVmad(ag->npos, ag->npos, ag->vel, float(sinceCrowdStep_));
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

bool NavWorld::SetAgentDestination(NavAgent& a, const glm::vec3& target) {
    if (!a.wantsMesh()) return false;
    if (!Place(a)) {
        // No mesh yet (or still being built): remember the destination for the placement.
        if (mesh_.floorBuilt()) return false;
        a.destination_ = target;
        a.hasDestination_ = true;
        a.targetKnown_ = false;
        return true;
    }
    const glm::vec3 previous = a.destination_;
    a.destination_ = target;
    if (!Walk(a)) {
        a.destination_ = previous;
        return false;
    }
    a.hasDestination_ = true;
    return true;
}

void NavWorld::SetAgentEnabled(NavAgent& a, bool on) {
    if (on && a.enabled && a.isOnNavMesh()) return;
    a.enabled = on;
    if (!on) {
        Unplace(a);
        a.hasDestination_ = false;
        return;
    }
    a.hasDestination_ = false;
    if (a.wantsMesh()) Place(a);
}

void NavWorld::ResetAgentPath(NavAgent& a) {
    a.hasDestination_ = false;
    a.targetKnown_ = false;
    a.arrived_ = false;
    if (a.isOnNavMesh()) Halt(a);
}

float NavWorld::RemainingDistance(const NavAgent& a) const {
    if (!a.hasDestination_) return 0.0f;
    if (!a.isOnNavMesh() || !a.targetKnown_) {
        const glm::vec3 d = a.destination_ - a.transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (a.arrived_) {
        const float end[3] = {a.pathEnd_.x, a.pathEnd_.y, a.pathEnd_.z};
        return Dist2D(ag->npos, end);
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) {
        const float to[3] = {a.target_.x, a.target_.y, a.target_.z};
        return Dist2D(ag->npos, to);
    }
    // Along the corners in sight, then straight on to the end of the path.
    float length = 0.0f;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        length += Dist2D(from, &ag->cornerVerts[i * 3]);
        from = &ag->cornerVerts[i * 3];
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        length += Dist2D(from, ag->corridor.getTarget());
    }
    return length;
}

glm::vec3 NavWorld::Velocity(const NavAgent& a) const {
    if (!crowd_ || !a.isOnNavMesh()) return glm::vec3(0.0f);
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    return glm::vec3(ag->vel[0], 0.0f, ag->vel[2]);
}

// ---- the step

void NavWorld::SyncBeforeUpdate(NavAgent& a) {
    if (!a.wantsMesh()) {
        // Switched off through `enabled` or deactivated with its object.
        if (a.isOnNavMesh()) {
            Unplace(a);
            a.hasDestination_ = false;
        }
        return;
    }
    if (!a.isOnNavMesh() && !Place(a)) return;
    if (a.speed != a.appliedSpeed_ || a.acceleration != a.appliedAcceleration_ ||
        a.radius != a.appliedRadius_) {
        dtCrowdAgentParams p = crowd_->getAgent(a.crowdIndex_)->params;
        p.maxSpeed = std::max(a.speed, 0.0f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.radius = std::clamp(a.radius, 0.01f, settings_.maxAgentRadius);
        p.collisionQueryRange = QueryRange(p.radius, a.passFor_ > 0.0f);
        p.pathOptimizationRange = p.radius * 30.0f;
        crowd_->updateAgentParameters(a.crowdIndex_, &p);
        a.appliedSpeed_ = a.speed;
        a.appliedAcceleration_ = a.acceleration;
        a.appliedRadius_ = a.radius;
    }
    // Stopped, resting or without a destination the agent is held at rest; otherwise it walks.
    const bool rest = a.isStopped || !a.hasDestination_ || a.arrived_;
    const unsigned char state = crowd_->getAgent(a.crowdIndex_)->targetState;
    const bool resting =
        state == DT_CROWDAGENT_TARGET_VELOCITY || state == DT_CROWDAGENT_TARGET_NONE;
    if (rest && !resting) {
        Halt(a);
    } else if (!rest && resting && !Walk(a)) {
        a.hasDestination_ = false;
        Halt(a);
    }
}

void NavWorld::UpdateAvoidance(NavAgent& a, const dtCrowdAgent& ag) {
    const bool walking = ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.ncorners > 0;
    const bool finalApproach =
        walking && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) &&
        Dist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]) < kFinalApproach;
    const unsigned char flags =
        finalApproach ? (kUpdateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE) : kUpdateFlags;
    if (ag.params.updateFlags == flags) return;
    dtCrowdAgentParams p = ag.params;
    p.updateFlags = flags;
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
}

void NavWorld::UpdateStuck(NavAgent& a, const dtCrowdAgent& ag, float dt) {
    const glm::vec3 at(ag.npos[0], ag.npos[1], ag.npos[2]);
    bool passing = a.passFor_ > 0.0f;
    if (passing) {
        a.passFor_ -= dt;
        passing = a.passFor_ > 0.0f;
    }
    const bool walking = a.hasDestination_ && !a.isStopped && !a.arrived_ && a.speed > 0.0f &&
                         ag.targetState == DT_CROWDAGENT_TARGET_VALID;
    const glm::vec3 moved = at - a.stuckFrom_;
    if (!walking || passing ||
        moved.x * moved.x + moved.z * moved.z > kStuckDistance * kStuckDistance) {
        a.stuckFor_ = 0.0f;
        a.stuckFrom_ = at;
    } else if ((a.stuckFor_ += dt) >= kStuckTime) {
        a.stuckFor_ = 0.0f;
        a.passFor_ = kPassTime;
        passing = true;
    }
    const float range = QueryRange(ag.params.radius, passing);
    if (ag.params.collisionQueryRange == range) return;
    dtCrowdAgentParams p = ag.params;
    p.collisionQueryRange = range;
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
}

void NavWorld::SyncAfterUpdate(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The mesh under the agent went away (an obstacle was put over it): place it again.
        Unplace(a);
        if (!Place(a)) return;
        ag = crowd_->getAgent(a.crowdIndex_);
    }
    UpdateAvoidance(a, *ag);
    UpdateStuck(a, *ag, dt);
    if (a.hasDestination_ && !a.isStopped) {
        const float stopAt = std::max(a.stoppingDistance, kArriveDistance);
        if (!a.arrived_) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                const float* end = ag->corridor.getTarget();
                if (Dist2D(ag->npos, end) <= stopAt) {
                    a.pathEnd_ = glm::vec3(end[0], end[1], end[2]);
                    Halt(a);
                    a.arrived_ = true;
                }
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                // No path could be found: the destination is given up.
                a.hasDestination_ = false;
                Halt(a);
            }
        } else {
            const float end[3] = {a.pathEnd_.x, a.pathEnd_.y, a.pathEnd_.z};
            if (Dist2D(ag->npos, end) > stopAt + kDriftDistance && !Walk(a))
                a.hasDestination_ = false;
        }
    }

    a.transform().SetPosition(glm::vec3(ag->npos[0], mesh_.floorY(), ag->npos[2]));
    a.carried_ = false;
}

// Between crowd steps: on from the crowd's position at its velocity for the time since.
void NavWorld::Carry(NavAgent& a, float since) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    const bool moving = ag->vel[0] != 0.0f || ag->vel[2] != 0.0f;
    // Brought to rest since the step: back to where the crowd holds it.
    if (!moving && !a.carried_) return;
    a.carried_ = moving;
    if (!moving) since = 0.0f;
    a.transform().SetPosition(glm::vec3(ag->npos[0] + ag->vel[0] * since, mesh_.floorY(),
                                        ag->npos[2] + ag->vel[2] * since));
}

// Turns the character towards its walking direction, at most its angular speed for dt.
void NavWorld::Face(NavAgent& a, float dt) {
    if (!a.updateRotation) return;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    const glm::vec2 v(ag->vel[0], ag->vel[2]);
    if (glm::length(v) <= kFaceSpeed) return;
    Transform& t = a.transform();
    const glm::vec3 f = t.forward();
    const float current = std::atan2(f.x, f.z);
    const float wanted = std::atan2(v.x, v.y);
    const float turn = WrapAngle(wanted - current);
    if (turn == 0.0f) return;
    const float maxTurn = glm::radians(a.angularSpeed) * dt;
    const float yaw = (a.angularSpeed <= 0.0f || std::fabs(turn) <= maxTurn)
                          ? wanted
                          : current + std::copysign(maxTurn, turn);
    t.SetForward(glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)));
}

void NavWorld::Step(float dt) {
    mesh_.DoWork(settings_.floorTilesPerStep, settings_.obstacleTilesPerStep);
    if (!crowd_) return;
    for (size_t i = 0; i < agents_.size(); ++i) SyncBeforeUpdate(*agents_[i]);
    if (dt > 0.0f) sinceCrowdStep_ += double(dt);
    if (sinceCrowdStep_ + kStepSlack >= double(kMaxSubstep)) {
        const float span = float(sinceCrowdStep_);
        sinceCrowdStep_ = 0.0;
        const int steps = std::min(kMaxSubsteps, int(std::ceil(span / kMaxSubstep - 1e-4f)));
        const float h = std::min(span / float(std::max(steps, 1)), kMaxSubstep);
        for (int i = 0; i < steps; ++i) crowd_->update(h, nullptr);
        for (size_t i = 0; i < agents_.size(); ++i) {
            if (agents_[i]->isOnNavMesh()) SyncAfterUpdate(*agents_[i], span);
        }
    } else {
        const float since = float(sinceCrowdStep_);
        for (size_t i = 0; i < agents_.size(); ++i) {
            if (agents_[i]->isOnNavMesh()) Carry(*agents_[i], since);
        }
    }
    for (size_t i = 0; i < agents_.size(); ++i) {
        if (agents_[i]->isOnNavMesh()) Face(*agents_[i], dt);
    }
}

}  // namespace eng
