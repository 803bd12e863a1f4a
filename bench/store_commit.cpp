// Cost of the save's commit on a real file (synced to the disk): with 1 and with 20 changed
// keys, and with nothing changed; and, in frames of play, what the end-of-frame commit costs the
// main thread in a frame that commits (median, p90, max), beside the frames that do not. The
// save lives in a fresh folder under the temp dir ($TMPDIR).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A save with a few hundred keys, as a level in play has, removed afterwards.
class BenchSave {
public:
    explicit BenchSave(const char* name)
        : dir_(fs::temp_directory_path() /
               ("idleward-bench-" + std::string(name) + "-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_.Open((dir_ / "save.db").string());
        for (int i = 0; i < 300; ++i) store_.SetInt("machine_curgrade1" + std::to_string(i), 1);
        store_.SetString("Money", "1000");
        store_.Commit();
    }
    ~BenchSave() {
        store_.Close();
        fs::remove_all(dir_);
    }
    eng::KeyValueStore& store() { return store_; }

private:
    fs::path dir_;
    eng::KeyValueStore store_;
};

// One frame that changed n keys: the money text and n - 1 integers, then the commit.
void BM_CommitDirtyKeys(benchmark::State& state) {
    BenchSave save("dirty");
    eng::KeyValueStore& store = save.store();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 1; i < n; ++i) keys.push_back("machine_curgrade1" + std::to_string(i));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        store.SetString("Money", std::to_string(1000 + frame));
        for (const std::string& key : keys) store.SetInt(key, frame);
        if (!store.Commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CommitDirtyKeys)->Arg(1)->Arg(20);

// The common frame: nothing changed.
void BM_CommitNothingDirty(benchmark::State& state) {
    BenchSave save("clean");
    eng::KeyValueStore& store = save.store();
    for (auto _ : state) benchmark::DoNotOptimize(store.Commit());
}
BENCHMARK(BM_CommitNothingDirty);

}  // namespace

double At(std::vector<double>& v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// Frames of play as the game commits them: every frame the money changes and the frame loop
// calls CommitDue; every ten seconds a purchase changes another key.
// Between frames the frame's other work sweeps the CPU caches (8 MB touched) and, with
// argument 1, real time passes as at 120 fps. The store's clock advances 1/120 s a frame; only
// CommitDue is timed. The time per iteration is the average per frame; the counters are what a
// frame that commits pays ("commit_frame_median_us", "_p90_us", "_max_us"; about one frame a
// second), and the median of the others ("other_frame_median_us").
void BM_FramesOfPlay(benchmark::State& state) {
    BenchSave save("frames");
    eng::KeyValueStore& store = save.store();
    store.SetFrequentKeys({"Money"});
    double now = 0.0;
    store.SetClock([&now] { return now; });
    std::vector<char> frameWork(8u << 20);
    int frame = 0;
    std::vector<double> committing, others;
    for (auto _ : state) {
        for (size_t i = 0; i < frameWork.size(); i += 64) frameWork[i] = char(i + frame);
        benchmark::DoNotOptimize(frameWork.data());
        if (state.range(0)) usleep(8333);
        ++frame;
        now = frame / 120.0;
        store.SetString("Money", std::to_string(1000 + frame));
        if (frame % 1200 == 0) store.SetInt("machine_curgrade1" + std::to_string(frame % 15), 2);
        const uint64_t before = store.CommitCount();
        const auto start = std::chrono::steady_clock::now();
        if (!store.CommitDue()) state.SkipWithError("commit failed");
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        (store.CommitCount() != before ? committing : others).push_back(seconds * 1e6);
    }
    state.counters["commits"] = double(committing.size());
    state.counters["commit_frame_median_us"] = At(committing, 0.5);
    state.counters["commit_frame_p90_us"] = At(committing, 0.9);
    state.counters["commit_frame_max_us"] = At(committing, 1.0);
    state.counters["other_frame_median_us"] = At(others, 0.5);
}
BENCHMARK(BM_FramesOfPlay)->Arg(0)->Arg(1)->UseManualTime()->Iterations(12000);

BENCHMARK_MAIN();
