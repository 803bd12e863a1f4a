// Crash anywhere: the auto-player plays the shipped game in a child program (buys areas, opens
// their boxes, upgrades stations, buys tasks, goes on to the next level when the level is done)
// and is killed with SIGKILL at a random moment; the save is checked and the next child plays on
// from it. After every step of play the child reports what the save holds of its progress; after
// the kill every one of those values must be in the save, the money a decimal integer and not
// negative, and the next run must start and play on. IDLEWARD_KILLS sets the number of kills
// (scripts/crash-loop runs 60).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "driver/HeadlessRun.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "game/wallet/SavedRanges.h"
#include "tests/driver/ShippedRun.h"
#include "tests/fixtures/GameTestWorld.h"

namespace {

using Progress = std::map<std::string, int>;

constexpr int kLevels = 7;  // the shipped levels 0 to 6

// The progress keys of every level: what must never be lost once committed.
Progress ReadProgress(const eng::KeyValueStore& store) {
    Progress p;
    p["level"] = store.GetInt("level");
    for (int L = 0; L < kLevels; ++L) {
        for (int k = 0; k < 15; ++k) {
            for (std::string_view word :
                 {SaveKeys::kMachineCurGrade, SaveKeys::kFirstLock, SaveKeys::kBoxLock,
                  SaveKeys::kBoxLockShow, SaveKeys::kAddWokerUnlockBox, SaveKeys::kTask}) {
                const std::string key = SaveKeys::Key(word, L, k);
                if (store.HasKey(key)) p[key] = store.GetInt(key);
            }
        }
        const std::string workers = SaveKeys::Key(SaveKeys::kTotalWokerNum, L);
        if (store.HasKey(workers)) p[workers] = store.GetInt(workers);
    }
    return p;
}

void Report(int fd, const Progress& p) {
    std::string text = "begin\n";
    for (const auto& [key, value] : p) text += key + " " + std::to_string(value) + "\n";
    text += "end\n";
    if (write(fd, text.data(), text.size()) < 0) _exit(9);
}

// The child: the auto-player plays the shipped game on the save until killed, reporting its
// committed progress after every step. The player is kept rich so that a few seconds of play
// buy whole levels.
[[noreturn]] void Play(const std::string& save, int fd, unsigned seed) {
    eng::Log::SetEcho(false);
    SimOptions options = ShippedRun::Options(seed, 1.0 / 120.0);
    options.savePath = save;
    options.autoplay = true;
    HeadlessRun run(options);
    if (!run.Boot()) _exit(3);
    run.Frame();
    eng::KeyValueStore& store = run.world().Get<eng::KeyValueStore>();
    Report(fd, ReadProgress(store));
    for (;;) {
        if (SaveManager::instance && SaveManager::instance->MyMoney() < eng::BigInt(1000000)) {
            store.SetString("Money", "1000000000000");
        }
        run.autoplayer().Step();
        Report(fd, ReadProgress(store));
    }
}

// The last complete report in text.
Progress LastReport(const std::string& text) {
    Progress last, current;
    std::istringstream in(text);
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
        if (line == "begin") {
            current.clear();
            open = true;
        } else if (line == "end") {
            if (open) last = current;
            open = false;
        } else if (open) {
            const size_t space = line.find(' ');
            if (space != std::string::npos)
                current[line.substr(0, space)] = std::atoi(line.c_str() + space + 1);
        }
    }
    return last;
}

int Kills() {
    const char* env = std::getenv("IDLEWARD_KILLS");
    return env ? std::max(1, std::atoi(env)) : 10;
}

TEST(CrashLoop, AKillAtAnyMomentLosesNoCommittedProgress) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no fork() and no kill() to end a player mid-run";
#endif
    const TempDir dir;
    const std::string save = dir.File("save.db");
    std::mt19937 rng(20261224);
    const int kills = Kills();
    int deepestLevel = 0, purchasesSeen = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            Play(save, pipeFds[1], unsigned(round));
        }
        close(pipeFds[1]);
        // Kill at a random moment from 0.2 to 1.5 seconds in (start-up included).
        const int ms = std::uniform_int_distribution<int>(200, 1500)(rng);
        std::string reported;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
        char buf[4096];
        while (std::chrono::steady_clock::now() < until) {
            const ssize_t n = read(pipeFds[0], buf, sizeof buf);
            if (n > 0) {
                reported.append(buf, size_t(n));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player ended by itself, code "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
            reported.append(buf, size_t(n));
        close(pipeFds[0]);

        const Progress committed = LastReport(reported);
        eng::KeyValueStore store;
        const eng::KeyValueStore::OpenResult opened = store.Open(save);
        ASSERT_TRUE(opened.status == eng::KeyValueStore::OpenStatus::Opened ||
                    (opened.status == eng::KeyValueStore::OpenStatus::Created && committed.empty()))
            << opened.message;
        const Progress now = ReadProgress(store);
        for (const auto& [key, value] : committed) {
            const auto it = now.find(key);
            ASSERT_TRUE(it != now.end()) << key << " was committed and is gone";
            EXPECT_GE(it->second, value) << key;
        }
        if (store.HasKey("Money")) {
            const std::string money = store.GetString("Money");
            EXPECT_TRUE(SavedRanges::ReadableBalance(money) && money[0] != '-') << money;
        }
        deepestLevel = std::max(deepestLevel, now.count("level") ? now.at("level") : 0);
        int bought = 0;
        for (const auto& [key, value] : now) bought += key != "level" && value > 0;
        purchasesSeen = std::max(purchasesSeen, bought);
    }
    std::printf("%d kills; the save reached level %d with %d progress values set\n", kills,
                deepestLevel, purchasesSeen);
    // The run went on from kill to kill, into the next level.
    EXPECT_GT(purchasesSeen, 0);
    EXPECT_GT(deepestLevel, 0);
}

}  // namespace
