#pragma once

#include <optional>

#include "game/flow/CustomerFacTunables.h"
#include "game/flow/GamemanagerTunables.h"

// Everything content/game.json sets, read and checked: the game manager's values and, when the
// file has that section, the customer factory's.
struct GameTunables {
    GamemanagerTunables gamemanager;
    std::optional<CustomerFacTunables> customerFac;
};
