#pragma once

#include <string_view>

namespace eng {
class World;
}

// Registers every template the game builds from content/templates/ (stations, crops, signs and
// bars, customers and workers, effects) and loads the named materials. Throws eng::AssetError
// naming the file and the field.
class GameTemplates {
public:
    static void Register(eng::World& world);
};
