#pragma once

#include "engine/math/MathTypes.h"

namespace eng {

// Rotations from and to Euler angles in degrees. Y is up and +z forward; the angles apply
// about z first, then x, then y (q = qy * qx * qz), so a yaw of +90 turns +z into +x and a
// pitch of +90 turns +z into -y.
struct Rotation {
    // The rotation of the given Euler angles (x = pitch, y = yaw, z = roll), in degrees.
    static Quat FromEuler(const Vec3& degrees);
    static Quat FromEuler(float x, float y, float z) { return FromEuler(Vec3(x, y, z)); }
    // Euler angles of q in degrees, each in [0, 360). At x = +-90 the roll is reported as 0
    // and the whole turn about the vertical goes into y.
    static Vec3 ToEuler(const Quat& q);
    // The rotation about axis (need not be unit length) by the given degrees.
    static Quat AngleAxis(float degrees, const Vec3& axis);
};

}  // namespace eng
