#include "engine/time/WallClock.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace eng {

double WallClock::SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::Now() const {
    const double s = source_ ? source_() : SystemSeconds();
    // A source that gives nonsense reads as the start of 1970; no value overflows.
    constexpr double kLimit = 9.0e15;  // well inside int64_t, also after any shift
    const double clamped = std::isfinite(s) ? std::fmax(-kLimit, std::fmin(kLimit, s)) : 0.0;
    return int64_t(std::floor(clamped)) + shift_;
}

}  // namespace eng
