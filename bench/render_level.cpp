// Finished shops at their customer cap (BusyShop: the shipped level as a player has it once it
// is finished) in a 540 x 960 window (SDL's offscreen driver when there is no display):
// - BM_LogicInWindow: the game's logic per frame (the world's frame without its drawing) in
//   finished level 0 and level 6 while frames are drawn, against the same logic when the frame
//   before drew nothing. Every `draw_every`-th frame is drawn; medians, p90 and p99 in
//   microseconds.
// - BM_Draw: one frame's drawing (scene, resolve, widgets, finished on the GPU) of finished level
//   0 or 6 (level 0 also laid out 16 times), of level 0 before anything is bought (scale 0), or
//   of an empty world (level -1), per multisampling and shadow-map size, and the same with the
//   copy to the window; medians in ms.
// - BM_Passes: where BM_Draw's frame goes, pass by pass (shadow map, clear, opaque meshes,
//   see-through meshes and particles, resolve, widgets, copy to the window and present), each
//   finished on the GPU before the next starts; means in ms (so that they add up to the
//   frame's mean; under a busy machine a pass's time swings from frame to frame). The waits
//   between passes make the sum a little more than BM_Draw's frame. `cpu_*` are the same in
//   processor time of all threads (the software rasterizer's work), which the machine's load
//   stretches far less than the wall time.
// `bench_render_level --screenshot PATH [--level N] [--size WxH] [--msaa N] [--shadow N]` writes
// a finished level's frame instead (level 0 at 540x960 with the renderer's defaults unless told).
// LP_NUM_THREADS limits llvmpipe's raster threads.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "tests/fixtures/BusyShop.h"

using fixture::BusyShop;

namespace {

using SteadyClock = std::chrono::steady_clock;

double Micros(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double At(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

double Mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / double(v.size());
}

eng::Window::Options PhoneWindow() {
    eng::Window::Options wo;
    wo.width = 540;
    wo.height = 960;
    return wo;
}

// The world draws through `renderer` in its render phase when `draw` is set; the time the
// drawing took is kept, so that the rest of the frame is the game's logic.
struct TimedDrawing {
    eng::Renderer& renderer;
    bool draw = true;
    double drawMicros = 0.0;

    TimedDrawing(eng::Renderer& r, eng::World& world) : renderer(r) {
        world.AddSystem(eng::World::Phase::Render, [this](eng::World& w) {
            drawMicros = 0.0;
            if (!draw) return;
            const auto t0 = SteadyClock::now();
            renderer.Render(w);
            drawMicros = Micros(t0, SteadyClock::now());
        });
    }
};

void BM_LogicInWindow(benchmark::State& state) {
    const int level = int(state.range(0));
    const int drawEvery = int(state.range(1));
    eng::Window window(PhoneWindow());
    eng::Renderer renderer(window);
    BusyShop shop(level);
    if (!shop.booted) {
        state.SkipWithError(("the shop was not made: " + shop.why).c_str());
        return;
    }
    shop.world.Get<eng::Screen>().SetSize(540, 960);
    TimedDrawing drawing(renderer, shop.world);
    shop.Fill();
    const int64_t step = shop.world.clock().fixedStep();
    std::vector<double> afterDraw, afterLogic;
    bool drewLast = true;
    int n = 0;
    for (auto _ : state) {
        drawing.draw = n++ % drawEvery == 0;
        const auto t0 = SteadyClock::now();
        shop.world.Frame(step);
        const double logic = Micros(t0, SteadyClock::now()) - drawing.drawMicros;
        (drewLast ? afterDraw : afterLogic).push_back(logic);
        if (drawing.draw) {
            renderer.Present();
            glFinish();
        }
        drewLast = drawing.draw;
    }
    state.counters["after_draw_median_us"] = At(afterDraw, 0.5);
    state.counters["after_draw_p90_us"] = At(afterDraw, 0.9);
    state.counters["after_draw_p99_us"] = At(afterDraw, 0.99);
    if (!afterLogic.empty()) {
        state.counters["after_logic_median_us"] = At(afterLogic, 0.5);
        state.counters["after_logic_p99_us"] = At(afterLogic, 0.99);
    }
    state.counters["customers"] = double(shop.customers());
    state.counters["cap"] = double(shop.cap());
}
BENCHMARK(BM_LogicInWindow)
    ->ArgNames({"level", "draw_every"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({6, 1})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

// Draws frames of the world; reports medians (and the drawing's 99th percentile) in ms.
void DrawFrames(benchmark::State& state, eng::Renderer& renderer, eng::World& world) {
    for (int i = 0; i < 5; ++i) renderer.Render(world);  // shaders compiled, buffers grown
    glFinish();
    std::vector<double> draw, frame;
    for (auto _ : state) {
        const auto t0 = SteadyClock::now();
        renderer.Render(world);
        glFinish();
        const auto t1 = SteadyClock::now();
        renderer.Present();
        glFinish();
        draw.push_back(Micros(t0, t1) / 1000.0);
        frame.push_back(Micros(t0, SteadyClock::now()) / 1000.0);
    }
    state.counters["draw_ms"] = At(draw, 0.5);
    state.counters["draw_p99_ms"] = At(draw, 0.99);
    state.counters["with_present_ms"] = At(frame, 0.5);
    state.counters["draw_calls"] = double(renderer.stats().drawCalls);
}

// Arguments: level (-1 for an empty world), scale (0 for level 0 before anything is bought),
// samples, shadow-map size.
void BM_Draw(benchmark::State& state) {
    const int level = int(state.range(0));
    const int scale = int(state.range(1));
    eng::Window window(PhoneWindow());
    eng::Renderer::Options ro;
    ro.samples = int(state.range(2));
    ro.shadowMapSize = int(state.range(3));
    eng::Renderer renderer(window, ro);
    if (level < 0) {
        eng::World empty;
        eng::InstallServices(empty);
        empty.Get<eng::Screen>().SetSize(540, 960);
        DrawFrames(state, renderer, empty);
        return;
    }
    BusyShop shop(level, std::max(scale, 1), 5, scale > 0);
    if (!shop.booted) {
        state.SkipWithError(("the shop was not made: " + shop.why).c_str());
        return;
    }
    shop.world.Get<eng::Screen>().SetSize(540, 960);
    if (scale > 0) shop.Fill();
    DrawFrames(state, renderer, shop.world);
    state.counters["customers"] = double(shop.customers());
}
BENCHMARK(BM_Draw)
    ->ArgNames({"level", "scale", "msaa", "shadow"})
    ->Args({-1, 1, 4, 1024})
    ->Args({0, 0, 4, 1024})
    ->Args({0, 1, 4, 1024})
    ->Args({6, 1, 4, 1024})
    ->Args({0, 16, 4, 1024})
    ->Args({-1, 1, 1, 1024})
    ->Args({0, 0, 1, 1024})
    ->Args({0, 1, 1, 1024})
    ->Args({6, 1, 1, 1024})
    ->Args({-1, 1, 2, 1024})
    ->Args({0, 1, 2, 1024})
    ->Args({0, 1, 4, 512})
    ->Args({0, 1, 4, 2048})
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

// Arguments: level (-1 for an empty world), samples, shadow-map size.
void BM_Passes(benchmark::State& state) {
    const int level = int(state.range(0));
    eng::Window window(PhoneWindow());
    eng::Renderer::Options ro;
    ro.samples = int(state.range(1));
    ro.shadowMapSize = int(state.range(2));
    ro.timePasses = true;
    eng::Renderer renderer(window, ro);
    eng::World empty;
    std::unique_ptr<BusyShop> shop;
    eng::World* world = &empty;
    if (level < 0) {
        eng::InstallServices(empty);
    } else {
        shop = std::make_unique<BusyShop>(level);
        if (!shop->booted) {
            state.SkipWithError(("the shop was not made: " + shop->why).c_str());
            return;
        }
        world = &shop->world;
    }
    world->Get<eng::Screen>().SetSize(540, 960);
    if (shop) shop->Fill();
    for (int i = 0; i < 5; ++i) renderer.Render(*world);
    glFinish();
    static const char* const kNames[eng::FrameStats::kPassCount] = {
        "shadow", "clear", "opaque", "see_through", "resolve", "widgets"};
    std::vector<double> passes[eng::FrameStats::kPassCount], cpu[eng::FrameStats::kPassCount],
        present, presentCpu, total, totalCpu;
    for (auto _ : state) {
        renderer.Render(*world);
        const auto t0 = SteadyClock::now();
        const std::clock_t c0 = std::clock();
        renderer.Present();
        glFinish();
        present.push_back(Micros(t0, SteadyClock::now()) / 1000.0);
        presentCpu.push_back(1000.0 * double(std::clock() - c0) / double(CLOCKS_PER_SEC));
        double sum = present.back(), sumCpu = presentCpu.back();
        for (int p = 0; p < eng::FrameStats::kPassCount; ++p) {
            passes[p].push_back(renderer.stats().passMs[p]);
            cpu[p].push_back(renderer.stats().passCpuMs[p]);
            sum += renderer.stats().passMs[p];
            sumCpu += renderer.stats().passCpuMs[p];
        }
        total.push_back(sum);
        totalCpu.push_back(sumCpu);
    }
    for (int p = 0; p < eng::FrameStats::kPassCount; ++p) {
        state.counters[std::string(kNames[p]) + "_ms"] = Mean(passes[p]);
        state.counters[std::string("cpu_") + kNames[p] + "_ms"] = Mean(cpu[p]);
    }
    state.counters["present_ms"] = Mean(present);
    state.counters["cpu_present_ms"] = Mean(presentCpu);
    state.counters["frame_ms"] = Mean(total);
    state.counters["cpu_frame_ms"] = Mean(totalCpu);
    state.counters["frame_median_ms"] = At(total, 0.5);
    state.counters["draw_calls"] = double(renderer.stats().drawCalls);
    state.counters["triangles"] = double(renderer.stats().triangles);
}
BENCHMARK(BM_Passes)
    ->ArgNames({"level", "msaa", "shadow"})
    ->Args({-1, 4, 1024})
    ->Args({0, 4, 1024})
    ->Args({6, 4, 1024})
    ->Args({-1, 1, 1024})
    ->Args({0, 1, 1024})
    ->Args({6, 1, 1024})
    ->Args({0, 4, 512})
    ->Args({6, 4, 512})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// A finished level's frame at its cap as a PNG, to look at what the benchmark draws (the same
// picture every run).
int Screenshot(const std::string& path, int level, int width, int height,
               const eng::Renderer::Options& ro) {
    eng::Window::Options wo;
    wo.width = width;
    wo.height = height;
    eng::Window window(wo);
    eng::Renderer renderer(window, ro);
    BusyShop shop(level);
    if (!shop.booted) return 1;
    shop.world.Get<eng::Screen>().SetSize(width, height);
    shop.Fill();
    renderer.Render(shop.world);
    return renderer.Screenshot().WritePng(path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string shot;
    int level = 0, width = 540, height = 960;
    eng::Renderer::Options ro;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0) shot = argv[i + 1];
        if (std::strcmp(argv[i], "--level") == 0) level = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--msaa") == 0) ro.samples = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--shadow") == 0) ro.shadowMapSize = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--size") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            return 2;
    }
    if (!shot.empty()) return Screenshot(shot, level, width, height, ro);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
