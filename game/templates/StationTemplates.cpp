/*
 * Builds stations and their crops from the looks in the stations file. Load checks the file
 * against the list of kinds and returns one StationLook per kind; Register gives each look to two
 * closures, one for the station and one for the crop. BuildStation hangs the body, pieces, plants,
 * serving spot, display and effect under one root and records them in the root's ItemID, through
 * which other code reaches them.
 */
#include "game/templates/StationTemplates.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/camera/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/core/KindNames.h"
#include "game/core/Standpos.h"
#include "game/stations/ItemID.h"
#include "game/stations/ObjPiece.h"

namespace {

// The box around every part of a look, for the station's tap collider.
void Bounds(const MeshLook& look, glm::vec3& lo, glm::vec3& hi) {
    // Only widens the corners it is given, so the caller must start with an inside-out box. An
    // empty look leaves that box as it was.
    for (const MeshLook::Part& p : look.parts) {
        lo = glm::min(lo, p.offset - p.size * 0.5f);
        hi = glm::max(hi, p.offset + p.size * 0.5f);
    }
}

eng::GameObject* Node(eng::World& world, const std::string& name, eng::GameObject& parent,
                      const glm::vec3& localPosition) {
    eng::GameObject* o = world.CreateObject(name, &parent.transform);
    o->transform.SetLocalPosition(localPosition);
    return o;
}

// The average of the piece positions: pieces at x = -1, 1 and 3 give 1. Without pieces it returns
// the origin rather than dividing by zero.
glm::vec3 PiecesCentre(const StationLook& look) {
    glm::vec3 c(0.0f);
    for (const auto& p : look.pieces) c += p.position;
    return look.pieces.empty() ? c : c / float(look.pieces.size());
}

}  // namespace

std::string StationTemplates::StationName(WokerType kind) {
    return "station_" + WokerTypeName(kind);
}
std::string StationTemplates::CropName(WokerType kind) {
    return "crop_" + WokerTypeName(kind);
}

std::vector<StationLook> StationTemplates::Load(const eng::Assets& assets,
                                                std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader root = asset.Reader();
    eng::AssetReader kinds = root.Child("kinds");
    std::vector<StationLook> looks;
    // Walks the enum, not the file, so a missing kind is noticed and the result is in enum order.
    // The cast relies on the station kinds being numbered from 0 without holes.
    for (int k = 0; k < kStationKindCount; ++k) {
        const WokerType kind = WokerType(k);
        const std::string name = WokerTypeName(kind);
        if (!kinds.Has(name)) {
            // Skipped when "kinds" is not an object, as the same message would otherwise repeat
            // for every kind.
            if (kinds.IsObject()) kinds.Fail(name, "missing: every station kind needs a template");
            continue;
        }
        looks.push_back(StationLook::Read(kind, kinds.Child(name)));
    }
    // The loop above never sees a misspelt or extra key; this one reports it. m_null is tested
    // apart because it is an enum value but no station.
    for (const std::string& key : kinds.Keys()) {
        const auto kind = WokerTypeFromName(key);
        if (!kind || *kind == WokerType::m_null)
            kinds.Fail(key, "not a station kind (m_wt1 .. m_wt15)");
    }
    root.ThrowIfErrors();
    return looks;
}

void StationTemplates::Register(eng::World& world, std::string_view relpath) {
    for (const StationLook& look : Load(world.Get<eng::Assets>(), relpath)) {
        // The loaded vector is gone once the loop ends, so each look is copied to shared storage
        // that its station and crop closures own together.
        auto shared = std::make_shared<StationLook>(look);
        world.RegisterTemplate(StationName(look.kind),
                               [shared](eng::World& w) { return BuildStation(w, *shared); });
        world.RegisterTemplate(CropName(look.kind),
                               [shared](eng::World& w) { return BuildCrop(w, *shared); });
    }
}

eng::GameObject* StationTemplates::BuildStation(eng::World& world, const StationLook& look) {
    eng::GameObject* root = world.CreateObject(StationName(look.kind));
    auto* item = root->AddComponent<ItemID>();
    item->m_type = look.kind;
    item->m_itemTypeId = int(look.kind);
    item->是否销毁 = look.是否销毁;
    item->单株 = look.单株;

    look.body.Build(world, *Node(world, "body", *root, glm::vec3(0.0f)));

    for (size_t i = 0; i < look.pieces.size(); ++i) {
        eng::GameObject* p =
            Node(world, "piece" + std::to_string(i), *root, look.pieces[i].position);
        p->transform.SetLocalEulerAngles(look.pieces[i].euler);
        // Pushed in file order, so m_objPiece[i] belongs to look.pieces[i].
        item->m_objPiece.push_back(p->AddComponent<ObjPiece>());
    }

    // Plants need both the flag and a plant look. With 单株 set, one plant stands at the centre of
    // the pieces; otherwise each piece gets its own at the same position, and m_zhizhu[i] matches
    // piece i.
    if (look.是否销毁 && !look.plant.empty()) {
        if (look.单株) {
            eng::GameObject* plant = Node(world, "plant", *root, PiecesCentre(look));
            look.plant.Build(world, *plant);
            item->m_zhizhu.push_back(plant);
        } else {
            for (size_t i = 0; i < look.pieces.size(); ++i) {
                eng::GameObject* plant =
                    Node(world, "plant" + std::to_string(i), *root, look.pieces[i].position);
                look.plant.Build(world, *plant);
                item->m_zhizhu.push_back(plant);
            }
        }
    }

    eng::GameObject* serve = Node(world, "serve", *root, look.serve);
    item->m_doctoringpos = serve->AddComponent<Standpos>();
    // Both fields point to the same Standpos, so moving one spot moves the other.
    item->m_standOrDespos = item->m_doctoringpos;

    if (look.hasShow) {
        eng::GameObject* show = Node(world, "show", *root, look.showPosition);
        look.showLook.Build(world, *show);
        item->m_showObj = show;
        // The controller sits on the display node, so the animator flag has no effect without a
        // display part.
        if (look.animator) item->m_ani = show->AddComponent<eng::Animator>();
    }
    if (look.hasEffect) {
        eng::GameObject* ef = Node(world, "effect", *root, look.effect.position);
        look.effect.look.Build(world, *ef);
        ef->AddComponent<eng::ParticleBurst>(look.effect.style, look.effect.color);
        item->m_ef = ef;
    }

    // Only the body shapes the tap box; pieces, plants, display and effect do not widen it. The
    // body node sits at the root's origin, so part offsets can be used as they are. A station
    // without body parts gets no collider.
    glm::vec3 lo(1e9f), hi(-1e9f);
    Bounds(look.body, lo, hi);
    if (lo.x <= hi.x) {
        auto* collider = root->AddComponent<eng::BoxCollider>();
        collider->center = (lo + hi) * 0.5f;
        collider->size = hi - lo;
    }
    return root;
}

eng::GameObject* StationTemplates::BuildCrop(eng::World& world, const StationLook& look) {
    eng::GameObject* root = world.CreateObject(CropName(look.kind));
    look.crop.Build(world, *root);
    return root;
}
