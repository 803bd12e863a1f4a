/*
 * Turns a designer's list of mesh parts into data, and that data into child objects. Read and its
 * two helpers record problems on the reader and carry on with fallback values, so the caller must
 * call ThrowIfErrors before using the result. Build can then run many times on the same look,
 * since it does not change it.
 */
#include "game/templates/MeshLook.h"

#include <string>

#include "engine/assets/AssetReader.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/World.h"

glm::vec2 MeshLook::ReadSize(eng::AssetReader& reader, std::string_view name, glm::vec2 fallback) {
    if (!reader.Has(name)) return fallback;
    const glm::vec2 v = reader.Opt<eng::Vec2>(name, fallback);
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero and negative numbers.
    if (!(v.x > 0.0f && v.y > 0.0f)) {
        reader.Fail(name, "expected a size [width, height] of two positive numbers");
        return fallback;
    }
    return v;
}

float MeshLook::ReadPositive(eng::AssetReader& reader, std::string_view name, float fallback) {
    const float v = reader.Float(name, fallback);
    if (!(v > 0.0f)) {
        reader.Fail(name, "must be above 0");
        return fallback;
    }
    return v;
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
        // An empty name is not looked up, so it adds no "unknown mesh" message here.
        if (!mesh.empty() && !eng::PrimitiveFromName(mesh, part.mesh)) {
            p.Fail("mesh", "unknown mesh \"" + mesh + "\"");
        }
        part.size = p.Opt<eng::Vec3>("size", part.size);
        part.offset = p.Opt<eng::Vec3>("offset", part.offset);
        part.rotation = p.Opt<eng::Vec3>("rotation", part.rotation);
        part.rounding = p.Float("rounding", part.rounding);
        part.material.color = p.Opt<eng::Color>("color", part.material.color);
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
        // The placement goes on the renderer; the child's own transform is not touched.
        r->offset = part.offset;
        r->size = part.size;
        r->rotation = part.rotation;
        r->rounding = part.rounding;
    }
}
