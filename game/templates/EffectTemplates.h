#pragma once

#include <string_view>

namespace eng {
class World;
}

// Registers the feedback templates built from content/templates/effects.json: "coin" (the
// floating money text of a payment, a screen widget whose first child is the text),
// "unlock_effect" (a puff where something is unlocked) and "workerbox" (a worker unlock box).
class EffectTemplates {
public:
    // Loads the file and registers the templates; throws eng::AssetError naming file and field.
    static void Register(eng::World& world, std::string_view relpath = "templates/effects");
};
