/*
 * Stores position, angles and scale relative to the parent, and works out world values on each
 * call by walking up the parent chain. Setters that take world values convert them into the
 * parent's space and store the local result. Rotation is kept as Euler degrees, with the
 * quaternion as a cache that a change of angles makes stale. Re-parenting changes the parent link
 * and both child lists together, then tells the World, whose objects cache their active state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// Brings an angle into the range from 0 up to, but not including, 360. fmod keeps the sign, so -90
// becomes 270. A tiny negative such as -1e-9 rounds to exactly 360 after the addition, and the
// last test turns that into 0.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qin) {
    // Inverse of q = qy * qx * qz: read the rotation matrix R = Ry Rx Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    // Column-major: m[col][row]. R[1][2] (row 1, col 2) = -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis
        // and cannot be told apart. The whole turn goes to y: angles (90, 50, 20) read back as
        // (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (!owner_.alive() || (parent && !parent->gameObject().alive())) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the links change, because world values depend on the old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    if (parent_) parent_->DetachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_.world().HierarchyChanged();
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides the new parent's scale out: world scale 6 under a parent of 2 gives 3. An axis
        // where the parent's scale is 0 takes the world value instead of dividing by it.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

glm::quat Transform::localRotation() const {
    if (!localRotationKnown_) {
        localRotation_ = EulerToQuat(localEuler_);
        localRotationKnown_ = true;
    }
    return localRotation_;
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Kept as the angles it reads back as, so that a rotation set and read again is the same
    // whichever way it was set.
    SetLocalEulerAngles(QuatToEuler(q));
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation());
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f))
                   : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(const glm::vec3& direction) {
    const float len = glm::length(direction);
    // A direction without length gives no heading, so the rotation stays, as when LookAt gets the
    // object's own position.
    if (len < 1e-6f) return;
    const glm::vec3 f = direction / len;
    // Yaw and pitch that turn +z onto f (no roll).
    const float yaw = std::atan2(f.x, f.z);
    // A positive turn about x tips +z downwards, hence the minus: straight up, (0, 1, 0), gives a
    // pitch of -90.
    const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f));
    SetRotation(EulerToQuat(glm::degrees(glm::vec3(pitch, yaw, 0.0f))));
}

void Transform::LookAt(const glm::vec3& target) {
    SetForward(target - position());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace eng
