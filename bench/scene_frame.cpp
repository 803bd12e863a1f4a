// Cost of the engine's frame loop itself: a frame with many idle components, and routines.
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"

namespace {

// Update does next to nothing, so the time measured is mostly the engine's own cost of reaching
// each component.
class Idle : public eng::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Waiter : public eng::Component {
public:
    // The loop never ends, so the number of live routines stays constant for the whole
    // measurement.
    eng::Routine Loop() {
        for (;;) co_await eng::Wait{0.05f};
    }
};

void BM_FrameIdleComponents(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("idle")->AddComponent<Idle>();
    world.RunFrames(1);  // starts
    for (auto _ : state) world.Frame(world.clock().fixedStep());
    // An item is one component in one frame: 500 iterations with 1000 components count as 500,000
    // items, which makes the rates of the different sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameIdleComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithRoutines(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < state.range(0); ++i)
        world.CreateObject("w")->AddComponent<Waiter>()->Loop();
    for (auto _ : state) world.Frame(world.clock().fixedStep());
}
BENCHMARK(BM_FrameWithRoutines)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
