#pragma once

#include <cstdint>

namespace eng {

// A world's random generator (xoshiro256**, seeded through splitmix64), a world service: the game
// installs one with its seed (world.Install<Random>(seed)) and everything random in that world
// draws from it (world.Get<Random>()). Its output depends only on the seed, on every compiler and
// standard library, so a seed replays a run, and two worlds never draw from each other's.
class Random {
public:
    explicit Random(uint64_t seed = 0);

    void Seed(uint64_t seed);
    // An integer in [lo, hi); lo when hi <= lo. Every value is equally likely.
    int Range(int lo, int hi);
    // A float in [lo, hi], both ends included; lo when the two are equal.
    float Range(float lo, float hi);
    // A float in [0, 1], both ends included.
    float Value();
    // The next raw 64 bits.
    uint64_t NextU64();

private:
    // A uniform value in [0, bound) for bound >= 1.
    uint64_t Below(uint64_t bound);

    uint64_t s_[4];
};

}  // namespace eng
