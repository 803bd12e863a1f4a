#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/BigInt.h"
#include "engine/scene/Component.h"
#include "game/flow/AwayEarnings.h"

namespace eng {
class KeyValueStore;
class World;
}  // namespace eng

// Pays the shop for the time the game was not played. The save keeps the wall-clock time the
// game was last played ("away.lastplayed", seconds since 1970): every commit of the save writes
// it along with its changes (the balances at least once a second while the shop earns), so it
// never asks for a commit of its own and a save that does not change is not written. While time
// away is owed and its credit not yet settled (not yet looked at, or being worked out), the
// commits keep the start of that time instead, so a game closed meanwhile loses none of it. When
// the game starts, or comes back after it stood still (a closed window, a hidden page), at least a
// minute after it was last played, the shop is credited with what it would have earned in that
// time as it stands (AwayEarnings), for at most 8 hours. A clock that went backwards credits
// nothing and the reference time starts again from it. The credit waits in "away.pending"
// (with the time away in "away.seconds") until the player presses `collect` on the
// welcome-back panel, which adds it to the wallet and commits at once; a credit of nothing
// shows no panel. The estimate is worked out a few runs of the model per frame, so the game
// starts as fast as before and no frame waits for it.
class AwayCredit : public eng::Component {
public:
    static constexpr const char* kLastPlayedKey = "away.lastplayed";
    static constexpr const char* kPendingKey = "away.pending";
    static constexpr const char* kSecondsKey = "away.seconds";
    // The least time away that is credited, in seconds.
    static constexpr int64_t kLeastAway = 60;
    // The model's time worked out per frame: an hour of the shop (at least one run).
    static constexpr double kModelSecondsPerFrame = 3600.0;

    // The saved time of the last play, when it is there and reads as a number.
    static std::optional<int64_t> LastPlayed(const eng::KeyValueStore& store);
    // Keeps the time last played as the save holds it when the game starts (before any commit
    // writes a new one) and has every commit from then on write the wall clock's time. Called
    // once the save is open and the wall clock installed.
    static void Prepare(eng::World& world);
    // The credit waiting to be collected (0 when none).
    static eng::BigInt Pending(const eng::KeyValueStore& store);

    // Adds the waiting credit to the wallet, commits the save and hides the panel.
    void Collect();
    // True while an estimate is being worked out.
    bool working() const { return runsDone_ < runsWanted_; }

    void Update() override;

private:
    struct Stamp;
    void ShowPanel();

    uint64_t level_ = 0;  // the level object whose start is being waited for
    double levelSince_ = 0.0;
    bool started_ = false;
    AwayEarnings::Shop shop_;
    double awaySeconds_ = 0.0;
    int runsDone_ = 0, runsWanted_ = 0;
    bool shownOnce_ = false;
    std::vector<double> crops_;
};
