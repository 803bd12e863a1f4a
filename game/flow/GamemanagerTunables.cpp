/*
 * Builds a scene name from a level number and falls back to one shared set of default values.
 */
#include "game/flow/GamemanagerTunables.h"

std::string GamemanagerTunables::SceneName(int n) const {
    std::string name = "level" + std::to_string(n);
    if (方形排列 && (n == 4 || n == 6)) name += "_";
    return name;
}

const GamemanagerTunables& GamemanagerTunables::Or(const GamemanagerTunables* tunables) {
    static const GamemanagerTunables defaults;
    return tunables ? *tunables : defaults;
}
