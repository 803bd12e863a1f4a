// Game seconds per wall second of whole headless runs of the shipped game, release build:
//  - the auto-player playing level 0 from a fresh save until the level is complete (every box
//    open, every kind at the top grade), or for at most four game hours;
//  - the auto-player playing from a fresh save through every level until the last one (level 6)
//    is complete: its wall time ("wall_s") is the figure;
//  - level 0 fully built by the auto-player, then left running at its customer cap.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "driver/AutoPlayer.h"
#include "driver/HeadlessRun.h"
#include "engine/log/Log.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"

namespace {

constexpr double kGiveUpAfter = 4.0 * 3600.0;

SimOptions Shipped() {
    SimOptions o;
    o.seed = 1;
    o.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
    return o;
}

// Steps the auto-player until done() holds or the game clock reaches limit; returns done().
template <class Done>
bool PlayUntil(HeadlessRun& run, const Done& done, double limit) {
    while (!done() && run.world().clock().time() < limit) run.autoplayer().Step();
    return done();
}

// Plays until the level is complete or the time is up; returns whether it completed.
bool PlayLevel(HeadlessRun& run) {
    run.autoplayer().openNextLevel = false;
    return PlayUntil(
        run, [&run] { return run.autoplayer().LevelComplete(); }, kGiveUpAfter);
}

// Boots the run; false, with the benchmark marked failed, when the game did not boot.
bool Boot(HeadlessRun& run, benchmark::State& state) {
    if (run.Boot()) return true;
    state.SkipWithError("the game did not boot");
    return false;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AutoplayLevel0ToCompletion(benchmark::State& state) {
    eng::Log::SetEcho(false);
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int completed = 0;
    for (auto _ : state) {
        eng::Log::Clear();
        HeadlessRun run(Shipped());
        if (!Boot(run, state)) return;
        const auto start = std::chrono::steady_clock::now();
        completed += PlayLevel(run) ? 1 : 0;
        wallSeconds += SecondsSince(start);
        gameSeconds += run.world().clock().time();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_to_complete"] = gameSeconds / double(state.iterations());
    state.counters["completed"] = double(completed) / double(state.iterations());
}
BENCHMARK(BM_AutoplayLevel0ToCompletion)->Unit(benchmark::kSecond)->Iterations(2);

// Through every level, opening each next one, until the last level is complete (or the time
// is up).
void BM_AutoplayToLastLevelComplete(benchmark::State& state) {
    eng::Log::SetEcho(false);
    for (auto _ : state) {
        eng::Log::Clear();
        HeadlessRun run(Shipped());
        if (!Boot(run, state)) return;
        const auto start = std::chrono::steady_clock::now();
        const auto lastComplete = [&run] {
            const LevelData* level = LevelData::Find(run.world());
            return level && Gamemanager::instance &&
                   level->关卡id >= Gamemanager::instance->最大关id &&
                   run.autoplayer().LevelComplete();
        };
        const bool completed = PlayUntil(run, lastComplete, 40.0 * kGiveUpAfter);
        const double wall = SecondsSince(start);
        state.counters["wall_s"] = wall;
        state.counters["game_s"] = run.world().clock().time();
        state.counters["game_s_per_wall_s"] = run.world().clock().time() / wall;
        state.counters["completed"] = completed ? 1 : 0;
    }
}
BENCHMARK(BM_AutoplayToLastLevelComplete)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BuiltLevelAtCustomerCap(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    HeadlessRun run(Shipped());
    if (!Boot(run, state)) return;
    PlayLevel(run);
    run.driver().Advance(60.0);  // until the shop is full
    int64_t present = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        run.driver().Advance(1.0);
        present += int64_t(Gamemanager::instance->m_cusList.size());
    }
    const double wall = SecondsSince(start);
    const LevelData* level = LevelData::Find(run.world());
    state.counters["game_s_per_wall_s"] = double(state.iterations()) / wall;
    state.counters["customers_present"] = double(present) / double(state.iterations());
    state.counters["customer_cap"] = level ? level->m_curMaxnum : 0;
    state.counters["complete"] = run.autoplayer().LevelComplete() ? 1 : 0;
    if (!HeadlessRun::RunErrors().empty()) {
        state.SkipWithError(HeadlessRun::RunErrors().front().c_str());
    }
}
BENCHMARK(BM_BuiltLevelAtCustomerCap)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
