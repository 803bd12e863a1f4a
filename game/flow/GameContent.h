#pragma once

#include "game/flow/GameTunables.h"

// The checked content of content/game.json, kept by the world for the whole run: the first
// scene applies it to the game manager and the customer factory when it makes them.
struct GameContent {
    GameTunables game;
    int maxLevelId = 6;
    bool designerView = false;  // the designer view starts shown
};
