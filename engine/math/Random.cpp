#include "engine/math/Random.h"

namespace eng {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    for (uint64_t& word : s_) word = SplitMix64(seed);
}

// The lowest 2^64 mod bound raw values are rejected so that the rest divide evenly into blocks
// of bound values.
uint64_t Random::Below(uint64_t bound) {
    const uint64_t limit = (0 - bound) % bound;
    for (;;) {
        const uint64_t r = NextU64();
        if (r >= limit) return r % bound;
    }
}

uint64_t Random::NextU64() {
    uint64_t* s = s_;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    const uint64_t bits = NextU64() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float lo, float hi) {
    if (lo == hi) return lo;
    const float v = lo + (hi - lo) * Value();
    // Rounding in the product must not step outside the closed range.
    const float a = lo < hi ? lo : hi;
    const float b = lo < hi ? hi : lo;
    return v < a ? a : (v > b ? b : v);
}

}  // namespace eng
