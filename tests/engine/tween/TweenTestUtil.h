/*
 * Compares vectors component by component within an absolute tolerance, and gives tests a world
 * whose time moves only when Step runs a frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A world with its tweens and one object, stepped by hand.
class TweenWorld : public ::testing::Test {
protected:
    eng::World world;
    // Members initialise in declaration order, so world must stay above tweens and obj, which both
    // use it.
    eng::Tweens& tweens = world.Install<eng::Tweens>(eng::World::Phase::Tween);
    eng::GameObject* obj = world.CreateObject("obj");

    void Step(double seconds) { world.Frame(seconds); }
    float scale() const { return obj->transform.localScale().x; }
};

}  // namespace tweentest
