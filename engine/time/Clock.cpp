#include "engine/time/Clock.h"

#include <cmath>

namespace eng {

int64_t Clock::SecondsToTicks(double seconds) {
    if (!(seconds > 0.0)) return 0;  // also NaN
    const double t = seconds * double(kTicksPerSecond);
    if (t >= 9.0e18) return INT64_MAX / 2;
    return int64_t(std::llround(t));
}

int64_t Clock::FloatSecondsToTicks(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    // Half the gap to the next float below is where the values that round to `seconds` begin.
    const double below = std::nextafter(seconds, 0.0f);
    return SecondsToTicks(double(seconds) - (double(seconds) - below) / 2.0);
}

int64_t Clock::StepForRate(int framesPerSecond) {
    if (framesPerSecond <= 0) return kTicksPerSecond / 60;
    return kTicksPerSecond / framesPerSecond;
}

void Clock::Advance(int64_t dtTicks) {
    if (dtTicks < 0) dtTicks = 0;
    frameTicks_ = dtTicks;
    ticks_ += dtTicks;
    ++frameCount_;
}

}  // namespace eng
