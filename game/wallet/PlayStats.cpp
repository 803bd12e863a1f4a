/*
 * Keeps running totals of play time, served patients and earned money, split between the store and
 * counters in the component. CountPayment and Update add to the counters, and Flush moves them
 * into the store. The static readers add both halves, so a total reads the same just before and
 * just after a write. Without the component they give the stored half alone.
 */
#include "game/wallet/PlayStats.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Clock.h"

eng::Instance<PlayStats> PlayStats::instance;

namespace {

// Counts are stored as 32-bit integers, so a total stops at 2,147,483,647 instead of wrapping to a
// negative number.
constexpr int64_t kMost = std::numeric_limits<int32_t>::max();

int64_t Stored(const eng::World& world, std::string_view key) {
    const eng::KeyValueStore* store = world.Find<eng::KeyValueStore>();
    return store ? std::clamp<int64_t>(store->GetInt(key), 0, kMost) : 0;
}

eng::BigInt StoredEarned(const eng::World& world) {
    const eng::KeyValueStore* store = world.Find<eng::KeyValueStore>();
    if (!store || !store->HasKey(PlayStats::kEarnedKey)) return eng::BigInt(0);
    const std::optional<eng::BigInt> v =
        eng::BigInt::Parse(store->GetString(PlayStats::kEarnedKey));
    // Negative or unreadable text counts as 0 here; Flush replaces it with a proper total at the
    // next write of earnings.
    return v && v->Sign() >= 0 ? *v : eng::BigInt(0);
}

// The component of this world, or nullptr (a world without the game's persistent part).
const PlayStats* Of(const eng::World& world) {
    return world.FindObjectOfType<PlayStats>();
}

}  // namespace

int64_t PlayStats::Played(const eng::World& world) {
    const PlayStats* s = Of(world);
    // Whole seconds only, matching what Flush would write: 2.4 pending seconds count as 2.
    const int64_t pending = s ? s->ticks_ / eng::Clock::kTicksPerSecond : 0;
    return std::min(kMost, Stored(world, kPlayedKey) + pending);
}

int64_t PlayStats::Served(const eng::World& world) {
    const PlayStats* s = Of(world);
    return std::min(kMost, Stored(world, kServedKey) + (s ? s->served_ : 0));
}

eng::BigInt PlayStats::Earned(const eng::World& world) {
    const PlayStats* s = Of(world);
    return StoredEarned(world) + (s ? s->earned_ : eng::BigInt(0));
}

void PlayStats::CountPayment(eng::World& world, const eng::BigInt& amount) {
    PlayStats* s = world.FindObjectOfType<PlayStats>();
    if (!s) return;
    ++s->served_;
    // An order that paid nothing still counts as a served patient but leaves the money alone.
    if (amount.Sign() > 0) s->earned_ += amount;
}

void PlayStats::Awake() {
    instance = this;
}

void PlayStats::Update() {
    const int64_t dt = world().clock().frameTicks();
    ticks_ += dt;
    sinceWrite_ += dt;
    // Nothing is written while nothing is earned: a quiet shop makes no commits of its own.
    const bool earning = served_ > 0 || earned_.Sign() > 0;
    // Both time counters keep running through a quiet spell. After 30 seconds without a payment,
    // the first one makes a write due at the next Update, and that write includes the 30 seconds.
    if (earning && sinceWrite_ >= eng::Clock::SecondsToTicks(kEvery)) Flush();
}

void PlayStats::Flush() {
    sinceWrite_ = 0;
    eng::KeyValueStore* store = world().Find<eng::KeyValueStore>();
    // Without a store the counters keep their values, so nothing gathered is lost; the next try
    // comes after another interval.
    if (!store) return;
    const int64_t whole = ticks_ / eng::Clock::kTicksPerSecond;
    if (whole > 0) {
        store->SetInt(kPlayedKey, int32_t(std::min(kMost, Stored(world(), kPlayedKey) + whole)));
        // The part of a second left over stays pending. Clearing ticks_ would lose a fraction at
        // each write and make the played time run slow.
        ticks_ -= whole * eng::Clock::kTicksPerSecond;
    }
    if (served_ > 0) {
        store->SetInt(kServedKey, int32_t(std::min(kMost, Stored(world(), kServedKey) + served_)));
        served_ = 0;
    }
    if (earned_.Sign() > 0) {
        store->SetString(kEarnedKey, (StoredEarned(world()) + earned_).ToString());
        earned_ = eng::BigInt(0);
    }
}
