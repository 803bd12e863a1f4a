#pragma once

#include <string_view>

namespace eng {
class World;
}

// Registers the unlock templates built from content/templates/unlock.json: "unlockbox" (a crate
// with a padlock, carrying an UnlockBox and the box that taps hit) and "unlockarea" (a floor
// tile outline carrying an UnlockFirst and its tap box). The scene builder fills in the kind,
// facing and place of each.
class UnlockTemplates {
public:
    // Loads the file and registers the templates; throws eng::AssetError naming file and field.
    static void Register(eng::World& world, std::string_view relpath = "templates/unlock");
};
