/*
 * Keeps a table of materials by name, filled from a file by Load or one at a time by Register, and
 * looked up by Find.
 */
#include "game/templates/MaterialLibrary.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "game/templates/MeshLook.h"

void MaterialLibrary::Load(const eng::Assets& assets, std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader root = asset.Reader();
    eng::AssetReader list = root.Child("materials");
    // Collected apart from table_, so a file with errors throws before the table changes.
    std::map<std::string, eng::Material, std::less<>> loaded;
    for (const std::string& name : list.Keys()) {
        eng::AssetReader m = list.Child(name);
        eng::Material material;
        if (!m.Has("color")) m.Fail("color", "missing");
        material.color = m.Opt<eng::Color>("color", material.color);
        material.specular = m.Float("specular", material.specular);
        material.emissive = m.Float("emissive", material.emissive);
        loaded[name] = material;
    }
    root.ThrowIfErrors();
    // Merges: a name already present is overwritten, other entries stay.
    for (const auto& [name, material] : loaded) table_[name] = material;
}

void MaterialLibrary::Register(const std::string& name, const eng::Material& material) {
    table_[name] = material;
}

const eng::Material* MaterialLibrary::Find(std::string_view name) const {
    // The transparent std::less<> lets a string_view search without building a string.
    const auto it = table_.find(name);
    return it == table_.end() ? nullptr : &it->second;
}
