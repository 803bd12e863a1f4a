#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/nav/NavMesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace eng {

class NavAgent;
class World;

// The navigation service of a world: the level's walkable mesh and the crowd of agents on it.
// Its step runs in the navigation phase of every frame: a few tiles of pending mesh work, then,
// once at least 1/30 s has passed since the last, one crowd update over the time since, and
// every agent's position written back to its character. On the frames between crowd updates a
// walking character carries on from the crowd's position at the crowd's velocity, so that it
// moves smoothly at any frame rate; it turns towards where it walks on every frame. Everything is
// deterministic for the same inputs and frame times. The mesh is dropped before a scene load; the
// next level builds its own.
class NavWorld {
public:
    struct Settings {
        NavMesh::Settings mesh;
        int maxAgents = 128;
        float maxAgentRadius = 1.0f;
        int floorTilesPerStep = 2;     // a floor tile costs well under a millisecond
        int obstacleTilesPerStep = 8;  // an obstacle tile rebuild costs a tenth of that
    };
    using ObstacleId = NavMesh::ObstacleId;

    NavWorld();
    explicit NavWorld(const Settings& settings);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The level's floor: a rectangle at height y. Replaces the previous floor; obstacles stay.
    // The mesh fills in over the next steps (a few tiles each), or at once with BuildNow.
    void BuildFloor(const glm::vec2& minXZ, const glm::vec2& maxXZ, float y);
    // A box standing on the floor; takes effect over the next steps (only the tiles it touches
    // are rebuilt), or at once with BuildNow. yaw in degrees about +y.
    ObstacleId AddObstacleBox(const glm::vec3& center, const glm::vec3& halfExtents,
                              float yawDegrees = 0.0f);
    bool RemoveObstacle(ObstacleId id);
    // Finishes pending mesh work now: for level start-up and tests.
    void BuildNow();
    bool meshUpToDate() const { return mesh_.upToDate(); }
    // Drops floor, obstacles and mesh; agents wait for the next floor.
    void Clear();

    // The point of the mesh nearest to p within maxDistance horizontally.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& p, float maxDistance = 1.0f) const;
    const NavMesh& mesh() const { return mesh_; }
    int placedAgentCount() const;

    // One navigation step of dt seconds.
    void Step(float dt);
    // The installed service's frame step (navigation phase), and its clearing before a scene
    // loads.
    void Step(World& world);
    void BeforeSceneLoad(World&) { Clear(); }

private:
    friend class NavAgent;
    void Register(NavAgent* agent);
    void Unregister(NavAgent* agent);
    void ResetCrowd();

    // What NavAgent asks of its world.
    bool SetAgentDestination(NavAgent& a, const glm::vec3& target);
    void SetAgentEnabled(NavAgent& a, bool on);
    void ResetAgentPath(NavAgent& a);
    float RemainingDistance(const NavAgent& a) const;
    glm::vec3 Velocity(const NavAgent& a) const;

    // The steps of an agent's life on the crowd.
    bool Place(NavAgent& a);
    void Unplace(NavAgent& a);
    bool Walk(NavAgent& a);
    void Halt(NavAgent& a);
    void SyncBeforeUpdate(NavAgent& a);
    void SyncAfterUpdate(NavAgent& a, float dt);
    void UpdateAvoidance(NavAgent& a, const dtCrowdAgent& ag);
    void UpdateStuck(NavAgent& a, const dtCrowdAgent& ag, float dt);
    void Carry(NavAgent& a, float since);
    void Face(NavAgent& a, float dt);

    Settings settings_;
    NavMesh mesh_;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavAgent*> agents_;  // in registration order
    double sinceCrowdStep_ = 0.0;    // game seconds since the crowd last moved
};

}  // namespace eng
