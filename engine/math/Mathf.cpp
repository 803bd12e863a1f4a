/*
 * Small numeric helpers for clamping, interpolation, stepping and wrapping. They keep no state;
 * the clamped interpolations go through Clamp01, and DeltaAngle builds on Repeat.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Mathf::Clamp(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

int Mathf::Clamp(int value, int lo, int hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 Mathf::Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Mathf::LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself prevents overshoot: with a step of 3 and a target of 10, 8 moves to
    // 10, not 11.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 Mathf::MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Picks the shorter way round: from 10 to 350 Repeat gives 340, which becomes -20. Exactly 180
    // stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::Repeat(float t, float length) {
    // Written with ! so that a NaN length also gives 0.
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : std::max(r, 0.0f);
}

bool Mathf::Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger magnitude, 1e-3 at 1000, but does not drop below 1e-6
    // near zero.
    return std::fabs(b - a) < std::max(1e-6f * scale, 1e-6f);
}

float PowF(float base, float exponent) {
    return std::pow(base, exponent);
}

}  // namespace eng
