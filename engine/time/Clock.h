#pragma once

#include <cstdint>

namespace eng {

// The frame clock. Time is counted in integer ticks of 1/705,600,000 s, a unit that divides
// evenly into a frame at 24, 25, 30, 48, 50, 60, 90, 100, 120, 144 and 240 frames a second, so
// N steps of 1/F are exactly N/F seconds however many frames are summed. Delta time in seconds
// is derived from the ticks of the last frame.
class Clock {
public:
    static constexpr int64_t kTicksPerSecond = 705'600'000;

    // The nearest tick count; 0 for zero, negative and NaN durations.
    static int64_t SecondsToTicks(double seconds);
    static double TicksToSeconds(int64_t ticks) { return double(ticks) / double(kTicksPerSecond); }
    // A float duration names every time that rounds to it (0.4f stands for 0.4, k/120.0f for
    // k/120 s): the earliest of them, so a wait of k/F seconds ends on the k-th step of 1/F.
    static int64_t FloatSecondsToTicks(float seconds);
    // The tick length of one frame at the given rate (exactly 1/120 s for 120).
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
