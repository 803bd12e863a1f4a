#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"

namespace eng {
namespace {

// True when the mesh has a polygon right under p.
bool Walkable(const NavMesh& mesh, float x, float z) {
    const auto p = mesh.NearestPoint(glm::vec3(x, 0.0f, z), glm::vec3(0.01f, 1.0f, 0.01f));
    return p.has_value() && std::fabs(p->x - x) < 0.02f && std::fabs(p->z - z) < 0.02f;
}

// How far p lies outside the box along the box's own axes (0 inside): the obstacle is widened by
// the radius with square corners.
float OutsideBox(const glm::vec2& p, const glm::vec2& center, const glm::vec2& half,
                 float yawDegrees) {
    const float yaw = glm::radians(yawDegrees);
    const glm::vec2 d = p - center;
    // Local +x is world (cos, -sin), local +z is world (sin, cos).
    const glm::vec2 local(d.x * std::cos(yaw) - d.y * std::sin(yaw),
                          d.x * std::sin(yaw) + d.y * std::cos(yaw));
    const glm::vec2 out = glm::max(glm::abs(local) - half, glm::vec2(0.0f));
    return std::max(out.x, out.y);
}

void BuildFloor(NavMesh& mesh) {
    mesh.SetFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
    mesh.BuildNow();
}

TEST(NavMeshTest, FloorKeepsTheAgentRadiusFromItsEdges) {
    NavMesh mesh;
    mesh.SetFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
    EXPECT_FALSE(mesh.upToDate());
    mesh.BuildNow();
    ASSERT_TRUE(mesh.upToDate());
    EXPECT_TRUE(Walkable(mesh, 0.0f, 0.0f));
    EXPECT_TRUE(Walkable(mesh, 9.5f, 14.5f));
    // The margin is the radius rounded up to whole cells (0.25 -> 0.3 at 0.1 m cells).
    const struct {
        glm::vec3 outside;
        glm::vec2 expected;
    } edges[] = {
        {{-10.5f, 0.0f, 0.0f}, {-9.7f, 0.0f}},
        {{10.5f, 0.0f, 3.0f}, {9.7f, 3.0f}},
        {{2.0f, 0.0f, -15.5f}, {2.0f, -14.7f}},
        {{-4.0f, 0.0f, 15.5f}, {-4.0f, 14.7f}},
    };
    for (const auto& e : edges) {
        const auto p = mesh.NearestPoint(e.outside, glm::vec3(2.0f));
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->x, e.expected.x, 0.06f);
        EXPECT_NEAR(p->z, e.expected.y, 0.06f);
        EXPECT_EQ(p->y, 0.0f);
    }
    EXPECT_FALSE(mesh.NearestPoint({0.0f, 0.0f, 20.0f}, glm::vec3(1.0f)).has_value());
}

TEST(NavMeshTest, FloorHeightIsTheOneGiven) {
    NavMesh mesh;
    mesh.SetFloor({0.0f, 0.0f}, {6.0f, 6.0f}, 1.5f);
    mesh.BuildNow();
    const auto p = mesh.NearestPoint({3.0f, 1.5f, 3.0f}, glm::vec3(0.5f));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->y, 1.5f);
    EXPECT_FALSE(mesh.NearestPoint({3.0f, 5.0f, 3.0f}, glm::vec3(0.5f)).has_value());
}

// Every obstacle blocks its footprint widened by the agent radius, whatever its turn and however
// many tiles it spans, and leaves the floor around it walkable.
TEST(NavMeshTest, ObstaclesBlockTheirFootprintPlusTheRadius) {
    const struct {
        const char* name;
        glm::vec3 center;
        glm::vec3 half;
        float yaw;
    } boxes[] = {
        {"station", {-5.0f, 0.5f, -8.0f}, {0.6f, 0.5f, 0.6f}, 0.0f},
        {"turned desk", {4.0f, 0.5f, -7.0f}, {1.2f, 0.5f, 0.4f}, 30.0f},
        {"quarter turn", {-4.0f, 0.5f, 6.0f}, {1.5f, 0.5f, 0.3f}, 90.0f},
        {"long wall over many tiles", {0.0f, 1.0f, 0.5f}, {8.0f, 1.0f, 0.15f}, 0.0f},
        {"diagonal wall", {4.0f, 1.0f, 9.0f}, {3.5f, 1.0f, 0.2f}, -45.0f},
    };
    const float r = NavMesh::Settings().agentRadius;
    const float tolerance = 0.12f;  // about a cell
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        NavMesh mesh;
        BuildFloor(mesh);
        mesh.AddBox(b.center, b.half, b.yaw);
        mesh.BuildNow();
        int blocked = 0, open = 0;
        for (float x = b.center.x - 9.0f; x <= b.center.x + 9.0f; x += 0.07f) {
            for (float z = b.center.z - 9.0f; z <= b.center.z + 9.0f; z += 0.07f) {
                if (std::fabs(x) > 9.5f || std::fabs(z) > 14.5f) continue;
                const float d =
                    OutsideBox({x, z}, {b.center.x, b.center.z}, {b.half.x, b.half.z}, b.yaw);
                if (d < r - tolerance) {
                    ++blocked;
                    ASSERT_FALSE(Walkable(mesh, x, z))
                        << "walkable at " << x << "," << z << " (" << d << " from the box)";
                } else if (d > r + tolerance) {
                    ++open;
                    ASSERT_TRUE(Walkable(mesh, x, z))
                        << "blocked at " << x << "," << z << " (" << d << " from the box)";
                }
            }
        }
        EXPECT_GT(blocked, 50);
        EXPECT_GT(open, 1000);
    }
}

TEST(NavMeshTest, ObstacleChangesAreAppliedInSmallSteps) {
    NavMesh mesh;
    BuildFloor(mesh);
    const auto id = mesh.AddBox({0.0f, 0.5f, 0.0f}, {3.0f, 0.5f, 3.0f}, 0.0f);
    EXPECT_FALSE(mesh.upToDate());
    EXPECT_TRUE(Walkable(mesh, 0.0f, 0.0f));
    // One tile rebuild per call: the box covers several tiles, so it takes several calls.
    int calls = 0;
    while (!mesh.DoWork(0, 1)) ++calls;
    EXPECT_GE(calls, 2);
    EXPECT_FALSE(Walkable(mesh, 0.0f, 0.0f));
    EXPECT_FALSE(Walkable(mesh, 2.9f, -2.9f));

    EXPECT_TRUE(mesh.RemoveBox(id));
    EXPECT_FALSE(mesh.RemoveBox(id));
    EXPECT_FALSE(mesh.upToDate());
    mesh.BuildNow();
    EXPECT_TRUE(Walkable(mesh, 0.0f, 0.0f));
    EXPECT_TRUE(Walkable(mesh, 2.9f, -2.9f));
    EXPECT_EQ(mesh.obstacleCount(), 0);
}

TEST(NavMeshTest, FloorTilesAreBuiltAFewAtATime) {
    NavMesh mesh;
    mesh.SetFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
    int calls = 1;
    while (!mesh.DoWork(2, 8)) ++calls;
    // 20 x 30 m at 4.8 m tiles is 5 x 7 tiles, two per call.
    EXPECT_EQ(calls, 18);
    EXPECT_TRUE(Walkable(mesh, 9.0f, 14.0f));
}

TEST(NavMeshTest, ObstaclesSurviveANewFloorAndTheOrderDoesNotMatter) {
    NavMesh mesh;
    // Added before any floor exists, then the floor is replaced once.
    mesh.AddBox({1.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f}, 0.0f);
    mesh.SetFloor({-5.0f, -5.0f}, {5.0f, 5.0f}, 0.0f);
    mesh.BuildNow();
    EXPECT_FALSE(Walkable(mesh, 1.0f, 1.0f));
    mesh.SetFloor({-8.0f, -8.0f}, {8.0f, 8.0f}, 0.0f);
    mesh.BuildNow();
    EXPECT_FALSE(Walkable(mesh, 1.0f, 1.0f));
    EXPECT_TRUE(Walkable(mesh, 7.0f, 7.0f));
    mesh.Clear();
    EXPECT_FALSE(mesh.hasFloor());
    EXPECT_EQ(mesh.detourMesh(), nullptr);
    EXPECT_EQ(mesh.obstacleCount(), 0);
}

TEST(NavMeshTest, BoxesAboveHeadHeightDoNotBlock) {
    NavMesh mesh;
    BuildFloor(mesh);
    mesh.AddBox({0.0f, 3.5f, 0.0f}, {1.0f, 0.5f, 1.0f}, 0.0f);  // a sign overhead
    mesh.AddBox({4.0f, 0.2f, 4.0f}, {1.0f, 0.2f, 1.0f}, 0.0f);  // a low crate
    mesh.BuildNow();
    EXPECT_TRUE(Walkable(mesh, 0.0f, 0.0f));
    EXPECT_FALSE(Walkable(mesh, 4.0f, 4.0f));
}

TEST(NavMeshTest, ManyObstaclesAtOnceAreAllApplied) {
    // More requests than the tile cache takes in one batch.
    NavMesh mesh;
    BuildFloor(mesh);
    std::vector<glm::vec2> centers;
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 9; ++j)
            centers.emplace_back(-8.0f + 1.5f * float(j), -13.0f + 2.3f * float(i));
    }
    for (const auto& c : centers) mesh.AddBox({c.x, 0.5f, c.y}, {0.2f, 0.5f, 0.2f}, 0.0f);
    mesh.BuildNow();
    for (const auto& c : centers) EXPECT_FALSE(Walkable(mesh, c.x, c.y)) << c.x << "," << c.y;
    EXPECT_TRUE(Walkable(mesh, -7.25f, -11.85f));
}

}  // namespace
}  // namespace eng
