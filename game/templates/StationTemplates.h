#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/WokerType.h"
#include "game/templates/StationLook.h"

namespace eng {
class Assets;
class GameObject;
class World;
}  // namespace eng

// Registers one station template and one crop template per kind ("station_m_wt3",
// "crop_m_wt3") with the world, built from content/templates/stations.json.
class StationTemplates {
public:
    // Reads every kind m_wt1 .. m_wt15; throws eng::AssetError with every problem, each naming
    // the file and the field.
    static std::vector<StationLook> Load(const eng::Assets& assets,
                                         std::string_view relpath = "templates/stations");
    // Loads the file and registers the 30 templates.
    static void Register(eng::World& world, std::string_view relpath = "templates/stations");

    static std::string StationName(WokerType kind);
    static std::string CropName(WokerType kind);

    // Builds a station of this look (its ItemID carries the kind; the creator sets it again).
    static eng::GameObject* BuildStation(eng::World& world, const StationLook& look);
    static eng::GameObject* BuildCrop(eng::World& world, const StationLook& look);
};
