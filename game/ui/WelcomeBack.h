#pragma once

#include <string>

#include "engine/math/BigInt.h"

namespace eng {
class Transform;
class World;
}  // namespace eng

// The welcome-back panel ("welcome-back" on the screen layer, over everything else): how long
// the player was away, what the clinic earned meanwhile, and the button `collect`, which hands
// the credit to AwayCredit. A dimmed backdrop under it keeps taps off the shop while it shows.
class WelcomeBack {
public:
    // Keeps room in the world for the panel's parts; once, when the game starts.
    static void Prepare(eng::World& world);
    // Needs Prepare first.
    static void Build(eng::World& world, eng::Transform& screen);
    static void Show(eng::World& world, double secondsAway, const eng::BigInt& earned);
    static void Hide(eng::World& world);
    static bool Shown(const eng::World& world);
};
