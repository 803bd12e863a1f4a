/*
 * Charges the wall and processor time since the last Start or Lap to a pass, calling glFinish
 * first so that the pass pays for its own queued commands.
 */
#include "engine/render/PassClock.h"

#include <epoxy/gl.h>

namespace eng {

void PassClock::Start() {
    if (!on) return;
    glFinish();
    last_ = std::chrono::steady_clock::now();
    lastCpu_ = std::clock();
}

void PassClock::Lap(FrameStats& stats, FrameStats::Pass pass) {
    if (!on) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    // Adds up, so a pass lapped twice keeps both shares until the stats are reset.
    stats.passMs[pass] += std::chrono::duration<double, std::milli>(now - last_).count();
    stats.passCpuMs[pass] += 1000.0 * double(cpu - lastCpu_) / double(CLOCKS_PER_SEC);
    last_ = now;
    lastCpu_ = cpu;
}

}  // namespace eng
