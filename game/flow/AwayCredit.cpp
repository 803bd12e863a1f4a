#include "game/flow/AwayCredit.h"

#include <algorithm>
#include <charconv>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/WallClock.h"
#include "game/level/LevelData.h"
#include "game/ui/WelcomeBack.h"
#include "game/wallet/SaveManager.h"

namespace {

// The level's own start-up (its workers come 0.1 s after its first frame) comes first.
constexpr double kSettle = 0.5;
// No saved time is believed beyond this many seconds from 1970, either way.
constexpr int64_t kFarthest = int64_t(1) << 50;

std::optional<int64_t> ReadInt(const std::string& text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || v > kFarthest || v < -kFarthest) return std::nullopt;
    return v;
}

}  // namespace

// What a commit writes as the time last played: the wall clock's time, unless time away is still
// owed. Then it keeps the start of that time, so that a game closed before the credit is settled
// credits the whole time at the next start.
struct AwayCredit::Stamp {
    // The wall clock when the time away was last looked at; at first the save's time.
    std::optional<int64_t> lastSeen;
    // The start of a time away whose credit is being worked out.
    std::optional<int64_t> owedFrom;

    int64_t ToWrite(int64_t now) const {
        if (owedFrom) return *owedFrom;
        // Not looked at yet (the first half second of a level, a game standing still): a minute
        // or more since then is owed.
        if (lastSeen && now - *lastSeen >= kLeastAway) return *lastSeen;
        return now;
    }
};

void AwayCredit::Prepare(eng::World& world) {
    eng::KeyValueStore& store = world.Get<eng::KeyValueStore>();
    world.Install<Stamp>().lastSeen = LastPlayed(store);
    eng::World* w = &world;
    store.SetBeforeCommit([w](eng::KeyValueStore& save) {
        // Installed before the save, so it is there for the save's last commit too.
        const eng::WallClock* wall = w->Find<eng::WallClock>();
        const Stamp* stamp = w->Find<Stamp>();
        if (wall && stamp)
            save.SetString(kLastPlayedKey, std::to_string(stamp->ToWrite(wall->Now())));
    });
}

std::optional<int64_t> AwayCredit::LastPlayed(const eng::KeyValueStore& store) {
    if (!store.HasKey(kLastPlayedKey)) return std::nullopt;
    return ReadInt(store.GetString(kLastPlayedKey));
}

eng::BigInt AwayCredit::Pending(const eng::KeyValueStore& store) {
    const std::string text = store.GetString(kPendingKey);
    if (text.empty()) return eng::BigInt(0);
    const std::optional<eng::BigInt> v = eng::BigInt::Parse(text);
    return v && *v > eng::BigInt(0) ? *v : eng::BigInt(0);
}

void AwayCredit::Collect() {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const eng::BigInt credit = Pending(store);
    store.SetString(kPendingKey, "0");
    store.SetString(kSecondsKey, "0");
    if (credit > eng::BigInt(0)) {
        if (SaveManager* wallet = SaveManager::instance.get()) wallet->UpdateMoney(credit);
    }
    eng::CommitSave(world());
    WelcomeBack::Hide(world());
}

void AwayCredit::ShowPanel() {
    const eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const eng::BigInt credit = Pending(store);
    if (credit <= eng::BigInt(0)) return;
    const double seconds = double(ReadInt(store.GetString(kSecondsKey)).value_or(0));
    WelcomeBack::Show(world(), seconds, credit);
}

void AwayCredit::Update() {
    const LevelData* level = LevelData::Find(world());
    if (!level) return;
    const double now = world().clock().time();
    const uint64_t levelId = level->gameObject().id();
    if (levelId != level_) {
        level_ = levelId;
        levelSince_ = now;
        return;
    }
    if (now - levelSince_ < kSettle) return;

    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    Stamp& stamp = world().Get<Stamp>();
    if (working()) {
        const double played = std::min(awaySeconds_, AwayEarnings::kPlayedSeconds);
        const int perFrame = std::max(1, int(kModelSecondsPerFrame / std::max(played, 1.0)));
        for (int i = 0; i < perFrame && working(); ++i, ++runsDone_) {
            const AwayEarnings::Result r =
                AwayEarnings::Run(shop_, awaySeconds_, AwayEarnings::Seed(runsDone_));
            for (size_t k = 0; k < crops_.size() && k < r.cropsByKind.size(); ++k)
                crops_[k] += r.cropsByKind[k] / double(runsWanted_);
        }
        if (working()) return;
        const eng::BigInt credit = AwayEarnings::Pay(crops_, shop_.incomeByKind);
        if (credit > eng::BigInt(0)) {
            const double before = double(ReadInt(store.GetString(kSecondsKey)).value_or(0));
            store.SetString(kPendingKey, (Pending(store) + credit).ToString());
            store.SetString(kSecondsKey, std::to_string(int64_t(before + awaySeconds_)));
        }
        // Settled: the commit that carries the credit carries the time of now.
        stamp.owedFrom.reset();
        store.SetString(kLastPlayedKey,
                        std::to_string(stamp.ToWrite(world().Get<eng::WallClock>().Now())));
        ShowPanel();
        return;
    }

    const int64_t wall = world().Get<eng::WallClock>().Now();
    if (!started_) {
        started_ = true;
        // A credit left uncollected when the game last closed is still there.
        ShowPanel();
    }
    if (!stamp.lastSeen) {
        // Never played: the first commit writes the time; nothing is owed.
        stamp.lastSeen = wall;
        return;
    }
    const int64_t from = *stamp.lastSeen;
    const int64_t gap = wall - from;
    stamp.lastSeen = wall;
    if (gap < 0) {
        // The clock went backwards: nothing is credited, and the time starts again from here.
        store.SetString(kLastPlayedKey, std::to_string(wall));
        return;
    }
    if (gap >= kLeastAway) {
        // Until the credit is settled every commit keeps the time away's start.
        stamp.owedFrom = from;
        awaySeconds_ = std::min(double(gap), AwayEarnings::kMaxSeconds);
        shop_ = AwayEarnings::ShopOf(world());
        crops_.assign(kStationKindCount, 0.0);
        runsDone_ = 0;
        runsWanted_ = AwayEarnings::RunsFor(awaySeconds_);
    }
}
