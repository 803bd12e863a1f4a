#pragma once

#include <cstdint>
#include <functional>

namespace eng {

class Renderer;
class Window;
class World;

// The windowed program's frame loop: window events become Input events (the left mouse button
// is touch 0, the wheel pans, real fingers are touches of their own), then one world frame with
// the real time since the last one (at most 1/3 s), the picture shown, and a sleep to keep to
// the clock's target frame rate (or a lower cap). The clock stands still while the window is
// minimised. The save is committed when the window loses focus and when it closes.
// F3 shows the frame statistics; F11 and Alt+Enter switch fullscreen.
class WindowLoop {
public:
    struct Options {
        int frames = -1;         // stop after this many frames (-1: until the window closes)
        bool fixedStep = false;  // advance the clock by its fixed step instead of real time
        int maxFrameRate = 0;    // a cap below the game's target (0: the target alone)
        bool present = true;     // show frames in the window (off for headless screenshots)
    };

    WindowLoop(Window& window, Renderer& renderer, World& world);

    // Runs until the window closes or the frame count is reached; returns the frames run.
    int Run(const Options& options);
    // Handles pending window events; false once the window was asked to close.
    bool PumpEvents();

    // Called on focus loss and on close (the save's commit by default).
    std::function<void()> onSuspend;

    // The frame rate the loop keeps to: the clock's target, lowered by the cap.
    static int EffectiveFrameRate(int target, int cap);
    // Real elapsed ticks turned into one frame's step: never negative, at most 1/3 s.
    static int64_t FrameStep(int64_t elapsedTicks);

private:
    void Suspend();

    Window& window_;
    Renderer& renderer_;
    World& world_;
    bool quit_ = false;
};

}  // namespace eng
