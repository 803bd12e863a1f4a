#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

class NavWorld;

// A character's agent on the level's walkable mesh. While switched on it owns the character's
// position: the navigation step walks it towards its destination, around obstacles and other
// agents, and writes the result to the transform (x and z from the walk, y the floor's height),
// turning the character to face where it walks. Switched off it leaves the character alone, so
// tweens or code may move it; switched on again it is put back on the mesh where the character
// stands and waits for its next destination. Stopping keeps the destination; resuming walks on.
// An agent made before the level's mesh exists is placed as soon as the mesh is there.
class NavAgent : public Component {
public:
    NavAgent() = default;
    ~NavAgent() override;

    float speed = 3.5f;         // maximum speed, metres per second
    float acceleration = 8.0f;  // metres per second squared
    float radius = 0.25f;       // keeps agents at markers 0.8 apart clear of each other
    float stoppingDistance = 0.0f;
    bool isStopped = false;       // stopped: no velocity, the destination is kept
    bool updateRotation = true;   // turn the character to face its walking direction
    float angularSpeed = 720.0f;  // degrees per second; 0 turns at once

    // Walks to the point of the mesh nearest to target. Returns false when the agent is switched
    // off or no mesh point is near the target; the agent's path is then left as it was.
    bool SetDestination(const glm::vec3& target);
    // Forgets the destination; the agent comes to a halt where it is.
    void ResetPath();
    // Switches the agent on or off (the component's `enabled`). Off: removed from the crowd,
    // destination forgotten. On: placed on the mesh at the character's position, no destination.
    void SetEnabled(bool on);

    // The destination as requested (zero without one).
    glm::vec3 destination() const { return destination_; }
    // True from SetDestination until the destination is reset, the agent is switched off or the
    // destination is lost (no longer on the mesh). Arriving does not clear it.
    bool hasPath() const { return hasDestination_; }
    // Length of the path still to walk (0 without a destination).
    float remainingDistance() const;
    glm::vec3 velocity() const;
    // True while the agent is switched on and standing on the mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // True once the agent has come to rest at its destination (or the reachable end of its path).
    bool arrived() const { return arrived_; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class NavWorld;
    bool wantsMesh() const;
    NavWorld* FindWorld();

    NavWorld* nav_ = nullptr;
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool targetKnown_ = false;  // target_ is the destination snapped to the mesh
    glm::vec3 destination_{0.0f};
    glm::vec3 target_{0.0f};
    bool arrived_ = false;
    glm::vec3 pathEnd_{0.0f};  // where the path ended when the agent came to rest
    // Stuck relief: how long the agent has walked without getting anywhere, from where, and for
    // how much longer it passes through other agents.
    float stuckFor_ = 0.0f;
    glm::vec3 stuckFrom_{0.0f};
    float passFor_ = 0.0f;
    // Shown ahead of the crowd's position since its last step.
    bool carried_ = false;
    // Values last handed to the crowd.
    float appliedSpeed_ = -1.0f;
    float appliedAcceleration_ = -1.0f;
    float appliedRadius_ = -1.0f;
};

}  // namespace eng
