#pragma once

#include <cstdint>

namespace eng {

// The one random generator of the run (xoshiro256**, seeded through splitmix64). Its output
// depends only on the seed, on every compiler and standard library, so a seed replays a run.
// Until Seed is called it behaves as if seeded with 0. Main thread only.
class Random {
public:
    static void Seed(uint64_t seed);
    // An integer in [lo, hi); lo when hi <= lo. Every value is equally likely.
    static int Range(int lo, int hi);
    // A float in [lo, hi], both ends included; lo when the two are equal.
    static float Range(float lo, float hi);
    // A float in [0, 1], both ends included.
    static float Value();
    // The next raw 64 bits.
    static uint64_t NextU64();
};

}  // namespace eng
