#pragma once

#include <functional>

namespace eng {
class World;
}

// A busy level 0 for frame-time probes, reached the same way on the desktop and on the page:
// the first area the player can afford is bought and its box opened by taps, then the game
// plays on with its fixed step while customers come, queue and are served.
class BusyLevel {
public:
    // Runs one frame with the clock's fixed step, shows it and waits for the picture.
    using FrameFn = std::function<void()>;

    // Taps the area and the box, then plays `playFrames` frames. False (with the reason on
    // stderr) when level 0 has no area to buy or no box appears.
    static bool Prepare(eng::World& world, const FrameFn& frame, int playFrames);
    // The mean milliseconds of `frames` frames.
    static double Measure(const FrameFn& frame, int frames);
};
