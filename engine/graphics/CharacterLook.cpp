/*
 * Turns walking and idle flags into a pose for drawing. Advance moves a clock and two weights, and
 * Pose combines them with the character's fixed phase; with both weights at 0 it gives the
 * identity matrix.
 */
#include "engine/graphics/CharacterLook.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace eng {

namespace {
float Approach(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
}  // namespace

void CharacterLook::Advance(float dt, bool walking, bool idle) {
    dt = std::max(dt, 0.0f);
    time_ += double(dt);
    // At blendRate 8 a full blend takes 1/8 of a second, whatever the frame rate.
    const float step = dt * blendRate;
    walkWeight_ = Approach(walkWeight_, walking ? 1.0f : 0.0f, step);
    idleWeight_ = Approach(idleWeight_, idle && !walking ? 1.0f : 0.0f, step);
}

float CharacterLook::phase() const {
    const uint64_t id = gameObject().id();
    return float((id * 2654435761ULL) % 1000ULL) / 1000.0f * 6.2831853f;
}

glm::mat4 CharacterLook::Pose() const {
    const double seconds = time_;
    // Half a sine cycle per step, so the bob peaks once in each step while the roll changes sides.
    const double stepPhase = 3.14159265358979 * double(stepRate) * seconds + double(phase());
    const float s = float(std::sin(stepPhase));
    const float bob = bobHeight * std::fabs(s) * walkWeight_;
    const float roll = swayDegrees * s * walkWeight_;
    const float breath =
        1.0f + breathe * idleWeight_ * float(0.5 + 0.5 * std::sin(2.4 * seconds + phase()));
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, bob, 0.0f));
    m = glm::rotate(m, glm::radians(roll), glm::vec3(0.0f, 0.0f, 1.0f));
    // Narrows the sides as the height grows to keep the volume: a breath of 1.025 scales them by
    // about 0.988.
    return glm::scale(m, glm::vec3(1.0f / std::sqrt(breath), breath, 1.0f / std::sqrt(breath)));
}

}  // namespace eng
