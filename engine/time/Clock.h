#pragma once

#include <cstdint>

namespace eng {

// The frame clock. Time is counted in integer nanosecond ticks so that it never drifts, however
// many frames are summed; delta time in seconds is derived from the ticks of the last frame.
class Clock {
public:
    static constexpr int64_t kTicksPerSecond = 1'000'000'000;

    static int64_t SecondsToTicks(double seconds);
    static double TicksToSeconds(int64_t ticks) { return double(ticks) / double(kTicksPerSecond); }
    // The tick length of one frame at the given rate (1/120 s for 120).
    static int64_t StepForRate(int framesPerSecond);

    // Starts a new frame that lasts dtTicks.
    void Advance(int64_t dtTicks);

    float deltaTime() const { return float(TicksToSeconds(frameTicks_)); }
    int64_t frameTicks() const { return frameTicks_; }
    int64_t now() const { return ticks_; }
    double time() const { return TicksToSeconds(ticks_); }
    int64_t frameCount() const { return frameCount_; }

    // The frame rate the game asks for; the windowed loop honours it, headless runs ignore it.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The step used by headless runs (default 1/120 s).
    int64_t fixedStep() const { return fixedStep_; }
    void SetFixedStep(int64_t ticks) { fixedStep_ = ticks > 0 ? ticks : fixedStep_; }

private:
    int64_t ticks_ = 0;
    int64_t frameTicks_ = 0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    int64_t fixedStep_ = kTicksPerSecond / 120;
};

}  // namespace eng
