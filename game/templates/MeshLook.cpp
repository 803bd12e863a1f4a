#include "game/templates/MeshLook.h"

#include <string>

#include "engine/assets/AssetReader.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/World.h"

eng::Color MeshLook::ReadColor(eng::AssetReader& reader, std::string_view name,
                               const eng::Color& fallback) {
    if (!reader.Has(name)) return fallback;
    const std::vector<float> c = reader.Opt<std::vector<float>>(name, {});
    if (c.size() != 3 && c.size() != 4) {
        reader.Fail(name, "expected a colour [r, g, b] or [r, g, b, a], got " +
                              std::to_string(c.size()) + " numbers");
        return fallback;
    }
    for (float v : c) {
        if (v < 0.0f || v > 1.0f) {
            reader.Fail(name, "colour channels must lie between 0 and 1");
            return fallback;
        }
    }
    return eng::Color(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
}

MeshLook MeshLook::Read(eng::AssetReader array) {
    MeshLook look;
    if (!array.IsArray()) {
        array.Fail("expected an array of mesh parts");
        return look;
    }
    for (size_t i = 0; i < array.Size(); ++i) {
        eng::AssetReader p = array.Index(i);
        Part part;
        const std::string mesh = p.Req<std::string>("mesh");
        if (!mesh.empty() && !eng::PrimitiveFromName(mesh, part.mesh)) {
            p.Fail("mesh", "unknown mesh \"" + mesh + "\"");
        }
        part.size = p.Opt<eng::Vec3>("size", part.size);
        part.offset = p.Opt<eng::Vec3>("offset", part.offset);
        part.rotation = p.Opt<eng::Vec3>("rotation", part.rotation);
        part.rounding = p.Float("rounding", part.rounding);
        part.material.color = ReadColor(p, "color", part.material.color);
        part.material.emissive = p.Float("emissive", part.material.emissive);
        part.material.specular = p.Float("specular", part.material.specular);
        look.parts.push_back(part);
    }
    return look;
}

void MeshLook::Build(eng::World& world, eng::GameObject& node) const {
    for (const Part& part : parts) {
        eng::GameObject* o = world.CreateObject("mesh", &node.transform);
        auto* r = o->AddComponent<eng::MeshRenderer>(part.mesh, part.material);
        r->offset = part.offset;
        r->size = part.size;
        r->rotation = part.rotation;
        r->rounding = part.rounding;
    }
}
