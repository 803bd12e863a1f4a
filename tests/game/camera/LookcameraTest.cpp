// Billboards face along the line of sight from the main camera through them.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/scene/World.h"
#include "game/camera/Lookcamera.h"

namespace {

struct LookCase {
    glm::vec3 camera;
    glm::vec3 object;
};

TEST(Lookcamera, EveryFrameTheObjectFacesAwayFromTheCameraThroughItself) {
    const LookCase cases[] = {
        {{0, 0, -10}, {0, 0, 0}},    // straight ahead
        {{0, 16, -15}, {3, 0, 2}},   // from above and behind, off to the side
        {{5, 2, 5}, {-1, 0.5f, 0}},  // from the far side
    };
    for (const LookCase& c : cases) {
        eng::World world;
        world.Install<eng::CameraSystem>(eng::World::Phase::Navigation);
        eng::Camera* camera = world.CreateObject("camera")->AddComponent<eng::Camera>();
        camera->transform().SetPosition(c.camera);
        eng::GameObject* sign = world.CreateObject("sign");
        sign->transform.SetPosition(c.object);
        sign->AddComponent<Lookcamera>();
        world.RunFrames(1);
        const glm::vec3 want = glm::normalize(c.object - c.camera);
        const glm::vec3 got = sign->transform.forward();
        EXPECT_NEAR(glm::dot(got, want), 1.0f, 1e-4f);
        EXPECT_NEAR(sign->transform.right().y, 0.0f, 1e-4f) << "world up stays up: no roll";
        // The camera moves: the next frame follows it.
        camera->transform().SetPosition(c.camera + glm::vec3(4, 0, 0));
        world.RunFrames(1);
        EXPECT_NEAR(glm::dot(sign->transform.forward(),
                             glm::normalize(c.object - c.camera - glm::vec3(4, 0, 0))),
                    1.0f, 1e-4f);
    }
}

}  // namespace
