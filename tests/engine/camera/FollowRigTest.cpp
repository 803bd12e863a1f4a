#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FollowRig.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace {

using eng::FollowRig;
using eng::GameObject;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class FollowRigTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the world has to come first: the
    // lines below install into it and create objects in it.
    eng::World world;
    eng::CameraSystem& cameras = world.Install<eng::CameraSystem>(eng::World::Phase::Navigation);
    eng::Camera* camera = world.CreateObject("camera")->AddComponent<eng::Camera>();
    GameObject* focus = world.CreateObject("focus");
    GameObject* lookTarget = world.CreateObject("look");

    // The rig comes back enabled and without targets; a test that wants it idle must switch it off
    // before running a frame.
    FollowRig* MakeRig(const char* name, const glm::vec3& offset) {
        auto* rig = world.CreateObject(name)->AddComponent<FollowRig>();
        rig->followOffset = offset;
        return rig;
    }
    glm::vec3 cameraPosition() const { return camera->transform().position(); }
};

TEST_F(FollowRigTest, RigPlacesTheMainCameraEveryFrame) {
    focus->transform.SetPosition({0, 0, 4});
    lookTarget->transform.SetPosition({0, 0, 6});
    FollowRig* rig = MakeRig("rig", {0, 10, -8});
    rig->follow = focus;
    rig->lookAt = lookTarget;
    world.RunFrames(1);
    // The camera stands at the followed position plus the offset: z 4 - 8 = -4. From there the
    // target at z 6 is 10 down and 10 ahead, which gives the direction below.
    ExpectNear(cameraPosition(), {0, 10, -4});
    ExpectNear(camera->transform().forward(), glm::normalize(glm::vec3(0, -10, 10)));
    // The projection of the look-at target is the screen centre.
    const glm::vec3 s = camera->WorldToScreenPoint({0, 0, 6});
    // Half of a view 540 wide and 960 high.
    EXPECT_NEAR(s.x, 270.0f, 1e-2f);
    EXPECT_NEAR(s.y, 480.0f, 1e-2f);
    // The followed object moves while the look-at target stays, so the new place comes from follow
    // alone: z 2 - 8 = -6.
    focus->transform.SetPosition({0, 0, 2});
    world.RunFrames(1);
    ExpectNear(cameraPosition(), {0, 10, -6});
    EXPECT_EQ(cameras.activeRig(), rig);
}

TEST_F(FollowRigTest, LevelRigTakesOverFromTheGameRig) {
    focus->transform.SetPosition({1, 0, 0});
    lookTarget->transform.SetPosition({1, 0, 5});
    FollowRig* gameRig = MakeRig("game rig", {0, 5, -5});
    gameRig->follow = focus;
    gameRig->lookAt = lookTarget;
    FollowRig* levelRig = MakeRig("level rig", {0, 12, -3});
    // Switched off before the first frame; otherwise two rigs would compete for the camera.
    levelRig->enabled = false;
    world.RunFrames(1);
    ExpectNear(cameraPosition(), {1, 5, -5});

    // Hand-over: the game rig goes off, the level rig takes its targets and comes on.
    gameRig->enabled = false;
    levelRig->follow = gameRig->follow;
    levelRig->lookAt = gameRig->lookAt;
    levelRig->enabled = true;
    world.RunFrames(1);
    EXPECT_EQ(cameras.activeRig(), levelRig);
    EXPECT_EQ(levelRig->follow, focus);
    EXPECT_EQ(levelRig->lookAt, lookTarget);
    ExpectNear(cameraPosition(), {1, 12, -3});

    // With both on, the one switched on last drives the camera; switching by activation works too.
    gameRig->enabled = true;
    world.RunFrames(1);
    EXPECT_EQ(cameras.activeRig(), gameRig);
    ExpectNear(cameraPosition(), {1, 5, -5});
    // The component stays enabled and just its object goes inactive. The level rig was never
    // switched off, so it takes the camera back without being enabled again.
    gameRig->gameObject().SetActive(false);
    world.RunFrames(1);
    EXPECT_EQ(cameras.activeRig(), levelRig);
    ExpectNear(cameraPosition(), {1, 12, -3});
}

TEST_F(FollowRigTest, WithoutTargetsOrRigsTheCameraStaysWhereItWasLeft) {
    // This rig has no look-at target, and it must still place the camera.
    FollowRig* rig = MakeRig("rig", {0, 3, 0});
    rig->follow = focus;
    focus->transform.SetPosition({2, 0, 2});
    world.RunFrames(1);
    ExpectNear(cameraPosition(), {2, 3, 2});
    // The followed object is destroyed: the rig keeps its last placement, and so does the camera.
    world.Destroy(focus);
    world.RunFrames(1);
    // Nothing here resets follow; it reads as empty because its object is gone.
    EXPECT_FALSE(rig->follow);
    ExpectNear(cameraPosition(), {2, 3, 2});
    // No rig on: the camera is free to be moved by hand.
    rig->enabled = false;
    // With no active rig the frame step must not write to the camera, or this position would be
    // lost.
    camera->transform().SetPosition({9, 9, 9});
    world.RunFrames(1);
    EXPECT_EQ(cameras.activeRig(), nullptr);
    ExpectNear(cameraPosition(), {9, 9, 9});
    // Destroying a rig that is already off must not bring it back as the active one.
    world.Destroy(&rig->gameObject());
    world.RunFrames(1);
    EXPECT_EQ(cameras.activeRig(), nullptr);
}

TEST(FollowRigSetup, CamerasRegisterBeforeTheStepIsInstalledIntoTheSameSystem) {
    eng::World world;
    eng::CameraSystem& plain = world.Install<eng::CameraSystem>();  // without its frame step
    auto* camera = world.CreateObject("camera")->AddComponent<eng::Camera>();
    EXPECT_EQ(plain.mainCamera(), camera);
    eng::CameraSystem& a = world.Install<eng::CameraSystem>(eng::World::Phase::Navigation);
    EXPECT_EQ(&a, &plain);
    EXPECT_EQ(&world.Install<eng::CameraSystem>(eng::World::Phase::Navigation), &a);
    EXPECT_EQ(a.mainCamera(), camera);
}

// A camera or a rig does not make the system it registers with: in a world without one, its
// creation fails naming the missing service, and no system appears.
TEST(FollowRigSetup, WithoutACameraSystemTheCreationFailsNamingIt) {
    eng::Log::SetEcho(false);
    for (const bool rig : {false, true}) {
        SCOPED_TRACE(rig ? "rig" : "camera");
        eng::Log::Clear();
        eng::World world;
        eng::GameObject* object = world.CreateObject("c");
        if (rig) {
            object->AddComponent<FollowRig>();
        } else {
            object->AddComponent<eng::Camera>();
        }
        ASSERT_EQ(eng::Log::Errors().size(), 1u);
        EXPECT_NE(eng::Log::Errors()[0].find("CameraSystem"), std::string::npos)
            << eng::Log::Errors()[0];
        EXPECT_EQ(world.Find<eng::CameraSystem>(), nullptr);
    }
    eng::Log::SetEcho(true);
}

}  // namespace
