#pragma once

#include <string_view>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/Primitive.h"
#include "engine/math/MathTypes.h"

namespace eng {
class AssetReader;
class GameObject;
class World;
}  // namespace eng

// A look made of primitive meshes, as a designer writes it in a template file: a list of parts,
// each a mesh with its placement and colour. Build hangs one child object per part under a node.
class MeshLook {
public:
    struct Part {
        eng::Primitive mesh = eng::Primitive::Box;
        eng::Vec3 offset{0.0f};
        eng::Vec3 size{1.0f};
        eng::Vec3 rotation{0.0f};
        float rounding = 0.12f;
        eng::Material material;
    };

    std::vector<Part> parts;

    bool empty() const { return parts.empty(); }

    // Reads an array of parts ({"mesh", "size", "offset", "rotation", "color", "rounding",
    // "emissive"}). Problems are recorded on the reader, naming the file and the field.
    static MeshLook Read(eng::AssetReader array);
    // A size [width, height] of two positive numbers, or the fallback when absent.
    static glm::vec2 ReadSize(eng::AssetReader& reader, std::string_view name, glm::vec2 fallback);
    // A number above 0, or the fallback when absent.
    static float ReadPositive(eng::AssetReader& reader, std::string_view name, float fallback);

    // Adds one child object per part under `node`.
    void Build(eng::World& world, eng::GameObject& node) const;
};
