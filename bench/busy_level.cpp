// Headless speed of finished shops at their customer cap (BusyShop: the shipped level as a
// player has it once it is finished, every area, box, grade and task bought): level 0 and level 6,
// and level 0's plan laid out 4 and 16 times on one floor, at steps of 1/30 s and 1/120 s. Each
// iteration simulates one game second; "x_real_time" is game seconds per wall second,
// "us_per_frame" the wall time of one frame, "customers" the mean present against "cap".
//   bench_busy_level --benchmark_filter='Level:6/Scale:1/'
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "tests/fixtures/BusyShop.h"

using fixture::BusyShop;

namespace {

void BM_BusyLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    const int scale = int(state.range(1));
    const int fps = int(state.range(2));
    BusyShop shop(level, scale);
    if (!shop.booted) {
        state.SkipWithError(("the shop was not made: " + shop.why).c_str());
        return;
    }
    // Until the shop is at its cap: customers queued, served and paying.
    shop.Fill();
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
    state.counters["cap"] = double(shop.cap());
    state.counters["workers"] = double(shop.workers());
    state.counters["stations"] = double(shop.stations());
    if (!eng::Log::Errors().empty()) state.SkipWithError(eng::Log::Errors().front().c_str());
}
BENCHMARK(BM_BusyLevel)
    ->ArgNames({"Level", "Scale", "fps"})
    ->Args({0, 1, 30})
    ->Args({0, 1, 120})
    ->Args({6, 1, 30})
    ->Args({6, 1, 120})
    ->Args({0, 4, 120})
    ->Args({0, 16, 120})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
