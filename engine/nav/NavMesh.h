#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

class dtNavMesh;

namespace eng {

// The walkable mesh of a level: a flat rectangular floor with box obstacles standing on it
// (stations, walls). The mesh is kept in square tiles (Recast layers in a Detour tile cache), so
// adding or removing an obstacle rebuilds only the few tiles it touches. All building happens in
// small deterministic slices (DoWork, a few tiles per navigation step) or at once (BuildNow).
// The floor edge and every obstacle keep a clearance of the agent radius.
class NavMesh {
public:
    struct Settings {
        float cellSize = 0.1f;      // horizontal resolution
        float cellHeight = 0.1f;    // vertical resolution
        float agentRadius = 0.25f;  // clearance kept from floor edges and obstacles
        float agentHeight = 2.0f;
        float maxClimb = 0.3f;
        int tileCells = 48;  // tile side in cells
        int maxObstaclePieces = 1024;
    };
    using ObstacleId = uint32_t;  // 0 is never a valid id

    NavMesh();
    explicit NavMesh(const Settings& settings);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the floor (the obstacles stay). The new mesh starts empty and fills in over the
    // following DoWork calls, or at once with BuildNow.
    void SetFloor(const glm::vec2& minXZ, const glm::vec2& maxXZ, float y);
    // Forgets floor, obstacles and mesh.
    void Clear();
    bool hasFloor() const;
    float floorY() const;

    // A box obstacle; yaw in degrees about +y (yaw 90 turns the box's +z onto +x).
    ObstacleId AddBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees);
    bool RemoveBox(ObstacleId id);
    int obstacleCount() const;

    // Builds at most floorTiles floor tiles and applies at most obstacleTiles obstacle tile
    // rebuilds. Returns true when nothing is left to do.
    bool DoWork(int floorTiles, int obstacleTiles);
    // Finishes all pending work now (level start-up, tests).
    void BuildNow();
    bool upToDate() const;
    // True once every floor tile exists (obstacle changes may still be pending).
    bool floorBuilt() const;

    // The nearest point of the mesh within the box of these half extents around p.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& p, const glm::vec3& halfExtents) const;
    // The Detour mesh (null without a floor). It is replaced by SetFloor and Clear.
    dtNavMesh* detourMesh() const;
    const Settings& settings() const { return settings_; }

private:
    struct Impl;
    Settings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
