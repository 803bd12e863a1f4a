#pragma once

#include <cstdint>
#include <string>

namespace eng {
class World;
}

// The side of the smallest touch target, in units of the screen layer: the layer is 1080 units
// across a phone 360 dp wide, so this is 48 dp, the platforms' size for a finger.
inline constexpr float kTouchTargetUnits = 144.0f;

// How a run of the game starts.
struct GameOptions {
    // The save file; empty for the player's default save, eng::KeyValueStore::kInMemory for a
    // save that is kept in memory only.
    std::string savePath;
    uint64_t seed = 0;
    bool headless = true;
    // The content folder; empty for the default lookup of eng::Assets.
    std::string contentRoot;
    // Start with the designer view of the level's markers shown (the window's F2 toggles it).
    bool designerView = false;
    // Start as if this many seconds had passed since the save was last played.
    int64_t awaySeconds = 0;
};

// Starts the game in the world: opens the save, loads and checks content/game.json and the
// first scenes, installs the scene builder for content/scenes/NAME.json and loads "level0",
// whose first build also makes the objects that live for the whole run (game manager, user
// interface manager with its world layer, wallet, customer factory). On a problem it writes a
// message that names the file, the field and what is wrong, changes no save and returns false.
bool BootGame(eng::World& world, const GameOptions& options);

// Builds the level scene `sceneName` from content/scenes/<sceneName>.json (the scene builder
// that BootGame installs). Throws eng::AssetError on bad data, before making anything.
void BuildLevelScene(eng::World& world, const std::string& sceneName);
