#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/BigInt.h"
#include "engine/scene/Component.h"
#include "engine/scene/Instance.h"

namespace eng {
class World;
}

// Totals over the whole game, kept in keys of their own (each holds a '.', so no key of the
// game's word + level + index form can meet them): the seconds played, the patients served and
// the money earned. What a frame adds is gathered here and written once a second of game time
// while the shop earns (the time played with it; nothing while nothing is earned, so a quiet
// shop makes no commits), so the totals are committed at most a second after the balance, as
// the balance itself is; being written at set moments of the game, they never change how the
// balance's own commits fall, and a run of the same seed leaves the same save. A close loses
// what was gathered since the last write. A save made before they were kept starts them at 0; a
// stored value that play cannot make (a negative count, a text that is not a whole number) counts
// from 0.
class PlayStats : public eng::Component {
public:
    static eng::Instance<PlayStats> instance;

    static constexpr std::string_view kPlayedKey = "stats.played";  // whole seconds
    static constexpr std::string_view kServedKey = "stats.served";  // finished orders
    static constexpr std::string_view kEarnedKey = "stats.earned";  // decimal text
    static constexpr double kEvery = 1.0;  // seconds of game time between writes

    // The totals, with what is gathered and not written yet.
    static int64_t Played(const eng::World& world);
    static int64_t Served(const eng::World& world);
    static eng::BigInt Earned(const eng::World& world);
    // A finished order that paid `amount`: one more patient served, the money earned.
    static void CountPayment(eng::World& world, const eng::BigInt& amount);

    void Awake() override;
    // Counts the frame's time and writes what was gathered when it is due.
    void Update() override;
    // Writes everything gathered now.
    void Flush();

private:
    int64_t ticks_ = 0;       // game time not yet written, in clock ticks
    int64_t sinceWrite_ = 0;  // clock ticks since the last write
    int64_t served_ = 0;      // not yet written
    eng::BigInt earned_{0};   // not yet written
};
