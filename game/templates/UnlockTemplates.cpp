/*
 * Builds the two unlock objects, a box and an area, from one file. Both go through the same steps:
 * ReadLook checks the data, Dress adds the meshes and the tap collider, and the builder adds the
 * component that sets them apart, UnlockBox or UnlockFirst.
 */
#include "game/templates/UnlockTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/camera/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/templates/MeshLook.h"

namespace {

struct UnlockLook {
    MeshLook look;
    float tapHeight = 0.5f;
};

struct UnlockLooks {
    UnlockLook box;
    UnlockLook area;
};

UnlockLook ReadLook(eng::AssetReader r) {
    UnlockLook s;
    s.tapHeight = r.Float("tapHeight", s.tapHeight);
    if (s.tapHeight <= 0.0f) r.Fail("tapHeight", "must be above 0");
    s.look = MeshLook::Read(r.Child("look"));
    // Dress relies on this: with no parts its corners would stay at the huge start values and give
    // a meaningless collider.
    if (s.look.empty()) r.Fail("look", "needs at least one mesh part");
    return s;
}

UnlockLooks Load(const eng::Assets& assets, std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader root = asset.Reader();
    UnlockLooks s;
    s.box = ReadLook(root.Child("unlockbox"));
    s.area = ReadLook(root.Child("unlockarea"));
    root.ThrowIfErrors();
    return s;
}

// The look's meshes under the object, and a tap box around them from the ground up. A plane
// has no height, so the box is at least tapHeight high.
void Dress(eng::World& w, eng::GameObject& root, const UnlockLook& s) {
    s.look.Build(w, root);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshLook::Part& p : s.look.parts) {
        lo = glm::min(lo, p.offset - p.size * 0.5f);
        hi = glm::max(hi, p.offset + p.size * 0.5f);
    }
    // The bottom is set to the ground whatever the parts say, and the top is raised if needed. A
    // flat plane at y = 0 with tapHeight 0.5 gives a box from 0 to 0.5, centred at 0.25; a part
    // reaching 1.2 keeps its top at 1.2.
    lo.y = 0.0f;
    hi.y = std::max(hi.y, s.tapHeight);
    auto* collider = root.AddComponent<eng::BoxCollider>();
    collider->center = (lo + hi) * 0.5f;
    collider->size = hi - lo;
}

eng::GameObject* BuildBox(eng::World& w, const UnlockLook& s) {
    eng::GameObject* root = w.CreateObject("unlockbox");
    Dress(w, *root, s);
    root->AddComponent<UnlockBox>();
    return root;
}

eng::GameObject* BuildArea(eng::World& w, const UnlockLook& s) {
    eng::GameObject* root = w.CreateObject("unlockarea");
    Dress(w, *root, s);
    root->AddComponent<UnlockFirst>();
    return root;
}

}  // namespace

void UnlockTemplates::Register(eng::World& world, std::string_view relpath) {
    // Both looks are read and checked before either template is registered, and the closures share
    // them afterwards.
    auto looks = std::make_shared<UnlockLooks>(Load(world.Get<eng::Assets>(), relpath));
    world.RegisterTemplate("unlockbox", [looks](eng::World& w) { return BuildBox(w, looks->box); });
    world.RegisterTemplate("unlockarea",
                           [looks](eng::World& w) { return BuildArea(w, looks->area); });
}
