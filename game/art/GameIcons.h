#pragma once

namespace eng {
class Icons;
class World;
}  // namespace eng

// The game's icon pictures (no picture files): coins, gems, the kinds of service, controls and
// the clinic of each level, each with the same dark outline that keeps it readable on any
// background.
class GameIcons {
public:
    // Installs the world's icons and adds the game's pictures to them (once).
    static void Register(eng::World& world);
    // Adds the game's pictures to `icons`.
    static void AddTo(eng::Icons& icons);
};
