#pragma once

#include <string_view>

namespace eng {
class World;
}

// Registers the templates of the world signs and bars, built from content/templates/signs.json:
// "waitbar", "upgradesign", "unlocksign" (price sign), "needsign_1" .. "needsign_3" (one per number
// of needs) and "info_popup" (the upgrade panel's pop-up, its text as child 2).
class SignTemplates {
public:
    static constexpr int kMaxNeeds = 3;

    // Loads the file and registers the templates; throws eng::AssetError naming file and field.
    static void Register(eng::World& world, std::string_view relpath = "templates/signs");
};
