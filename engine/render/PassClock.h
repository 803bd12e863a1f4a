#pragma once

#include <chrono>
#include <ctime>

#include "engine/render/FrameStats.h"

namespace eng {

// Times the passes of a frame for benches and probes: when on, each Lap waits until the graphics
// side has finished everything given so far and adds the time since the last lap to the pass's
// entries in the frame's stats: the wall time and the processor time of the whole program (every
// thread: a software rasterizer's work, which a busy machine stretches in wall time far less).
// The wait itself costs (the passes no longer overlap), so frames timed this way are slower
// than frames that are not; off, a lap does nothing.
class PassClock {
public:
    bool on = false;

    void Start();
    void Lap(FrameStats& stats, FrameStats::Pass pass);

private:
    std::chrono::steady_clock::time_point last_{};
    std::clock_t lastCpu_ = 0;
};

}  // namespace eng
