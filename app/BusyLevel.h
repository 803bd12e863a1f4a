#pragma once

#include <functional>
#include <string>

#include "engine/camera/Screen.h"
#include "engine/scene/World.h"

// A busy shop for benches, frame probes and tests: the shipped content as a player has it once
// a level is finished. The player's own handlers do the work, with a wallet that never runs
// short: every area bought, every box opened (those the grades reveal too), every station kind
// raised to the top grade with the upgrade button, every task paid, every granted worker's box
// opened; then the level is loaded again as a returning player finds it, with the money the
// player had before. A later level is reached the way a player reaches it: every level before
// it finished and the next one opened. The desktop probe, the page's probe, the benches and the
// test fixture all build their shop here.
namespace busy {

// Runs one frame with the clock's fixed step (the probes also draw it).
using FrameFn = std::function<void()>;

// Finishes the level that is loaded, as described above. False, with the reason in `why`, when
// something is left (an area, a box, a grade below the top, a task) after the player's handlers
// ran out of things to do.
bool FinishLevel(eng::World& world, std::string* why = nullptr);

// From the game as booted (level 0 loaded): finishes levels 0 to `level` - 1, opening each next
// one through the game's own next-level path, then finishes `level`. False with the reason.
bool OpenFinishedLevel(eng::World& world, int level, std::string* why = nullptr);

// The number of customers the loaded level lets in at once, and how many are in.
int CustomerCap(const eng::World& world);
int CustomersPresent();

// Plays `frame` until the shop holds its cap of customers (at most `maxFrames`); true if so.
bool PlayUntilFull(eng::World& world, const FrameFn& frame, int maxFrames);

// The probes' shop: `level` finished (OpenFinishedLevel), then played with `frame` until it is
// at its cap and `playFrames` more. False (with the reason on stderr) when it could not.
bool Prepare(eng::World& world, int level, const FrameFn& frame, int playFrames);

// Where a frame's time went: the game's own step (everything but drawing), issuing the drawing
// (the renderer's calls and the copy to the window), and waiting for the graphics side to
// finish the picture.
struct Phases {
    double logicMs = 0.0;
    double drawMs = 0.0;
    double gpuMs = 0.0;
    double totalMs() const { return logicMs + drawMs + gpuMs; }
};
using TimedFrameFn = std::function<Phases()>;

// What Measure saw: the median, mean, tenth and ninetieth percentile frame, the mean of each
// phase, and the median and ninetieth percentile of the game's step alone.
struct Timing {
    int frames = 0;
    double medianMs = 0.0;
    double p10Ms = 0.0;
    double p90Ms = 0.0;
    double meanMs = 0.0;
    double logicMedianMs = 0.0;
    double logicP90Ms = 0.0;
    Phases mean;
};

// Runs `logic`, then `draw`, then `wait`, timing each.
Phases TimeFrame(const FrameFn& logic, const FrameFn& draw, const FrameFn& wait);

// One frame of the program's window and renderer, timed: the game steps with the clock's fixed
// step at the window's size, then the renderer draws and presents it, then `wait` waits for the
// picture. Both probes (the desktop's and the page's) time frames so.
template <class Window, class Renderer>
TimedFrameFn TimedFrame(eng::World& world, Window& window, Renderer& renderer, FrameFn wait) {
    return [&world, &window, &renderer, wait = std::move(wait)] {
        return TimeFrame(
            [&] {
                const auto size = window.drawableSize();
                world.Get<eng::Screen>().SetSize(size.x, size.y);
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
Timing Measure(const TimedFrameFn& frame, int frames);

// One line of JSON: {"frames":N,"median_ms":..,"p10_ms":..,"p90_ms":..,"mean_ms":..,
// "logic_ms":..,"draw_ms":..,"gpu_ms":..,"logic_median_ms":..,"logic_p90_ms":..,
// "customers":..,"cap":..} (the phases are means).
std::string Json(const Timing& timing, const eng::World& world);

}  // namespace busy
