#pragma once

#include "engine/math/MathTypes.h"

namespace eng {

// Scalar helpers in the style game code expects: clamped interpolation, stepping toward a
// target, angle differences and wrapping.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float Clamp(float value, float lo, float hi);
    static int Clamp(int value, int lo, int hi);
    static float Clamp01(float value);
    // a + (b - a) * t with t clamped to 0..1.
    static float Lerp(float a, float b, float t);
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // current moved toward target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
    // The shortest signed difference from current to target in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    // t wrapped into [0, length): Repeat(-1, 3) = 2.
    static float Repeat(float t, float length);
    static bool Approximately(float a, float b);
};

// Single-precision power: both arguments and the result are floats.
float PowF(float base, float exponent);

}  // namespace eng
