#pragma once

#include <cstdint>
#include <functional>

#include "engine/input/FingerIds.h"
#include "engine/time/FramePacer.h"

namespace eng {

class Renderer;
class Window;
class World;

// The page's frame loop, the web counterpart of WindowLoop: the browser's animation frames drive
// it; the canvas's touches (each finger by its own index from 1), mouse (touch 0), wheel and the
// page's keys become Input events; each frame the drawing buffer follows the canvas's size times
// the device's pixel ratio (at most maxPixelRatio), the world runs one frame with the real time
// since the last (at most 1/3 s) and the picture is shown, on as many animation frames as the
// game's frame rate asks for (FramePacer: 30 chosen on a 60 Hz screen runs every other one). The
// save is committed by the world every frame and copied to the browser's lasting storage as
// SyncSchedule says (after taps, every 2 s, when hidden). F3 shows the frame statistics.
class WebLoop {
public:
    WebLoop(Window& window, Renderer& renderer, World& world);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Registers the page's event handlers and starts the animation frames; returns at once.
    void Start();
    // One frame (what each animation frame runs).
    void Frame();

    // The drawing buffer's pixels per CSS pixel at most (a phone's ratio of 3 draws at this).
    double maxPixelRatio = 1.5;
    // Called when the save should be made lasting; by default the page's Module.syncSave().
    std::function<void()> onSync;
    // Called after each animation frame with the number of frames run so far.
    std::function<void(int)> onFrameDone;

    int frames() const { return frames_; }

    // Handlers for the page's events (public for the C callbacks).
    void Touch(int type, const void* event);
    void Mouse(int type, const void* event);
    void Wheel(const void* event);
    bool KeyEvent(int type, const void* event);
    void Hidden();

private:
    void FitCanvas();
    void RunFrame(int64_t step);

    Window& window_;
    Renderer& renderer_;
    World& world_;
    FingerIds fingers_;
    FramePacer pacer_;
    double lastMs_ = -1.0;
    uint64_t syncedCommits_ = 0;
    int frames_ = 0;
};

}  // namespace eng
