// Cost of the save's start-up check on a full save: PRAGMA quick_check against PRAGMA
// integrity_check, each on a fresh connection (open, lock, check, close, as a start does), and
// the whole KeyValueStore::Open of that save. The save is level 6 finished as a player finishes
// it (BusyShop), with the rows of the other levels' finished saves added where they differ;
// the line "full save: N keys, B bytes" says what it holds. It lives under the temp dir.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tests/fixtures/BusyShop.h"

using fixture::BusyShop;

namespace {

namespace fs = std::filesystem;

const std::string& FullSave() {
    static const std::string path = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("idleward-bench-check-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string file = (dir / "save.db").string();
        // Each level finished in a save of its own, then every level's keys in one file (the
        // last level's save, with the rows of the others added).
        for (int level = 6; level >= 0; --level) {
            const std::string own = (dir / ("level" + std::to_string(level) + ".db")).string();
            {
                BusyShop shop(level, 1, 5, true, level == 6 ? file : own);
                if (!shop.booted) std::fprintf(stderr, "level %d: %s\n", level, shop.why.c_str());
                shop.world.RunSeconds(30.0);
            }
            if (level == 6) continue;
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            const std::string sql = "ATTACH '" + own +
                                    "' AS other; INSERT OR IGNORE INTO kv SELECT * FROM other.kv; "
                                    "DETACH other;";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        eng::KeyValueStore store;
        store.Open(file);
        std::fprintf(stderr, "full save: %zu keys, %ju bytes\n", store.Keys().size(),
                     static_cast<std::uintmax_t>(fs::file_size(file)));
        return file;
    }();
    return path;
}

void Check(benchmark::State& state, const char* pragma) {
    const std::string& path = FullSave();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        std::string verdict;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        if (verdict != "ok") state.SkipWithError(("the check says " + verdict).c_str());
    }
}

void BM_QuickCheck(benchmark::State& state) {
    Check(state, "PRAGMA quick_check");
}
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond);

void BM_IntegrityCheck(benchmark::State& state) {
    Check(state, "PRAGMA integrity_check");
}
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond);

// The whole open of the full save, check and reading of every key included.
void BM_OpenFullSave(benchmark::State& state) {
    const std::string& path = FullSave();
    for (auto _ : state) {
        eng::KeyValueStore store;
        if (!store.Open(path).ok()) state.SkipWithError("the save did not open");
    }
}
BENCHMARK(BM_OpenFullSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
