#include "engine/render/PassClock.h"

#include <epoxy/gl.h>

namespace eng {

void PassClock::Start() {
    if (!on) return;
    glFinish();
    last_ = std::chrono::steady_clock::now();
}

void PassClock::Lap(FrameStats& stats, FrameStats::Pass pass) {
    if (!on) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    stats.passMs[pass] += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
}

}  // namespace eng
