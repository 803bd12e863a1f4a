#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/graphics/Material.h"

// The named materials that game data refers to (garment colours, hair, shoes), read from
// content/templates/materials.json.
class MaterialLibrary {
public:
    // Loads the file; throws eng::AssetError naming the file and field on bad data.
    static void Load(std::string_view relpath = "templates/materials");
    static void Register(const std::string& name, const eng::Material& material);
    // The material of that name, or nullptr.
    static const eng::Material* Find(std::string_view name);
    static void Clear();

private:
    static std::map<std::string, eng::Material, std::less<>>& Table();
};
