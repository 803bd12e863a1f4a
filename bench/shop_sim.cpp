// Game seconds simulated per wall second: the fixture shop (one station kind with two stations,
// two service pairs, three queue spots, two workers) kept at its full cap of five customers,
// headless, at the fixed step of 1/120 s. Each iteration is one game second (120 frames).
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "tests/fixtures/ShopRig.h"

using fixture::ShopRig;

namespace {

void BM_ShopAtFullCap(benchmark::State& state) {
    ShopRig rig(/*cap=*/5);
    rig.Stations();
    rig.Worker({4.0f, 0.0f, -1.0f});
    rig.Worker({3.0f, 0.0f, -1.0f});
    // Until the shop is full and serving.
    rig.Seconds(30.0);
    const eng::BigInt start = rig.Money();
    int64_t present = 0;
    for (auto _ : state) {
        rig.Frames(120);
        present += int64_t(rig.gm->m_cusList.size());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["customers_present"] =
        double(present) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["money_per_game_s"] =
        (rig.Money() - start).ToDouble() / double(std::max<int64_t>(state.iterations(), 1));
    if (!eng::Log::Errors().empty()) state.SkipWithError(eng::Log::Errors().front().c_str());
}
BENCHMARK(BM_ShopAtFullCap)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
