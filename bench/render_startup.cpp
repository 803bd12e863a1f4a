// Start-up to the first frame, as the windowed game does it: the window, the renderer (with the
// user's cache folder), the game booted on a fresh save, and the first frame drawn, shown and
// finished on the GPU. Prints the
// milliseconds of each stage; run the program several times and take the median (a first frame
// is a cold one only once per process).
//   for i in 1 2 3 4 5; do build/release/bench/bench_render_startup; done
#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/camera/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "game/Game.h"

int main() {
    using SteadyClock = std::chrono::steady_clock;
    const auto start = SteadyClock::now();
    auto last = start;
    // CPU time of the whole process (every thread): on a busy machine it moves less than the
    // wall time.
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    double lastCpu = cpu();
    const auto stage = [&](const char* name) {
        const auto now = SteadyClock::now();
        const double nowCpu = cpu();
        std::printf("%-12s %7.1f ms (cpu %6.1f ms)\n", name,
                    std::chrono::duration<double, std::milli>(now - last).count(),
                    nowCpu - lastCpu);
        last = now;
        lastCpu = nowCpu;
    };
    const std::string save = (std::filesystem::temp_directory_path() /
                              ("idleward_startup_" + std::to_string(getpid()) + ".db"))
                                 .string();
    int status = 0;
    {
        eng::Window window(eng::Window::Options{});
        stage("window");
        eng::Renderer::Options ro;
        ro.cacheDir = eng::Renderer::DefaultCacheDir();
        eng::Renderer renderer(window, ro);
        stage("renderer");
        eng::World world;
        eng::InstallServices(world);
        // As Renderer::Attach does, with the drawing timed apart from the game's logic.
        double drawMs = 0.0;
        world.AddSystem(eng::World::Phase::Render, [&](eng::World& w) {
            const auto t0 = SteadyClock::now();
            renderer.Render(w);
            glFinish();
            drawMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
        });
        GameOptions options;
        options.savePath = save;
        options.seed = 1;
        options.headless = false;
        options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        if (!BootGame(world, options)) status = 1;
        stage("boot");
        world.Get<eng::Screen>().SetSize(window.drawableSize().x, window.drawableSize().y);
        world.Frame(world.clock().fixedStep());
        renderer.Present();
        glFinish();
        stage("first frame");
        std::printf("  of which drawing %.1f ms\n", drawMs);
        const auto firstFrame = last;
        world.Frame(world.clock().fixedStep());
        renderer.Present();
        glFinish();
        stage("second frame");
        std::printf("%-12s %7.1f ms (to the first frame)\n", "total",
                    std::chrono::duration<double, std::milli>(firstFrame - start).count());
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save + suffix);
    if (!eng::Log::Errors().empty()) status = 1;
    return status;
}
