#pragma once

namespace eng {
class World;
}

// The game's sound effects, made by the program itself at start-up (no sound files): a coin
// chime for a payment, a pop for something that appears, a rising run for an upgrade, a bright
// chord for an unlock and a tick for a button press. Every press of a button ticks.
class GameSounds {
public:
    static constexpr const char* kPay = "pay";
    static constexpr const char* kPop = "pop";
    static constexpr const char* kUpgrade = "upgrade";
    static constexpr const char* kUnlock = "unlock";
    static constexpr const char* kButton = "button";

    // Makes the five clips into the world's sound service and ticks on every button press.
    static void Register(eng::World& world);
    // Plays one of them where the world has sound; nothing otherwise.
    static void Play(eng::World& world, const char* name);
};
