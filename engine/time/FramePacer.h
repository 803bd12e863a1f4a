#pragma once

namespace eng {

// Chooses which of the display's frames run the game, so that it runs at the frame rate the
// player chose however fast the display refreshes (the page's animation frames come at the
// display's rate: 30 chosen on a 60 Hz screen runs every other one). A frame that comes a little
// early still runs when it is within a quarter of the interval of its time; one that comes after
// a stall runs at once and the count starts again from it (no burst of catch-up frames).
class FramePacer {
public:
    // Whether the display frame at `nowMs` runs at `fps` frames a second (0 or less: all run).
    bool Due(double nowMs, int fps) {
        if (fps <= 0) return true;
        const double interval = 1000.0 / double(fps);
        if (nextMs_ >= 0.0 && nowMs < nextMs_ - interval * 0.25) return false;
        nextMs_ =
            nextMs_ < 0.0 || nowMs - nextMs_ > interval ? nowMs + interval : nextMs_ + interval;
        return true;
    }

private:
    double nextMs_ = -1.0;
};

}  // namespace eng
