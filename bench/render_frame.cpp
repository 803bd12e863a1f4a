// Frame time of the windowed program's work on a busy clinic: 15 machines, 20 characters and
// 60 world signs at 540 x 960, drawn through SDL's offscreen driver when there is no display.
// One iteration is one whole frame: the world's frame (with its render phase), the copy to the
// window and the wait until the GPU is done. Reports the median and the 99th percentile of the
// frame times and the draw calls of a frame. LP_NUM_THREADS limits llvmpipe's raster threads.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/showcase/ShowcaseScene.h"
#include "engine/camera/Screen.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/art/GameIcons.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
    eng::Window::Options wo;
    wo.width = 540;
    wo.height = 960;
    eng::Window window(wo);
    eng::Renderer renderer(window);
    eng::World world;
    world.Install<eng::KeyValueStore>().Open(eng::KeyValueStore::kInMemory);
    renderer.Attach(world);
    GameIcons::Register(world);
    ShowcaseScene::Options options;
    options.machines = 15;
    options.characters = 20;
    options.worldSigns = 60;
    ShowcaseScene::Build(world, options);
    world.Get<eng::Screen>().SetSize(540, 960);
    const int64_t step = world.clock().fixedStep();
    const auto frame = [&] {
        world.Frame(step);
        renderer.Present();
        glFinish();
    };
    for (int i = 0; i < 30; ++i) frame();  // shaders compiled, buffers grown

    const auto bursts = world.FindObjectsOfType<eng::ParticleBurst>();
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        if (++n % 60 == 0) {
            for (eng::ParticleBurst* b : bursts) b->Play();
        }
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = double(renderer.stats().triangles);
    state.counters["objects"] = renderer.stats().objects;
    state.counters["widgets"] = renderer.stats().widgets;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
