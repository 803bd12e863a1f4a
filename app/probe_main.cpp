// idleward-probe: the desktop window's frame time in a finished shop at its customer cap (the
// same steps and the same measure as the web page's idleward_measure_busy), for comparing the
// two and for the game's step per frame in the window.
//   idleward-probe [--size WxH] [--warmup N] [--frames N] [--msaa 1|2|4] [--level N]
// Prints one line of JSON (busy::Json): the median and mean frame, where the time went, the
// median and p90 of the game's step alone, and the customers present against the cap. Starts
// from a new save kept in memory, with seed 1; level N (default 0) and the levels before it are
// finished as a player finishes them (busy::Prepare), then `warmup` frames are played at the
// cap before the timed ones.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/BusyLevel.h"
#include "engine/log/Log.h"
#include "engine/render/GpuWait.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/ExitSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/Game.h"

int main(int argc, char** argv) {
    eng::ExitSignals::IgnoreFileSizeLimit();
    int width = 720, height = 1280, warmup = 1200, frames = 300, samples = 4, level = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0) {
            if (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) return 2;
        } else if (std::strcmp(argv[i], "--warmup") == 0) {
            warmup = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--msaa") == 0) {
            samples = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--level") == 0) {
            level = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr,
                         "usage: idleward-probe [--size WxH] [--warmup N] [--frames N] "
                         "[--msaa 1|2|4] [--level N]\n");
            return 2;
        }
    }
    try {
        eng::Window::Options wo;
        wo.width = width;
        wo.height = height;
        eng::Window window(wo);
        eng::Renderer::Options ro;
        ro.samples = samples;
        eng::Renderer renderer(window, ro);
        eng::World world;
        eng::InstallServices(world);
        renderer.Attach(world);
        GameOptions game;
        game.savePath = eng::KeyValueStore::kInMemory;
        game.seed = 1;
        game.headless = false;
        if (!BootGame(world, game)) return 1;
        // The game steps, then draws (as its render phase would), then the picture is waited for.
        renderer.drawing = false;
        const busy::TimedFrameFn frame =
            busy::TimedFrame(world, window, renderer, [] { eng::WaitForGpu(); });
        const busy::FrameFn untimed = [&] { frame(); };
        if (!busy::Prepare(world, level, untimed, warmup)) return 1;
        std::printf("%s\n", busy::Json(busy::Measure(frame, frames), world).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idleward-probe: %s\n", e.what());
        return 1;
    }
}
