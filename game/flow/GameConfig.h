#pragma once

#include <string_view>

#include "game/flow/GameTunables.h"

namespace eng {
class Assets;
class JsonAsset;
}  // namespace eng
class CustomerFac;
class Gamemanager;

// The game's tunables file (content/game.json): the game manager's designer values with their
// defaults, its template names and the per-level tables, and the customer factory's values.
// Every problem is reported at once, each naming the file, the field and what is wrong.
class GameConfig {
public:
    // Loads, reads and checks the file; throws eng::AssetError listing every problem.
    static GameTunables Load(const eng::Assets& assets, std::string_view relpath = "game");
    static GameTunables Read(const eng::JsonAsset& asset);
    // Copies the values onto the game manager and the factory (either may be null); the factory
    // keeps its own when the file has no section for it.
    static void Apply(const GameTunables& tunables, Gamemanager* gm, CustomerFac* fac);
};
