#include "engine/math/Rotation.h"

#include <cmath>

namespace eng {

namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a tiny negative value plus 360 can round to exactly 360.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

}  // namespace

Quat Rotation::FromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1.0f, 0.0f, 0.0f));
    const Quat qy = glm::angleAxis(r.y, Vec3(0.0f, 1.0f, 0.0f));
    const Quat qz = glm::angleAxis(r.z, Vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

Vec3 Rotation::ToEuler(const Quat& q) {
    // R = Ry * Rx * Rz. With m[col][row] (glm is column-major):
    //   R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
    //   R(1,0) = sin z cos x, R(1,1) = cos z cos x.
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis. With z = 0,
        // R(0,0) = cos y and R(2,0) = -sin y.
        x = sx > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat Rotation::AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace eng
