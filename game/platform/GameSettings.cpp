/*
 * Reads and writes the player's settings directly in the world's key-value store, with no copy
 * held here. The sound and frame rate setters save first and then call Apply, which reads the
 * saved values back, so the store decides what takes effect.
 */
#include "game/platform/GameSettings.h"

#include "engine/scene/World.h"
#include "engine/sound/Sound.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/SaveKeys.h"

namespace {

constexpr int kFrameRates[] = {120, 60, 30};

eng::KeyValueStore& Store(const eng::World& world) {
    return world.Get<eng::KeyValueStore>();
}

// Guards both reading and writing, so a rate outside the table is neither saved nor handed to the
// clock.
bool IsChoice(int fps) {
    for (const int r : kFrameRates) {
        if (r == fps) return true;
    }
    return false;
}

}  // namespace

bool GameSettings::Haptic(const eng::World& world) {
    return Store(world).GetInt(SaveKeys::kHaptic) != 0;
}

void GameSettings::SetHaptic(eng::World& world, bool on) {
    Store(world).SetInt(SaveKeys::kHaptic, on ? 1 : 0);
}

bool GameSettings::Sound(const eng::World& world) {
    // HasKey separates a missing key, which means on, from a stored 0, which means off.
    return !Store(world).HasKey(kSoundKey) || Store(world).GetInt(kSoundKey) != 0;
}

void GameSettings::SetSound(eng::World& world, bool on) {
    Store(world).SetInt(kSoundKey, on ? 1 : 0);
    Apply(world);
}

int GameSettings::FrameRate(const eng::World& world) {
    const int fps = Store(world).GetInt(kFrameRateKey);
    return IsChoice(fps) ? fps : kDefaultFrameRate;
}

void GameSettings::SetFrameRate(eng::World& world, int fps) {
    Store(world).SetInt(kFrameRateKey, IsChoice(fps) ? fps : kDefaultFrameRate);
    Apply(world);
}

int GameSettings::NextFrameRate(int fps) {
    const int n = int(std::size(kFrameRates));
    // The remainder wraps the end of the table: 30 sits at index 2, and (2 + 1) % 3 gives index 0,
    // which is 120.
    for (int i = 0; i < n; ++i) {
        if (kFrameRates[i] == fps) return kFrameRates[(i + 1) % n];
    }
    return kDefaultFrameRate;
}

void GameSettings::Apply(eng::World& world) {
    world.clock().SetTargetFrameRate(FrameRate(world));
    if (eng::Sound* sound = world.Find<eng::Sound>()) sound->SetEnabled(Sound(world));
}
