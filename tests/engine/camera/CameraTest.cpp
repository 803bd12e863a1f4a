/*
 * Checks how a camera turns world points into pixels and back, and which camera the world treats
 * as the main one. The fixture's tests share a world, a camera system and one camera, and each
 * test moves the camera or changes its screen before comparing results. Forward projection is
 * first pinned to hand-worked pixels; the inverse, the rays and the matrices are then checked
 * against it. The last test builds its own world without a screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/scene/World.h"

namespace {

using eng::Camera;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    eng::World world;
    // Members are initialised in the order they are declared, so the system is in the world before
    // the camera below is created and registers with it. Moving this line under the camera would
    // break that.
    eng::CameraSystem& cameras = world.Install<eng::CameraSystem>();
    Camera* camera = world.CreateObject("camera")->AddComponent<Camera>();
};

TEST_F(CameraTest, ProjectsKnownPointsToPixels) {
    camera->fieldOfView = 90.0f;  // tan(45°) = 1 keeps the numbers plain
    // Default screen 540 x 960: the centre is (270, 480); a point at depth 2 that is 1 up sits
    // halfway to the top edge, and 1 right sits 1/aspect of the half-width to the right.
    const float aspect = 540.0f / 960.0f;
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    // The third screen number is the depth. Fourth case: 0.5 across at depth 2 is 0.25 of the
    // half-height, or 0.25 / 0.5625 of the half-width, so x is 270 + 120 = 390.
    const std::vector<Case> cases = {
        {{0, 0, 5}, {270, 480, 5}},
        {{0, 1, 2}, {270, 720, 2}},
        {{0, -1, 2}, {270, 240, 2}},
        {{0.5f, 0, 2}, {270 + 270 * 0.25f / aspect, 480, 2}},
        {{-0.5f, 0, 2}, {270 - 270 * 0.25f / aspect, 480, 2}},
    };
    for (const Case& c : cases) ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -3}).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, FollowsItsTransformAndTheScreen) {
    camera->transform().SetPosition({0, 10, -10});
    camera->transform().LookAt({0, 0, 0});
    // The target lies on the viewing axis, so its depth is the whole distance, sqrt(10² + 10²).
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {270, 480, std::sqrt(200.0f)});
    // Right of the target is right on screen; farther along +z is higher on screen.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, 1}).y, 480.0f);
    // The screen arrives after the camera was made, and the next projection already uses it: the
    // centre moves to (500, 250) while the depth stays the same.
    world.Install<eng::Screen>().SetSize(1000, 500);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {500, 250, std::sqrt(200.0f)});
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorldAndRaysHitThem) {
    camera->transform().SetPosition({3, 8, -6});
    camera->transform().SetEulerAngles({40, -15, 0});
    const std::vector<glm::vec3> points = {{3, 0, 2}, {0, 1, 5}, {6, -2, 9}, {2.5f, 4, 1}};
    for (const glm::vec3& p : points) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        // The depth in s is what makes the way back unique; the ray below gets only x and y, so it
        // can promise a line through the point and not the point itself.
        ExpectNear(camera->ScreenToWorldPoint(s), p, 2e-3f);
        const eng::Ray ray = camera->ScreenPointToRay(glm::vec2(s));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray passes through the point, ahead of its origin on the near plane.
        const float along = glm::dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        ExpectNear(ray.GetPoint(along), p, 2e-3f);
        // Measured along the view direction, not along the ray, the origin is exactly the near
        // distance away, also for points off the centre.
        EXPECT_NEAR(
            glm::dot(ray.origin - camera->transform().position(), camera->transform().forward()),
            camera->nearClipPlane, 1e-3f);
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetEulerAngles({10, 20, 0});
    const glm::vec3 p{2, 1, 9};
    const glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(p, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    EXPECT_GT(ndc.z, -1.0f);  // in front, between the planes
    EXPECT_LT(ndc.z, 1.0f);
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    // Maps -1..1 to 0..540 across and 0..960 up. Neither axis is flipped, since screen y grows
    // upwards here.
    EXPECT_NEAR((ndc.x + 1) * 270.0f, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 480.0f, s.y, 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraUnlessOneIsChosen) {
    EXPECT_EQ(world.Get<eng::CameraSystem>().mainCamera(), camera);
    auto* second = world.CreateObject("second")->AddComponent<Camera>();
    EXPECT_EQ(world.Get<eng::CameraSystem>().mainCamera(), camera);
    camera->enabled = false;
    EXPECT_EQ(world.Get<eng::CameraSystem>().mainCamera(), second);
    camera->enabled = true;
    camera->gameObject().SetActive(false);
    EXPECT_EQ(world.Get<eng::CameraSystem>().mainCamera(), second);
    camera->gameObject().SetActive(true);
    world.Install<eng::CameraSystem>().SetMain(second);
    EXPECT_EQ(world.Get<eng::CameraSystem>().mainCamera(), second);
    // Destroying the chosen camera drops the choice at once, without a frame being run, and the
    // first-usable rule applies again. With no camera left the answer is null, so callers have to
    // expect that.
    world.Destroy(&second->gameObject());
    EXPECT_EQ(world.Get<eng::CameraSystem>().mainCamera(), camera);
    world.Destroy(&camera->gameObject());
    EXPECT_EQ(world.Get<eng::CameraSystem>().mainCamera(), nullptr);
}

TEST(CameraWithoutScreen, RegistersItselfAndTakesThePortraitPhoneSize) {
    eng::World world;
    world.Install<eng::CameraSystem>();
    auto* camera = world.CreateObject("c")->AddComponent<Camera>();
    EXPECT_EQ(world.Get<eng::CameraSystem>().mainCamera(), camera);
    // Creating a camera does not install a screen as a side effect; the size below comes from the
    // defaults.
    EXPECT_EQ(world.Find<eng::Screen>(), nullptr);
    EXPECT_EQ(camera->pixelSize(),
              glm::vec2(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight));
}

}  // namespace
