#pragma once

#include <string_view>

namespace eng {
class World;
}

// The player's settings, kept in the save. Vibration is the game's own "Haptic" (1 on, 0 off;
// absent reads as off). Sound and the frame rate are keys of the settings' own: each holds a
// '.', which no key of the game's word + level + index form can, so they never meet. Sound
// absent reads as on; a frame rate that is absent or not one of the choices reads as 120.
class GameSettings {
public:
    static constexpr std::string_view kSoundKey = "settings.sound";
    static constexpr std::string_view kFrameRateKey = "settings.fps";
    static constexpr int kDefaultFrameRate = 120;

    static bool Haptic(const eng::World& world);
    static void SetHaptic(eng::World& world, bool on);
    static bool Sound(const eng::World& world);
    // Saves the switch and mutes or unmutes the world's sound at once.
    static void SetSound(eng::World& world, bool on);
    static int FrameRate(const eng::World& world);
    // Saves the rate and makes it the clock's target at once.
    static void SetFrameRate(eng::World& world, int fps);
    // The choice after this one: 120, 60, 30, then 120 again.
    static int NextFrameRate(int fps);
    // Puts the saved frame rate and sound switch into effect.
    static void Apply(eng::World& world);
};
