#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/graphics/Material.h"

namespace eng {
class Assets;
}

// The named materials that game data refers to (garment colours, hair, shoes), read from
// content/templates/materials.json: a world service, installed with the game's templates
// (GameTemplates::Register) and reached by world.Find<MaterialLibrary>().
class MaterialLibrary {
public:
    // Loads the file; throws eng::AssetError naming the file and field on bad data.
    void Load(const eng::Assets& assets, std::string_view relpath = "templates/materials");
    void Register(const std::string& name, const eng::Material& material);
    // The material of that name, or nullptr.
    const eng::Material* Find(std::string_view name) const;

private:
    std::map<std::string, eng::Material, std::less<>> table_;
};
