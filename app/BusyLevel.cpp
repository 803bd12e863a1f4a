/*
 * Brings a level to its finished state by calling the game's own tap and button handlers, then
 * measures frame times in the shop that results. FinishLevel repeats PressEverything until a pass
 * finds nothing to do, has Unfinished check the outcome, reloads the scene and checks again.
 * OpenFinishedLevel chains this from level 0 upwards, and Prepare adds playing until the customer
 * cap is reached. These steps share the key-value store, where the money is overwritten and later
 * restored, and the game's singleton managers. Measure is separate: it turns repeated timed frames
 * into the figures that Json prints.
 */
#include "app/BusyLevel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/OneTask.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"

namespace busy {

namespace {

// More than any price of the shipped levels (and within what the money display can name): the
// wallet never decides what the player does.
constexpr const char* kFullWallet = "1000000000000000000000000000000000";

void FillWallet(eng::World& world) {
    world.Get<eng::KeyValueStore>().SetString(std::string(SaveKeys::kMoney), kFullWallet);
}

// One pass of a player with a full wallet over everything the shop offers; the number of things
// done.
int PressEverything(eng::World& world, LevelData& level) {
    int done = 0;
    FillWallet(world);
    // Areas are gathered before the first tap, so the loop does not walk the level's own list
    // while the handlers run.
    std::vector<UnlockFirst*> areas;
    for (const auto& ref : level.m_unlockFisrt) {
        if (ref && !ref->bought()) areas.push_back(ref.get());
    }
    for (UnlockFirst* area : areas) {
        area->OnTap();
        // Counts taps, not successes: an area that stays unbought is counted again next round, so
        // the caller also needs its limit on rounds.
        ++done;
    }
    world.RunFrames(30);
    // Boxes waiting to be opened: those the areas and grades revealed and the granted workers'.
    std::vector<UnlockBox*> boxes;
    for (const auto* list : {&level.m_allLocks, &level.m_allwokerBox}) {
        for (const auto& ref : *list) {
            // A box that is still inactive is passed over here and can be picked up in a later
            // round, once something has activated it.
            if (ref && !ref->opened() && ref->gameObject().activeInHierarchy())
                boxes.push_back(ref.get());
        }
    }
    for (UnlockBox* box : boxes) {
        box->OnTap();
        ++done;
    }
    world.RunFrames(60);
    // Each kind raised to the top grade with the upgrade button, one press a grade.
    if (UIManager* ui = UIManager::instance.get()) {
        for (const auto& list : level.m_machineObjs) {
            // The first station of each list stands for its whole kind; an empty list or an empty
            // reference is skipped.
            ItemID* station = list.empty() ? nullptr : list.front().get();
            if (!station) continue;
            ui->m_curChoseItem = station;
            // The press limit ends the loop even if a station never reports its top grade;
            // Unfinished then names the shortfall.
            for (int press = 0; press < 10000 && !level.CheckIfMax(station); ++press) {
                FillWallet(world);
                ui->OnUpgradeBtn();
                ++done;
            }
        }
        ui->m_curChoseItem = nullptr;
        std::vector<OneTask*> rows;
        for (const auto& ref : ui->m_tasks) {
            if (ref) rows.push_back(ref.get());
        }
        // Every row still listed counts as work, so a round returns 0 only when no task rows
        // remain either.
        for (OneTask* row : rows) {
            FillWallet(world);
            row->OnTaskBtn();
            ++done;
        }
    }
    world.RunFrames(60);
    return done;
}

// What is left to do in the loaded level, or "".
std::string Unfinished(const eng::World& world, const LevelData& level) {
    for (const auto& ref : level.m_unlockFisrt) {
        if (ref && !ref->bought()) return "an area is not bought";
    }
    if (!level.m_allLocks.empty()) return std::to_string(level.m_allLocks.size()) + " boxes left";
    if (!level.m_allwokerBox.empty()) return "a granted worker's box is left";
    if (!level.CheckIfAllMax()) return "a station kind is below the top grade";
    const eng::KeyValueStore& store = world.Get<eng::KeyValueStore>();
    for (const OneTaskData& task : level.m_taskData.m_task) {
        // A task counts as done only when the store holds 1 under the key built from this level's
        // id and the task's id.
        if (store.GetInt(SaveKeys::Key(SaveKeys::kTask, level.关卡id, task.m_taskid)) != 1)
            return "task " + std::to_string(task.m_taskid) + " is not done";
    }
    return "";
}

bool Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool FinishLevel(eng::World& world, std::string* why) {
    LevelData* level = LevelData::Find(world);
    Gamemanager* gm = Gamemanager::instance.get();
    if (!level || !gm) return Fail(why, "no level is loaded");
    eng::KeyValueStore& store = world.Get<eng::KeyValueStore>();
    // Read before the first round, because FillWallet overwrites the same stored value.
    const eng::BigInt money =
        SaveManager::instance ? SaveManager::instance->MyMoney() : eng::BigInt(0);
    // The level's objects come into play over its first frames, as the player first sees it.
    world.RunFrames(120);
    // One round can reveal work for the next, such as a box shown by an upgrade, so rounds repeat
    // until one does nothing, 100 at most.
    for (int round = 0; round < 100; ++round) {
        if (PressEverything(world, *level) == 0) break;
    }
    std::string left = Unfinished(world, *level);
    // Restored before the result is examined, so the failure return below also leaves the earlier
    // money in place.
    store.SetString(std::string(SaveKeys::kMoney), money.ToString());
    if (!left.empty()) return Fail(why, "level " + std::to_string(level->关卡id) + ": " + left);
    // As a returning player finds it.
    const int id = level->关卡id;
    gm->ClearData();
    if (UIManager* ui = UIManager::instance.get()) ui->ClearData();
    world.LoadScene(gm->SceneName(id));
    world.RunFrames(30);
    // Looked up again because the pointer from before belongs to the scene that was replaced; the
    // id was copied out earlier for the same reason.
    level = LevelData::Find(world);
    if (!level) return Fail(why, "the level did not load again");
    left = Unfinished(world, *level);
    if (!left.empty()) return Fail(why, "level " + std::to_string(id) + " loaded again: " + left);
    return true;
}

bool OpenFinishedLevel(eng::World& world, int level, std::string* why) {
    // With level 2 this finishes 0, opens 1, finishes it, opens 2, finishes it and returns. A
    // level of 0 or below finishes only level 0.
    for (int id = 0;; ++id) {
        const LevelData* loaded = LevelData::Find(world);
        if (!loaded || loaded->关卡id != id)
            return Fail(why, "level " + std::to_string(id) + " is not the one loaded");
        if (!FinishLevel(world, why)) return false;
        if (id >= level) return true;
        Gamemanager::instance->LoadNextLevel();
        world.RunFrames(30);
    }
}

int CustomerCap(const eng::World& world) {
    const LevelData* level = LevelData::Find(world);
    return level ? level->m_curMaxnum : 0;
}

int CustomersPresent() {
    return Gamemanager::instance ? int(Gamemanager::instance->m_cusList.size()) : 0;
}

bool PlayUntilFull(eng::World& world, const FrameFn& frame, int maxFrames) {
    const int cap = CustomerCap(world);
    // The count is tested before each frame, so a shop already at its cap plays none. A cap of 0
    // also plays none, but the result is then false.
    for (int i = 0; i < maxFrames && CustomersPresent() < cap; ++i) frame();
    return cap > 0 && CustomersPresent() >= cap;
}

bool Prepare(eng::World& world, int level, const FrameFn& frame, int playFrames) {
    std::string why;
    if (!OpenFinishedLevel(world, level, &why)) {
        std::fprintf(stderr, "busy level: %s\n", why.c_str());
        return false;
    }
    if (!PlayUntilFull(world, frame, 120 * 600)) {
        std::fprintf(stderr, "busy level: the shop did not fill to its cap of %d\n",
                     CustomerCap(world));
        return false;
    }
    for (int i = 0; i < playFrames; ++i) frame();
    return true;
}

Phases TimeFrame(const FrameFn& logic, const FrameFn& draw, const FrameFn& wait) {
    using Ms = std::chrono::duration<double, std::milli>;
    // Neighbouring phases share a time stamp, so the three durations leave no gap and add up to t3
    // - t0.
    const auto t0 = std::chrono::steady_clock::now();
    logic();
    const auto t1 = std::chrono::steady_clock::now();
    draw();
    const auto t2 = std::chrono::steady_clock::now();
    wait();
    const auto t3 = std::chrono::steady_clock::now();
    return {Ms(t1 - t0).count(), Ms(t2 - t1).count(), Ms(t3 - t2).count()};
}

namespace {
double Median(const std::vector<double>& sorted) {
    // Needs sorted, non-empty input. Four values average indexes 1 and 2; five take index 2.
    const size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[mid] : 0.5 * (sorted[mid - 1] + sorted[mid]);
}
}  // namespace

Timing Measure(const TimedFrameFn& frame, int frames) {
    Timing t;
    if (frames <= 0) return t;
    std::vector<double> totals, logic;
    totals.reserve(size_t(frames));
    logic.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const Phases p = frame();
        totals.push_back(p.totalMs());
        logic.push_back(p.logicMs);
        t.mean.logicMs += p.logicMs / frames;
        t.mean.drawMs += p.drawMs / frames;
        t.mean.gpuMs += p.gpuMs / frames;
    }
    t.frames = frames;
    t.meanMs = t.mean.totalMs();
    // Totals and step times are sorted separately, so a total and a step time at the same rank may
    // come from different frames.
    std::sort(totals.begin(), totals.end());
    std::sort(logic.begin(), logic.end());
    t.medianMs = Median(totals);
    // With 300 frames the percentiles are read at indexes 30 and 270, without interpolation; with
    // a single frame both are index 0.
    t.p10Ms = totals[totals.size() / 10];
    t.p90Ms = totals[totals.size() * 9 / 10];
    t.logicMedianMs = Median(logic);
    t.logicP90Ms = logic[logic.size() * 9 / 10];
    return t;
}

std::string Json(const Timing& t, const eng::World& world) {
    char text[384];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%d,\"median_ms\":%.3f,\"p10_ms\":%.3f,\"p90_ms\":%.3f,"
                  "\"mean_ms\":%.3f,\"logic_ms\":%.3f,\"draw_ms\":%.3f,\"gpu_ms\":%.3f,"
                  "\"logic_median_ms\":%.3f,\"logic_p90_ms\":%.3f,\"customers\":%d,\"cap\":%d}",
                  t.frames, t.medianMs, t.p10Ms, t.p90Ms, t.meanMs, t.mean.logicMs, t.mean.drawMs,
                  t.mean.gpuMs, t.logicMedianMs, t.logicP90Ms, CustomersPresent(),
                  CustomerCap(world));
    return text;
}

}  // namespace busy
