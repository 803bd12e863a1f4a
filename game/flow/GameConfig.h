#pragma once

#include <string_view>

#include "engine/assets/JsonAsset.h"

class CustomerFac;
class Gamemanager;

// The game's tunables file (content/game.json): the game manager's designer values with their
// defaults, its template names and the per-level tables, and the customer factory's values.
// Every problem is reported at once, each naming the file, the field and what is wrong.
class GameConfig {
public:
    // Loads and checks the file; throws eng::AssetError when it cannot be used.
    static eng::JsonAsset Load(std::string_view relpath = "game");
    // Copies the file's values onto the game manager and the factory (either may be null, to
    // only check); throws eng::AssetError listing every problem.
    static void Apply(const eng::JsonAsset& asset, Gamemanager* gm, CustomerFac* fac);
};
