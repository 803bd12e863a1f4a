#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace eng {

// A short burst of particles at its object: a soft puff (something appears or is unlocked) or
// sparkles (something good happened). Play() starts one; the particles are visual only: headless
// runs just record the burst, the renderer draws what Particles() computes for the frame.
class ParticleBurst : public Component {
public:
    enum class Style { Puff, Sparkle };

    // One live particle: world position, size (diameter) and colour with its current opacity.
    struct Particle {
        glm::vec3 position{0.0f};
        float size = 0.0f;
        Color color;
        Style style = Style::Puff;
    };

    // One started burst.
    struct Shot {
        int64_t startTicks = 0;
        glm::vec3 origin{0.0f};
        uint32_t seed = 0;
    };

    ParticleBurst() = default;
    explicit ParticleBurst(Style s, const Color& c = Color::White(), int n = 16)
        : style(s), color(c), count(n) {}

    Style style = Style::Puff;
    Color color = Color::White();
    int count = 16;          // particles per burst
    float duration = 0.8f;   // seconds a particle lives
    float speed = 2.5f;      // starting speed, units per second
    float size = 0.35f;      // particle diameter at its largest
    glm::vec3 offset{0.0f};  // where the burst starts, in the object's local space

    // Starts a burst at the object's current position (offset applied).
    void Play();
    int playCount() const { return playCount_; }
    // The bursts started and not yet over (oldest first).
    const std::vector<Shot>& shots() const { return shots_; }
    bool playing(int64_t nowTicks) const;

    // Appends the particles of every running burst at time nowTicks.
    void Particles(int64_t nowTicks, std::vector<Particle>& out) const;

private:
    int64_t durationTicks() const;

    std::vector<Shot> shots_;
    int playCount_ = 0;
};

}  // namespace eng
