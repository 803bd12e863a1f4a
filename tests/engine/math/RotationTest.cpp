#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"

namespace eng {
namespace {

void ExpectVecNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// The same rotation, whatever the sign of the quaternion.
bool SameRotation(const Quat& a, const Quat& b) {
    return std::fabs(glm::dot(a, b)) > 0.99999f;
}

TEST(Rotation, EulerAxesFollowTheYUpForwardZConvention) {
    const Vec3 forward(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
    const struct {
        const char* what;
        Vec3 euler, v, want;
    } cases[] = {
        {"yaw +90 turns forward to +x", {0, 90, 0}, forward, {1, 0, 0}},
        {"yaw -90 turns forward to -x", {0, -90, 0}, forward, {-1, 0, 0}},
        {"yaw 180 turns forward back", {0, 180, 0}, forward, {0, 0, -1}},
        {"pitch +90 looks down", {90, 0, 0}, forward, {0, -1, 0}},
        {"roll +90 tips up to -x", {0, 0, 90}, up, {-1, 0, 0}},
        // Roll first, then pitch, then yaw: up rolled to -x stays -x under pitch, then yaw
        // +90 turns -x into +z.
        {"roll then yaw", {0, 90, 90}, up, {0, 0, 1}},
        // Pitch first, then yaw: forward pitched down stays down under yaw.
        {"pitch then yaw", {90, 90, 0}, forward, {0, -1, 0}},
        // Yaw applied last: forward yawed to +x is not what pitch acts on.
        {"yaw then pitch order", {45, 90, 0}, forward, {std::sqrt(0.5f), -std::sqrt(0.5f), 0}},
    };
    for (const auto& c : cases) ExpectVecNear(Rotation::FromEuler(c.euler) * c.v, c.want, c.what);
}

TEST(Rotation, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0},      {10, 20, 30},   {-10, 200, 5}, {80, 300, 170},
                          {300, 45, 359}, {0, 359.5f, 0}, {89, 10, 20},  {271, 0, 0}};
    for (const Vec3& e : cases) {
        const Quat q = Rotation::FromEuler(e);
        const Vec3 back = Rotation::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Rotation::FromEuler(back), q))
            << e.x << "," << e.y << "," << e.z << " came back as " << back.x << "," << back.y << ","
            << back.z;
    }
    // Angles already in range come back as they went in.
    ExpectVecNear(Rotation::ToEuler(Rotation::FromEuler({10, 20, 30})), {10, 20, 30}, "plain");
    ExpectVecNear(Rotation::ToEuler(Rotation::FromEuler({-10, -20, -30})), {350, 340, 330},
                  "wrapped");
}

TEST(Rotation, StraightUpOrDownKeepsTheRotation) {
    for (const Vec3 e : {Vec3(90, 30, 20), Vec3(-90, 30, 20), Vec3(90, 0, 0), Vec3(270, 100, 0)}) {
        const Quat q = Rotation::FromEuler(e);
        const Vec3 back = Rotation::ToEuler(q);
        EXPECT_FLOAT_EQ(back.z, 0.0f);
        EXPECT_TRUE(SameRotation(Rotation::FromEuler(back), q)) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Rotation, AngleAxisNormalisesTheAxis) {
    const Quat q = Rotation::AngleAxis(90.0f, Vec3(0.0f, 5.0f, 0.0f));
    EXPECT_TRUE(SameRotation(q, Rotation::FromEuler(0, 90, 0)));
}

}  // namespace
}  // namespace eng
