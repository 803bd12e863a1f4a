/*
 * Checks the scalar and vector helpers of Mathf, the free function PowF and the Color type against
 * hand-worked values. The scalar cases are computed while their table is being built, and one loop
 * then compares them within float rounding. Exact comparison is kept for results that have to hit
 * an end point or a representable value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

// The angle rows expect the shortest signed turn: 350 to 10 is +20 and not -340, and 810 degrees
// is two full turns plus 90.
TEST(Mathf, ScalarHelpers) {
    const struct {
        const char* what;
        float got, want;
    } cases[] = {
        {"Clamp01 below", Mathf::Clamp01(-0.5f), 0.0f},
        {"Clamp01 above", Mathf::Clamp01(1.5f), 1.0f},
        {"Clamp01 inside", Mathf::Clamp01(0.25f), 0.25f},
        {"Clamp", Mathf::Clamp(7.0f, -1.0f, 3.0f), 3.0f},
        {"Lerp mid", Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f},
        {"Lerp clamps t above", Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f},
        {"Lerp clamps t below", Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
        {"LerpUnclamped", Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f},
        {"MoveTowards step up", Mathf::MoveTowards(1.0f, 5.0f, 1.5f), 2.5f},
        {"MoveTowards step down", Mathf::MoveTowards(1.0f, -5.0f, 1.5f), -0.5f},
        {"MoveTowards no overshoot", Mathf::MoveTowards(1.0f, 1.2f, 1.5f), 1.2f},
        {"DeltaAngle plain", Mathf::DeltaAngle(10.0f, 30.0f), 20.0f},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backward", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle many turns", Mathf::DeltaAngle(0.0f, 720.0f + 90.0f), 90.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle negative", Mathf::DeltaAngle(-170.0f, 170.0f), -20.0f},
        {"Repeat inside", Mathf::Repeat(1.5f, 3.0f), 1.5f},
        {"Repeat above", Mathf::Repeat(7.0f, 3.0f), 1.0f},
        {"Repeat negative", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {"Repeat exact multiple", Mathf::Repeat(6.0f, 3.0f), 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    // Sweeps both signs in steps that do not divide 360, checking that the result stays in the
    // half-open range from 0 up to but not including 360.
    for (float t = -1000.0f; t < 1000.0f; t += 0.37f) {
        const float r = Mathf::Repeat(t, 360.0f);
        ASSERT_GE(r, 0.0f) << t;
        ASSERT_LT(r, 360.0f) << t;
    }
    // Adding 360 to such a tiny negative number rounds to exactly 360 in float, which is outside
    // the range, so a plain wrap by addition is not enough.
    EXPECT_GE(Mathf::Repeat(-1e-7f, 360.0f), 0.0f);
    EXPECT_LT(Mathf::Repeat(-1e-7f, 360.0f), 360.0f);
}

TEST(Mathf, VectorHelpers) {
    const Vec3 a(0.0f, 0.0f, 0.0f), b(3.0f, 4.0f, 0.0f);
    // The distance is 5, so a step of 2.5 covers half of it: (1.5, 2, 0).
    const Vec3 step = Mathf::MoveTowards(a, b, 2.5f);
    EXPECT_FLOAT_EQ(step.x, 1.5f);
    EXPECT_FLOAT_EQ(step.y, 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(a, b, 10.0f), b);
    // Already at the target the direction has zero length, and dividing by that length would give
    // NaN.
    EXPECT_EQ(Mathf::MoveTowards(b, b, 1.0f), b);
    EXPECT_EQ(Mathf::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Mathf::Lerp(a, b, 0.5f), Vec3(1.5f, 2.0f, 0.0f));
}

TEST(Mathf, PowFIsSinglePrecision) {
    // Checked at compile time: a PowF that returned double would not build.
    static_assert(std::is_same_v<decltype(PowF(1.0f, 1.0f)), float>);
    EXPECT_EQ(PowF(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(PowF(10.0f, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(PowF(0.9f, 3.0f), 0.729f);
    // The float result, not a double rounded later: 1.1f^7 in single precision.
    EXPECT_EQ(PowF(1.1f, 7.0f), std::pow(1.1f, 7.0f));
    EXPECT_EQ(PowF(4.0f, 0.5f), 2.0f);
}

TEST(Color, BytesLerpAndEquality) {
    // Bytes map to 0..1 by dividing by 255, so 51 becomes 0.2. Alpha is not passed and has to come
    // out as opaque.
    const Color c = Color::FromBytes(255, 0, 51);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    const Color mid = Color::Lerp(Color::Black(), Color::White(), 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.5f);
    // The weight is held to 0..1, so 2 gives plain white and not a colour beyond it.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    EXPECT_EQ(Color(), Color(0, 0, 0, 1));
    EXPECT_NE(Color::Clear(), Color::Black());
}

}  // namespace
}  // namespace eng
