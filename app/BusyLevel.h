#pragma once

#include <functional>
#include <string>

#include "engine/camera/Screen.h"
#include "engine/scene/World.h"

// A busy level 0 for frame-time probes, reached the same way on the desktop and on the page:
// the first area the player can afford is bought and its box opened by taps, then the game
// plays on with its fixed step while customers come, queue and are served.
class BusyLevel {
public:
    // Runs one frame with the clock's fixed step, shows it and waits for the picture.
    using FrameFn = std::function<void()>;

    // Where a frame's time went: the game's own step (everything but drawing), issuing the
    // drawing (the renderer's calls and the copy to the window), and waiting for the graphics
    // side to finish the picture.
    struct Phases {
        double logicMs = 0.0;
        double drawMs = 0.0;
        double gpuMs = 0.0;
        double totalMs() const { return logicMs + drawMs + gpuMs; }
    };
    using TimedFrameFn = std::function<Phases()>;

    // What Measure saw: the median, mean, tenth and ninetieth percentile frame, and the mean of
    // each phase.
    struct Timing {
        int frames = 0;
        double medianMs = 0.0;
        double p10Ms = 0.0;
        double p90Ms = 0.0;
        double meanMs = 0.0;
        Phases mean;
    };

    // Taps the area and the box, then plays `playFrames` frames. False (with the reason on
    // stderr) when level 0 has no area to buy or no box appears.
    static bool Prepare(eng::World& world, const FrameFn& frame, int playFrames);
    // Runs `logic`, then `draw`, then `wait`, timing each.
    static Phases TimeFrame(const FrameFn& logic, const FrameFn& draw, const FrameFn& wait);
    // One frame of the program's window and renderer, timed: the game steps with the clock's
    // fixed step at the window's size, then the renderer draws and presents it, then `wait`
    // waits for the picture. Both probes (the desktop's and the page's) time frames so.
    template <class Window, class Renderer>
    static TimedFrameFn TimedFrame(eng::World& world, Window& window, Renderer& renderer,
                                   FrameFn wait) {
        return [&world, &window, &renderer, wait = std::move(wait)] {
            return TimeFrame(
                [&] {
                    const auto size = window.drawableSize();
                    world.Install<eng::Screen>().SetSize(size.x, size.y);
                    world.Frame(world.clock().fixedStep());
                },
                [&] {
                    renderer.Render(world);
                    renderer.Present();
                },
                wait);
        };
    }
    // Times `frames` frames.
    static Timing Measure(const TimedFrameFn& frame, int frames);
    // One line of JSON: {"frames":N,"median_ms":..,"p10_ms":..,"p90_ms":..,"mean_ms":..,
    // "logic_ms":..,"draw_ms":..,"gpu_ms":..} (the phases are means).
    static std::string Json(const Timing& timing);
};
