// Long play: the auto-player plays the shipped game from a fresh save file for hours of game
// time, level after level, while a ShopWatch accounts for the money every frame and checks the
// shop every game second (see ShopWatch.h). IDLEWARD_SOAK_SEED sets the seed (1),
// IDLEWARD_SOAK_HOURS the hours (scripts/soak plays twelve; a run of nine or more must reach the
// last level, which the auto-player completes in about seven); without it the run plays on until
// level 1 has been entered and played for a minute. Peak memory is printed at one hour, at every
// level's entry and at the end; after the first hour it may grow by kMemoryMarginKb at most (the
// later levels are bigger), and from an hour after the last level was complete, by
// kSettledMarginKb.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/HeadlessRun.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "tests/driver/ShippedRun.h"
#include "tests/driver/ShopWatch.h"
#include "tests/driver/WatchedRun.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::TempDir;

namespace {

constexpr int kLastLevel = 6;
// Growth of the peak memory allowed after the first game hour, and from an hour after the last
// level was complete (nothing more is built; customers come and go).
constexpr long kMemoryMarginKb = 4 * 1024;
constexpr long kSettledMarginKb = 512;

// Game hours asked for, or 0 for the short form.
double Hours() {
    const char* env = std::getenv("IDLEWARD_SOAK_HOURS");
    return env ? std::atof(env) : 0.0;
}

long PeakRssKb() {
#ifdef __EMSCRIPTEN__
    return 0;  // the page's runtime keeps no such count
#endif
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string Clock(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", int(seconds / 3600), int(seconds / 60) % 60,
                  int(seconds) % 60);
    return text;
}

TEST(LongPlay, TheAutoPlayedGameKeepsItsInvariantsAcrossLevels) {
    const double hours = Hours();
    const bool shortForm = hours <= 0.0;
    const TempDir dir;
    const char* seed = std::getenv("IDLEWARD_SOAK_SEED");
    SimOptions options =
        ShippedRun::Options(seed ? std::strtoull(seed, nullptr, 10) : 1, 1.0 / 120.0);
    options.savePath = dir.File("save.db");
    options.autoplay = true;
    eng::BigInt money;
    int level = -1;
    long rssAtOneHour = 0, rssSettled = 0;
    std::string rssAtLevels;
    const auto wallStart = std::chrono::steady_clock::now();
    {
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        WatchedRun run(options, ShopWatch::Limits{});
        // The balance report's money curve (a sample a game second) would grow for hours: one
        // sample an hour keeps the run's memory the game's own.
        run.recorder().sampleEvery = 3600.0;
        ASSERT_TRUE(run.Boot());
        const eng::Clock& clock = run.world().clock();
        const double end = shortForm ? 3600.0 : hours * 3600.0;
        double levelOneAt = -1.0;
        int levelSeen = -1;
        while (clock.time() < end && run.watch.faultCount() == 0) {
            run.autoplayer().Step();
            if (rssAtOneHour == 0 && clock.time() >= 3600.0) rssAtOneHour = PeakRssKb();
            if (run.level() != levelSeen) {
                levelSeen = run.level();
                char entry[64];
                std::snprintf(entry, sizeof entry, " %ld KB on entering level %d;", PeakRssKb(),
                              levelSeen);
                rssAtLevels += entry;
            }
            const auto& levels = run.watch.levels();
            const double completeAt = levels.empty() ? -1.0 : levels.back().completeAt;
            if (rssSettled == 0 && levelSeen == kLastLevel && completeAt >= 0.0 &&
                clock.time() >= completeAt + 3600.0)
                rssSettled = PeakRssKb();
            if (levelOneAt < 0.0 && run.level() >= 1) levelOneAt = clock.time();
            if (shortForm && levelOneAt >= 0.0 && clock.time() > levelOneAt + 60.0) break;
        }
        eng::Log::SetEcho(true);
        level = run.level();
        money = SaveManager::instance->MyMoney();
        const ShopWatch& watch = run.watch;
        std::printf(
            "%s game time in %.0f s wall; %lld game seconds and %lld frames checked\n",
            Clock(clock.time()).c_str(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
            watch.secondChecks(), watch.frameChecks());
        std::printf("%s", watch.Report().c_str());
        std::printf(
            "peak RSS:%s %ld KB at one hour, %ld KB an hour after level %d was complete, "
            "%ld KB at the end\n",
            rssAtLevels.c_str(), rssAtOneHour, rssSettled, kLastLevel, PeakRssKb());
        for (const std::string& f : watch.faults()) ADD_FAILURE() << f;
        EXPECT_EQ(watch.faultCount(), 0);
        EXPECT_TRUE(HeadlessRun::RunErrors().empty()) << HeadlessRun::RunErrors().front();
    }
    EXPECT_GE(level, shortForm || hours < 9.0 ? 1 : kLastLevel);
    if (rssAtOneHour > 0) {
        EXPECT_LE(PeakRssKb(), rssAtOneHour + kMemoryMarginKb);
    }
    if (rssSettled > 0) {
        EXPECT_LE(PeakRssKb(), rssSettled + kSettledMarginKb);
    }
    // What the game left in the file is the run's last state.
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(options.savePath).ok());
    EXPECT_EQ(store.GetInt(SaveKeys::kLevel), level);
    EXPECT_EQ(store.GetString(SaveKeys::kMoney), money.ToString());
}

}  // namespace
