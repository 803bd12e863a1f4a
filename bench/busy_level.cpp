// Headless speed of the shipped level 0 fully built (three stations, two workers, up to seven
// customers), and of the same plan laid out 4 and 16 times on one floor, at steps of 1/30 s and
// 1/120 s. Each iteration simulates one game second; "x_real_time" is game seconds per wall
// second and "us_per_frame" the wall time of one frame.
//   bench_busy_level --benchmark_filter=Scale:1/
#include <benchmark/benchmark.h>

#include "engine/time/Clock.h"
#include "tests/fixtures/BusyLevel.h"

namespace {

void BM_BusyLevel(benchmark::State& state) {
    const int scale = int(state.range(0));
    const int fps = int(state.range(1));
    BusyLevel shop(scale);
    if (!shop.booted) {
        state.SkipWithError("the game did not boot");
        return;
    }
    // Until the shop is busy: customers queued, served and paying.
    shop.FillTo(size_t(BusyLevel::kCustomersPerPlan * scale) - size_t(scale), 900.0);
    const int64_t step = eng::Clock::kTicksPerSecond / fps;
    double present = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < fps; ++i) shop.world.Frame(step);
        present += double(shop.customers());
    }
    const double n = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["x_real_time"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] =
        benchmark::Counter(double(state.iterations()) * fps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["customers"] = present / n;
    state.counters["workers"] = double(shop.workers());
    state.counters["stations"] = double(shop.stations());
    if (!eng::Log::Errors().empty()) state.SkipWithError(eng::Log::Errors().front().c_str());
}
BENCHMARK(BM_BusyLevel)
    ->ArgNames({"Scale", "fps"})
    ->Args({1, 30})
    ->Args({1, 120})
    ->Args({4, 30})
    ->Args({4, 120})
    ->Args({16, 30})
    ->Args({16, 120})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
