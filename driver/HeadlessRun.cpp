/*
 * Runs the game without a window and reports on it. Boot comes first, since it sets the fixed step
 * and starts the game in the world; scripts and RunToEnd then advance that same world. Each
 * unstopped call of Frame steps the world once and lets the recorder observe the result, which
 * WriteReport and Summary later turn into text. An exit signal makes Frame do nothing, so a loop
 * that waits for game time has to check stopped() as well.
 */
#include "driver/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "driver/HtmlReport.h"
#include "engine/log/Log.h"
#include "engine/runtime/ExitSignals.h"
#include "engine/store/KeyValueStore.h"
#include "game/Game.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/wallet/SaveManager.h"

namespace {

// The game logs this when an amount outgrows its table of units; a run may meet it by design.
const char* const kDesignedMessage = "超出单位表中的最大单位";

}  // namespace

// The driver is given references to the world and to this object, and the auto-player gets the
// driver and the recorder, so the members must be declared in that order and the object must stay
// at one address while in use.
HeadlessRun::HeadlessRun(const SimOptions& options)
    : options_(options), driver_(world_, *this), autoplayer_(driver_, &recorder_) {}

bool HeadlessRun::Boot() {
    GameOptions game;
    // With no save path the store is kept in memory.
    game.savePath = options_.savePath.empty() ? eng::KeyValueStore::kInMemory : options_.savePath;
    game.seed = options_.seed;
    game.headless = true;
    game.contentRoot = options_.contentRoot;
    game.awaySeconds = options_.awaySeconds;
    world_.clock().SetFixedStep(eng::Clock::SecondsToTicks(options_.step));
    // Both times are taken before booting, so the speed on the progress line counts start-up time
    // too.
    started_ = lastProgress_ = std::chrono::steady_clock::now();
    if (!BootGame(world_, game)) return false;
    // A headless run goes many times faster than real time: the balances wait at most a second
    // of game time as well, so a killed run loses no more than a second of play.
    if (eng::KeyValueStore* store = world_.Find<eng::KeyValueStore>())
        store->SetGameClock([this] { return world_.clock().time(); });
    return true;
}

// Gives -1 while no level data is found, which no target level of 0 or more can match.
int HeadlessRun::level() const {
    const LevelData* level = LevelData::Find(world_);
    return level ? level->关卡id : -1;
}

bool HeadlessRun::stopped() const {
    return eng::ExitSignals::Requested() != 0;
}

void HeadlessRun::Frame() {
    if (stopped()) return;
    world_.RunFrames(1);
    recorder_.Observe(world_);
    // The mask lets through one frame in 1024, so the wall clock is not read on every frame.
    if (progress_ && (world_.clock().frameCount() & 1023) == 0) PrintProgress();
}

void HeadlessRun::PrintProgress() {
    const auto now = std::chrono::steady_clock::now();
    // At most one update per half second of real time, however fast the frames go by.
    if (now - lastProgress_ < std::chrono::milliseconds(500)) return;
    lastProgress_ = now;
    const double wall = std::chrono::duration<double>(now - started_).count();
    const double game = world_.clock().time();
    const SaveManager* wallet = SaveManager::instance.get();
    const std::string money = wallet ? SaveManager::NumDispose(wallet->MyMoney(), 1) : "-";
    std::fprintf(stderr, "\rlevel %d  %02d:%02d:%02d game  money %s  %.0fx   ", level(),
                 int(game / 3600), int(game / 60) % 60, int(game) % 60, money.c_str(),
                 wall > 0 ? game / wall : 0.0);
    std::fflush(stderr);
    // Remembered so that RunToEnd ends the line, which is rewritten in place with a carriage
    // return, before other output follows.
    progressShown_ = true;
}

ScriptRunner::Outcome HeadlessRun::RunScript(const std::vector<ScriptCommand>& commands,
                                             std::ostream& out) {
    ScriptRunner runner(driver_, *this, out, &recorder_);
    return runner.Run(commands);
}

bool HeadlessRun::RunToEnd() {
    const double start = world_.clock().time();
    double limit = options_.seconds;
    // A negative limit means none was given: 60 game seconds, or the larger allowance when a
    // target level is set. A limit of 0 is kept and runs no frames.
    if (limit < 0.0) limit = options_.untilLevel >= 0 ? SimOptions::kUntilLevelLimit : 60.0;
    const double end = start + limit;
    const auto reached = [this] {
        return options_.untilLevel >= 0 && level() == options_.untilLevel;
    };
    const double step = eng::Clock::TicksToSeconds(world_.clock().fixedStep());
    // The half step rounds the run to the nearest whole frame and absorbs rounding in the clock.
    // With a step of 0.3 s and a limit of 1 s, frames run at 0, 0.3 and 0.6; at 0.9 the sum is
    // 1.05 and the loop ends.
    while (!reached() && !stopped() && world_.clock().time() + step * 0.5 < end) {
        if (options_.autoplay) {
            autoplayer_.Step();
        } else {
            Frame();
        }
    }
    if (progressShown_) std::fprintf(stderr, "\n");
    // Without a target level the result is true even when a signal ended the run early.
    return options_.untilLevel < 0 || reached();
}

std::string HeadlessRun::WriteReport() const {
    if (options_.report.empty()) return "";
    HtmlReport report;
    report.title = "Idleward balance report";
    const double rate = 1.0 / options_.step;
    // A step whose inverse is nearly whole is shown as a fraction: 0.05 gives "1/20", while 0.3
    // gives "0.300000".
    const std::string step = std::abs(rate - std::round(rate)) < 1e-6
                                 ? "1/" + std::to_string(std::lround(rate))
                                 : std::to_string(options_.step);
    report.settings = "seed " + std::to_string(options_.seed) + ", step " + step + " s" +
                      (options_.autoplay ? ", auto-player" : "") +
                      (options_.script.empty() ? "" : ", script " + options_.script);
    return report.Write(options_.report, recorder_);
}

std::vector<std::string> HeadlessRun::RunErrors() {
    std::vector<std::string> errors;
    for (const std::string& e : eng::Log::Errors()) {
        if (e.find(kDesignedMessage) == std::string::npos) errors.push_back(e);
    }
    return errors;
}

std::string HeadlessRun::Summary() const {
    std::ostringstream s;
    const Gamemanager* gm = Gamemanager::instance.get();
    const LevelData* level = LevelData::Find(world_);
    const SaveManager* wallet = SaveManager::instance.get();
    size_t stations = 0;
    if (level) {
        for (const auto& list : level->m_machineObjs) stations += list.size();
    }
    char line[256];
    std::snprintf(line, sizeof line, "simulated       %.3f s (%lld frames)\n",
                  world_.clock().time(), static_cast<long long>(world_.clock().frameCount()));
    s << line;
    s << "scene           " << world_.sceneName() << "\n";
    s << "level           " << (level ? level->关卡id : -1) << "\n";
    if (wallet) {
        const eng::BigInt money = wallet->MyMoney();
        s << "money           " << money.ToString() << " (" << SaveManager::NumDispose(money, 1)
          << ")\n";
        s << "diamonds        " << wallet->MyDiamond().ToString() << "\n";
    }
    s << "stations        " << stations << "\n";
    if (gm) {
        s << "customers       " << gm->m_cusList.size() << " present (cap "
          << (level ? level->m_curMaxnum : 0) << ")\n";
        s << "workers         " << gm->m_wokers.size() << "\n";
        s << "spawn attempts  " << gm->spawnAttempts << "\n";
        s << "matching passes " << gm->matchingPasses << "\n";
    }
    for (const RunRecorder::LevelRun& run : recorder_.levels()) {
        // A level still being played is measured up to the recorder's current time: entered at 30
        // and now at 95 gives 65 s.
        s << "level " << run.level << " played  "
          << (run.complete() ? run.leftAt : recorder_.time()) - run.enteredAt << " s"
          << (run.complete() ? " (completed)" : "") << ", " << run.served << " customers served, "
          << run.purchases.size() << " purchases\n";
        s << "level " << run.level << " longest wait for money " << run.longestWait << " s\n";
    }
    for (const std::string& p : autoplayer_.problems()) s << "auto-player     " << p << "\n";
    s << "errors          " << RunErrors().size() << "\n";
    return s.str();
}
