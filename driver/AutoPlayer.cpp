// The auto-player's rule. To change how it plays, change this file.
#include "driver/AutoPlayer.h"

#include <algorithm>

#include "driver/GameDriver.h"
#include "driver/RunRecorder.h"
#include "engine/scene/World.h"
#include "game/core/Info.h"
#include "game/core/KindNames.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/OneTask.h"
#include "game/ui/UIManager.h"
#include "game/ui/WelcomeBack.h"
#include "game/wallet/SaveManager.h"

namespace {

// Game seconds a purchase path that failed is left alone before it is tried again.
constexpr double kRetryAfter = 30.0;
// A missing panel counts as hidden, and so does one whose parent is switched off.
bool Shown(const eng::Ref<eng::GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

// Game seconds given to the game after an action (a box opens in 0.2 s, panels slide in).
constexpr double kSettle = 0.3;

// Without a wallet the money is zero, so anything with a price above zero counts as out of reach.
eng::BigInt Money() {
    const SaveManager* wallet = SaveManager::instance.get();
    return wallet ? wallet->MyMoney() : eng::BigInt(0);
}

// Game time, not wall time, so the retry delays mean the same however fast the simulation runs.
double Now(const GameDriver& driver) {
    return driver.world().clock().time();
}

}  // namespace

// The driver is kept by reference and has to outlive the player. The recorder may be null; each
// use checks for it.
AutoPlayer::AutoPlayer(GameDriver& driver, RunRecorder* recorder)
    : driver_(driver), recorder_(recorder) {}

// Keeps each distinct text once, in the order first seen, so a failure repeated at every step does
// not grow the list.
void AutoPlayer::Note(const std::string& problem) {
    if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end()) {
        problems_.push_back(problem);
    }
}

bool AutoPlayer::LevelComplete() const {
    const LevelData* level = LevelData::Find(driver_.world());
    return level && level->CheckIfAllMax();
}

// Lists what could be bought now, cheapest first, whether or not the money is there; Step compares
// the price. Groups whose last attempt failed are left out until their retry time has passed.
std::vector<AutoPlayer::Choice> AutoPlayer::Choices() const {
    std::vector<Choice> choices;
    const LevelData* level = LevelData::Find(driver_.world());
    if (!level) return choices;
    const double now = Now(driver_);
    // Areas: each unbought area at its price.
    for (size_t i = 0; i < level->m_unlockFisrt.size(); ++i) {
        const UnlockFirst* area = level->m_unlockFisrt[i].get();
        if (!area || area->bought()) continue;
        // The index is the position in the full list, bought and empty entries included, because
        // FindArea and TapArea are given the same number.
        choices.push_back({"area " + std::to_string(i), level->GetUnlockPrice(area->m_wokerType),
                           Choice::Kind::Area, int(i)});
    }
    // Grades: each kind that has a station and is below the top grade.
    if (now >= gradesBlockedUntil_) {
        for (int k = 0; k < kStationKindCount; ++k) {
            // The first station stands for its whole kind: its grade and price are read here, and
            // BuyGrade taps the same one.
            const ItemID* station = driver_.FindStation(WokerType(k), 0);
            if (!station || level->CheckIfMax(station)) continue;
            choices.push_back({"grade " + WokerTypeName(WokerType(k)),
                               level->GetInfo(station, Info::m_upgradeNeedNum), Choice::Kind::Grade,
                               k});
        }
    }
    // Tasks: each row of the task panel at its price, numbered as the panel lists them.
    const UIManager* ui = UIManager::instance.get();
    if (ui && now >= tasksBlockedUntil_) {
        int listed = 0;
        for (const auto& row : ui->m_tasks) {
            if (!row) continue;
            // Empty rows are skipped without being counted, so the index matches the row name
            // BuyTask presses. With rows A, empty, B, task B gets index 1. The task id only goes
            // into the label.
            choices.push_back({"task " + std::to_string(row->m_taskid), row->m_needmoneynum,
                               Choice::Kind::Task, listed++});
        }
    }
    // The next level, once this one is complete.
    if (openNextLevel && now >= nextLevelBlockedUntil_ && level->CheckIfAllMax()) {
        choices.push_back({"next level", level->GetMaxNeedNum(), Choice::Kind::NextLevel, 0});
    }
    // The sort is stable, so equal prices keep the order of the blocks above: areas before grades,
    // grades before tasks, the next level last.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Choice& a, const Choice& b) { return a.price < b.price; });
    return choices;
}

// Returns -1 when no upgrade panel is showing or it has no station. No kind has that number, so
// BuyGrade then opens the panel.
int AutoPlayer::OpenUpgradeKind() const {
    const UIManager* ui = UIManager::instance.get();
    if (!ui || !Shown(ui->m_upgradePanel) || !ui->m_curChoseItem) return -1;
    return int(ui->m_curChoseItem->m_type);
}

// Does nothing and lets no game time pass when no panel is open, so it can be called before any
// action.
void AutoPlayer::ClosePanels() {
    const UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (Shown(ui->m_taskPanel) || Shown(ui->m_nextlevelPanel)) {
        if (const std::string p = driver_.Press("close"); !p.empty()) Note("closing a panel: " + p);
        driver_.Advance(kSettle);
    }
    if (Shown(ui->m_upgradePanel)) {
        // The upgrade panel closes on a tap beside it, once it has been open a moment.
        for (int i = 0; i < 12 && !ui->m_canhide; ++i) driver_.Advance(0.1);
        // The wait ends after 12 rounds of 0.1 s at the latest, and the tap is tried even if the
        // panel has not reported itself ready by then.
        if (const std::string p = driver_.TapNothing(); !p.empty()) Note("closing a panel: " + p);
        driver_.Advance(kSettle);
    }
}

bool AutoPlayer::OpenWaitingBox() {
    const LevelData* level = LevelData::Find(driver_.world());
    if (!level) return false;
    const auto waiting = [](const eng::Ref<UnlockBox>& ref) {
        return ref && !ref->opened() && ref->gameObject().activeInHierarchy();
    };
    const std::vector<UnlockBox*> granted = driver_.WorkerBoxes();
    if (std::none_of(level->m_allLocks.begin(), level->m_allLocks.end(), waiting) &&
        granted.empty()) {
        return false;
    }
    ClosePanels();
    for (const auto& ref : level->m_allLocks) {
        const UnlockBox* box = ref.get();
        if (!box || box->opened() || !box->gameObject().activeInHierarchy()) continue;
        if (recorder_) recorder_->NoteAction("box " + std::to_string(box->m_unLockSortID));
        driver_.BringIntoView(box->gameObject());
        const std::string problem = driver_.TapBox(box->m_unLockSortID);
        if (problem.empty()) return true;
        Note(problem);
    }
    for (const eng::Ref<UnlockBox> box : granted) {
        if (!box || box->opened()) continue;
        if (recorder_) recorder_->NoteAction("worker box " + std::to_string(box->m_addindex));
        driver_.BringIntoView(box->gameObject());
        const std::string problem = driver_.TapWorkerBox(box->m_addindex);
        if (problem.empty()) return true;
        Note(problem);
    }
    return false;
}

bool AutoPlayer::BuyGrade(int kind) {
    // The panel stays open between grades of one kind, as a player keeps pressing its button.
    if (OpenUpgradeKind() != kind) {
        ClosePanels();
        if (const ItemID* station = driver_.FindStation(WokerType(kind), 0)) {
            driver_.BringIntoView(station->gameObject());
        }
        const std::string problem = driver_.TapStation(WokerType(kind), 0);
        if (!problem.empty()) {
            Note(problem);
            return false;
        }
        driver_.Advance(kSettle);
    }
    if (const std::string p = driver_.Press("upgrade"); !p.empty()) {
        Note("grades: the upgrade panel did not open (" + p + ")");
        // One time covers all kinds, so no grade is offered for 30 game seconds and Step can turn
        // to the other purchases meanwhile.
        gradesBlockedUntil_ = Now(driver_) + kRetryAfter;
        ClosePanels();
        return false;
    }
    return true;
}

bool AutoPlayer::BuyTask(int index) {
    const std::string row = "task-" + std::to_string(index);
    if (const std::string p = driver_.Press("hud-tasks"); !p.empty()) {
        Note("tasks: " + p);
        tasksBlockedUntil_ = Now(driver_) + kRetryAfter;
        return false;
    }
    driver_.Advance(kSettle);
    // A failed scroll is only noted. The press that follows decides, as the row may be in view
    // already.
    if (const std::string e = driver_.ScrollIntoView(row); !e.empty()) Note("tasks: " + e);
    const std::string p = driver_.Press(row);
    if (!p.empty()) {
        Note("tasks: " + p);
        tasksBlockedUntil_ = Now(driver_) + kRetryAfter;
    }
    driver_.Advance(kSettle);
    // The panel is closed whether or not the purchase worked, so the next action starts from a
    // clear screen.
    ClosePanels();
    return p.empty();
}

bool AutoPlayer::OpenNextLevel() {
    if (const std::string p = driver_.Press("hud-levels"); !p.empty()) {
        Note("next level: " + p);
        nextLevelBlockedUntil_ = Now(driver_) + kRetryAfter;
        return false;
    }
    driver_.Advance(kSettle);
    if (const std::string p = driver_.Press("next-level"); !p.empty()) {
        Note("next level: " + p);
        nextLevelBlockedUntil_ = Now(driver_) + kRetryAfter;
        // Clears the panel that the first press opened. The result is ignored, since the step has
        // already failed and ClosePanels runs before other purchases.
        driver_.Press("close");
        return false;
    }
    return true;
}

bool AutoPlayer::Buy(const Choice& choice) {
    // Grades are left out because BuyGrade closes panels itself, and only when the open one
    // belongs to another kind.
    if (choice.kind != Choice::Kind::Grade) ClosePanels();
    // Recorded before the attempt, so purchases that fail appear in the record too.
    if (recorder_) recorder_->NoteAction(choice.what);
    switch (choice.kind) {
        case Choice::Kind::Area: {
            if (const UnlockFirst* area = driver_.FindArea(choice.index)) {
                driver_.BringIntoView(area->gameObject());
            }
            const std::string problem = driver_.TapArea(choice.index);
            if (!problem.empty()) Note(problem);
            return problem.empty();
        }
        case Choice::Kind::Grade:
            return BuyGrade(choice.index);
        case Choice::Kind::Task:
            return BuyTask(choice.index);
        case Choice::Kind::NextLevel:
            return OpenNextLevel();
    }
    return false;
}

void AutoPlayer::Step() {
    // Once the game is complete its end card stands over the shop: put it away and play on.
    if (const eng::GameObject* card = driver_.world().Find("EndCard");
        card && card->activeInHierarchy()) {
        if (const std::string p = driver_.Press("end-card-close"); !p.empty())
            Note("closing the end card: " + p);
        driver_.Advance(kSettle);
        return;
    }
    // A level that has just been entered sets itself up on its first frames: look once it has.
    const LevelData* level = LevelData::Find(driver_.world());
    const uint64_t levelId = level ? level->gameObject().id() : 0;
    if (levelId != levelSeen_) {
        levelSeen_ = levelId;
        driver_.Advance(kSettle);
        return;
    }
    // Money earned while away is collected first (its panel covers the shop).
    if (WelcomeBack::Shown(driver_.world()) && driver_.Press("collect").empty()) {
        driver_.Advance(kSettle);
        return;
    }
    if (OpenWaitingBox()) {
        driver_.Advance(kSettle);
        return;
    }
    const std::vector<Choice> choices = Choices();
    // The cheapest purchase first; while it is out of reach, wait for the money.
    const bool canPay = !choices.empty() && choices.front().price <= Money();
    if (recorder_) recorder_->SetWaitingForMoney(!choices.empty() && !canPay);
    if (canPay && Buy(choices.front())) {
        driver_.Advance(kSettle);
        return;
    }
    driver_.Advance(lookEvery);
}
