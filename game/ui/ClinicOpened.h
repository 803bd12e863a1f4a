#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace eng {
class World;
}

// The moment a new clinic opens: over the new level, a burst of stars from the middle of the
// screen and "Clinic N opened!" popping in, with the unlock sound; all gone after kSeconds. It
// takes no touch, so the new clinic can be played from its first frame.
class ClinicOpened : public eng::Component {
public:
    static constexpr float kSeconds = 1.6f;
    static constexpr int kStars = 14;

    // Starts the celebration for clinic `number` (counted from 1) on the screen layer.
    static ClinicOpened* Play(eng::World& world, int number);
    static std::string Title(int number);

    float elapsed() const { return elapsed_; }

    void Update() override;

private:
    // Lays every part out for the time since the start.
    void Pose();
    float elapsed_ = 0.0f;
};
