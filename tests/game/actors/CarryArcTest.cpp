#include <gtest/gtest.h>

#include "game/actors/CarryArc.h"

namespace {

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float eps = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST(CarryArcThrow, EndsAndMiddleOfTheArc) {
    const glm::vec3 start(1.0f, 2.0f, -3.0f);
    const glm::vec3 end(-1.0f, 0.5f, 4.0f);
    struct Case {
        float t;
        glm::vec3 want;
    };
    const glm::vec3 mid = (start + end) * 0.5f;
    const Case cases[] = {
        {0.0f, start},
        {1.0f, end},
        {0.5f, mid + glm::vec3(0.0f, 0.5f, 0.0f)},
        // A quarter of the way: 4 h (t - t^2) = 0.75 h.
        {0.25f, start + (end - start) * 0.25f + glm::vec3(0.0f, 0.375f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(CarryArc::Throw(start, end, 0.5f, c.t), c.want);
    }
}

TEST(CarryArcThrow, LineIsLimitedButHumpIsNot) {
    // Beyond the ends the straight part stays at the end point while the hump keeps its
    // parabola (below zero outside 0..1).
    const glm::vec3 start(0.0f);
    const glm::vec3 end(2.0f, 0.0f, 0.0f);
    ExpectNear(CarryArc::Throw(start, end, 1.0f, 1.5f), {2.0f, 4.0f * (1.5f - 2.25f), 0.0f});
    ExpectNear(CarryArc::Throw(start, end, 1.0f, -0.5f), {0.0f, 4.0f * (-0.5f - 0.25f), 0.0f});
}

TEST(CarryArcStack, SlotsRiseBySpacing) {
    ExpectNear(CarryArc::StackSlot(0, 0.37f), {0.0f, 0.0f, 0.0f});
    ExpectNear(CarryArc::StackSlot(2, 0.37f), {0.0f, 0.74f, 0.0f});
    ExpectNear(CarryArc::StackSlot(4, 0.37f), {0.0f, 1.48f, 0.0f});
}

}  // namespace
