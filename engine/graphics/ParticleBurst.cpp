/*
 * Computes particles from each burst's start data instead of simulating them. Play stores a start
 * time, a world position and a seed; Particles derives the rest from these, the current settings
 * and the time asked for, so nothing needs updating between frames. Changing a setting such as
 * speed or color also alters bursts already running.
 */
#include "engine/graphics/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace eng {

namespace {

// A small integer hash (lowbias32) so each particle gets a fixed pseudo-random direction.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The low 24 bits fit a float exactly; the result runs from 0 to 1, both included.
float Unit(uint32_t h) {
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

constexpr size_t kMaxShots = 16;

}  // namespace

int64_t ParticleBurst::durationTicks() const {
    return Clock::FloatSecondsToTicks(std::max(duration, 0.01f));
}

void ParticleBurst::Play() {
    const int64_t now = world().clock().now();
    shots_.erase(
        std::remove_if(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return now - s.startTicks >= durationTicks(); }),
        shots_.end());
    // Shots are appended in time order, so the first is the oldest and makes room for the
    // seventeenth.
    if (shots_.size() >= kMaxShots) shots_.erase(shots_.begin());
    Shot shot;
    shot.startTicks = now;
    shot.origin = transform().TransformPoint(offset);
    // The play count gives successive bursts of one object different seeds.
    shot.seed = Hash(uint32_t(gameObject().id()) * 7919U + uint32_t(playCount_));
    shots_.push_back(shot);
    ++playCount_;
}

bool ParticleBurst::playing(int64_t nowTicks) const {
    for (const Shot& s : shots_) {
        const int64_t age = nowTicks - s.startTicks;
        // Finished shots stay in the list until the next Play, so the age has to be checked here.
        if (age >= 0 && age < durationTicks()) return true;
    }
    return false;
}

void ParticleBurst::Particles(int64_t nowTicks, std::vector<Particle>& out) const {
    // The same floor as in durationTicks; it also keeps the division by life below away from zero.
    const float life = std::max(duration, 0.01f);
    for (const Shot& s : shots_) {
        const float t = float(Clock::TicksToSeconds(nowTicks - s.startTicks));
        if (t < 0.0f || t >= life) continue;
        const float k = t / life;  // 0 at the start, 1 at the end
        for (int i = 0; i < count; ++i) {
            const uint32_t h1 = Hash(s.seed + uint32_t(i) * 0x9E3779B9U);
            const uint32_t h2 = Hash(h1);
            const uint32_t h3 = Hash(h2);
            // Each particle keeps to its own slice of the circle: with 16 the slice is 22.5
            // degrees and the random shift at most 13.5.
            const float angle =
                6.2831853f * (float(i) + Unit(h1) * 0.6f) / float(std::max(count, 1));
            Particle p;
            p.style = style;
            p.color = color;
            if (style == Style::Puff) {
                // Spreads out flat and slows down, rising a little; grows, then fades.
                const float v = speed * (0.6f + 0.4f * Unit(h2));
                // The distance covered at a speed that decays as exp(-4t): v = 2 gives about 0.48
                // after 0.8 seconds and never reaches 0.5.
                const float travel = v * (1.0f - std::exp(-4.0f * t)) / 4.0f;
                const glm::vec3 dir(std::cos(angle), 0.25f + 0.5f * Unit(h3), std::sin(angle));
                p.position = s.origin + dir * travel;
                p.size = size * (0.5f + 0.8f * std::sqrt(k)) * (0.7f + 0.3f * Unit(h3));
                p.color.a = color.a * (1.0f - k) * (1.0f - k) * 0.9f;
            } else {
                // Shoots up and out, falls back under gravity and twinkles out.
                const float v = speed * (0.7f + 0.6f * Unit(h2));
                const float up = 0.9f + 0.8f * Unit(h3);
                const glm::vec3 vel(std::cos(angle) * v * 0.5f, v * up, std::sin(angle) * v * 0.5f);
                p.position = s.origin + vel * t + glm::vec3(0.0f, -4.9f * t * t, 0.0f);
                const float twinkle = 0.75f + 0.25f * std::sin(30.0f * t + float(i));
                p.size = size * (1.0f - k * 0.7f) * twinkle;
                // Full opacity for the first 70% of life, then a linear fade: at k = 0.85 half is
                // left.
                p.color.a = color.a * (k < 0.7f ? 1.0f : (1.0f - k) / 0.3f);
            }
            out.push_back(p);
        }
    }
}

}  // namespace eng
