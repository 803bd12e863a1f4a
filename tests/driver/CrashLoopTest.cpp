// Crash anywhere: the auto-player plays the shipped game in a child program (buys areas, opens
// their boxes, upgrades stations, buys tasks, goes on to the next level when the level is done)
// and is killed with SIGKILL at a random moment; the save is checked and the next child plays on
// from it. After every step of play the child reports its game time and what the save holds of
// its progress; after the kill every one of those values must be in the save, the money a
// decimal integer and not negative, and the next run must start and play on. The kill moments
// are picked by the game's progress, not by the clock: the parent kills once the child reports a
// random span of game time played (or, now and then, while it starts up), so the loop gets as far
// into the game on a slow, busy machine as on a fast one. IDLEWARD_KILLS sets the number of kills
// (scripts/crash-loop runs 60).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "driver/HeadlessRun.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "game/wallet/SavedRanges.h"
#include "tests/driver/ShippedRun.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::TempDir;

namespace {

using Progress = std::map<std::string, int>;

constexpr int kLevels = 7;  // the shipped levels 0 to 6
// The longest span of game time a child plays before its kill. Ten kills (the test command's
// number) average well over the game time level 0 takes with the rich player.
constexpr double kLongestSpan = 120.0;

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

void Send(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) _exit(9);
        done += size_t(n);
    }
}

void Report(int fd, double gameTime, const Progress& p) {
    std::string text = "begin\ntime " + std::to_string(gameTime) + "\n";
    for (const auto& [key, value] : p) text += key + " " + std::to_string(value) + "\n";
    text += "end\n";
    Send(fd, text);
}

// The child: the auto-player plays the shipped game on the save until killed, reporting its game
// time and committed progress after every step ("start" before it boots). The player is kept
// rich so that a few game minutes buy whole levels.
[[noreturn]] void Play(const std::string& save, int fd, unsigned seed) {
    eng::Log::SetEcho(false);
    Send(fd, "start\n");
    SimOptions options = ShippedRun::Options(seed, 1.0 / 120.0);
    options.savePath = save;
    options.autoplay = true;
    HeadlessRun run(options);
    if (!run.Boot()) _exit(3);
    run.Frame();
    eng::KeyValueStore& store = run.world().Get<eng::KeyValueStore>();
    const eng::Clock& clock = run.world().clock();
    Report(fd, clock.time(), ReadProgress(store));
    for (;;) {
        if (SaveManager::instance && SaveManager::instance->MyMoney() < eng::BigInt(1000000)) {
            store.SetString("Money", "1000000000000");
        }
        run.autoplayer().Step();
        Report(fd, clock.time(), ReadProgress(store));
    }
}

// What the parent has read of the child's reports.
struct Reports {
    std::string text;
    bool started = false;
    int complete = 0;
    double firstTime = -1.0, lastTime = -1.0;
    Progress last;  // the progress of the last complete report

    // Reads what the child wrote (blocking); false at the end of the pipe.
    bool ReadMore(int fd) {
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        text.append(buf, size_t(n));
        Parse();
        return true;
    }

private:
    void Parse() {
        for (size_t eol; (eol = text.find('\n')) != std::string::npos; text.erase(0, eol + 1)) {
            const std::string line = text.substr(0, eol);
            if (line == "start") {
                started = true;
            } else if (line == "begin") {
                open_ = true;
                current_.clear();
                time_ = -1.0;
            } else if (line == "end") {
                if (open_ && time_ >= 0.0) {
                    last = current_;
                    lastTime = time_;
                    if (firstTime < 0.0) firstTime = time_;
                    ++complete;
                }
                open_ = false;
            } else if (open_) {
                const size_t space = line.find(' ');
                if (space == std::string::npos) continue;
                const std::string key = line.substr(0, space);
                if (key == "time") {
                    time_ = std::atof(line.c_str() + space + 1);
                } else {
                    current_[key] = std::atoi(line.c_str() + space + 1);
                }
            }
        }
    }

    bool open_ = false;
    Progress current_;
    double time_ = -1.0;
};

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
    double played = 0.0;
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
        // One kill in eight comes while the child starts up (opens the save, builds the level);
        // the others once it has played a random span of game time on this run.
        const bool duringStartUp = std::uniform_int_distribution<int>(0, 7)(rng) == 0;
        const double span = std::uniform_real_distribution<double>(0.0, kLongestSpan)(rng);
        Reports reports;
        while (reports.ReadMore(pipeFds[0])) {
            if (duringStartUp
                    ? reports.started
                    : reports.complete > 0 && reports.lastTime >= reports.firstTime + span)
                break;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player ended by itself, code "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        while (reports.ReadMore(pipeFds[0])) {
        }
        close(pipeFds[0]);
        if (reports.complete > 0) played += reports.lastTime - reports.firstTime;

        const Progress& committed = reports.last;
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
    std::printf(
        "%d kills after %.0f game seconds of play; the save reached level %d with %d "
        "progress values set\n",
        kills, played, deepestLevel, purchasesSeen);
    // The run went on from kill to kill, into the next level.
    EXPECT_GT(purchasesSeen, 0);
    EXPECT_GT(deepestLevel, 0);
}

}  // namespace
