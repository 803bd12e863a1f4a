/*
 * Casts rays at box colliders, first at one turned and scaled box through BoxCollider::Raycast,
 * then through Physics::Raycast across a whole world. The first half runs a table of rays against
 * that box and compares hit flag and distance. The second half puts two boxes on the z axis and
 * switches them off and on to see which one the world reports.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/camera/BoxCollider.h"
#include "engine/camera/Physics.h"
#include "engine/scene/World.h"

namespace {

using eng::BoxCollider;
using eng::Ray;

TEST(BoxColliderTest, RaysAgainstATurnedScaledBox) {
    eng::World world;
    auto* o = world.CreateObject("box");
    o->transform.SetPosition({0, 0, 10});
    o->transform.SetLocalScale({2, 2, 2});
    o->transform.SetEulerAngles({0, 45, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->center = {0, 0.5f, 0};  // a unit box, doubled: 2 x 2 x 2 world units, from y 0 to 2
    const float inf = std::numeric_limits<float>::infinity();
    const float corner =
        std::sqrt(2.0f);  // the turned box's near edge is sqrt(2) nearer than its centre
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        bool hit;
        float distance;
    };
    // The box spans sqrt(2), about 1.414, to either side of x 0 after its 45 degree turn, so a ray
    // at x 1.5 just misses.
    const std::vector<Case> cases = {
        {"straight at the edge", {{0, 1, 0}, {0, 0, 1}}, inf, true, 10 - corner},
        {"below the box", {{0, -0.5f, 0}, {0, 0, 1}}, inf, false, 0},
        {"beside the box", {{1.5f, 1, 0}, {0, 0, 1}}, inf, false, 0},
        {"pointing away", {{0, 1, 0}, {0, 0, -1}}, inf, false, 0},
        {"too short", {{0, 1, 0}, {0, 0, 1}}, 5, false, 0},
        {"from above", {{0, 20, 10}, {0, -1, 0}}, inf, true, 18},
        {"from inside", {{0, 1, 10}, {1, 0, 0}}, inf, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no hit can give, so a hit that leaves the distance unwritten fails,
        // even where 0 is expected.
        float d = -1;
        EXPECT_EQ(box->Raycast(c.ray, c.maxDistance, d), c.hit);
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
    // At scale zero the box has no volume and its matrix no inverse, so the answer must be a miss.
    o->transform.SetLocalScale({0, 0, 0});  // popping in from nothing
    float d = 0;
    EXPECT_FALSE(box->Raycast({{0, 1, 0}, {0, 0, 1}}, inf, d));
}

TEST(PhysicsTest, NearestActiveEnabledColliderWins) {
    eng::World world;
    auto make = [&world](const char* name, float z) {
        auto* o = world.CreateObject(name);
        o->transform.SetPosition({0, 0, z});
        return o->AddComponent<BoxCollider>();
    };
    // The far box is made first, so winning by creation order would fail here.
    BoxCollider* far = make("far", 20);
    BoxCollider* near = make("near", 5);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(world, ray, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.gameObject, &near->gameObject());
    // A default box reaches 0.5 from its centre: 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    near->enabled = false;
    ASSERT_TRUE(eng::Physics::Raycast(world, ray, hit));
    EXPECT_EQ(hit.collider, far);
    far->gameObject().SetActive(false);
    EXPECT_FALSE(eng::Physics::Raycast(world, ray, hit));
    near->enabled = true;
    // The near face at 4.5 lies beyond the limit of 4, and the far box is still inactive.
    EXPECT_FALSE(eng::Physics::Raycast(world, ray, hit, 4.0f));
}

}  // namespace
