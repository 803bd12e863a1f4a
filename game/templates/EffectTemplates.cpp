/*
 * Turns the effects file into three templates. Load fills one EffectLooks from defaults plus file
 * values, and Register shares that struct with three closures, so building an effect never reads
 * the file again. Each builder creates a parentless root object, adds its components and returns
 * it.
 */
#include "game/templates/EffectTemplates.h"

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/camera/BoxCollider.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/UnlockBox.h"
#include "game/templates/MeshLook.h"

namespace {

struct EffectLooks {
    glm::vec2 coinSize{320.0f, 90.0f};
    float coinTextSize = 64.0f;
    eng::Color coinColor{1.0f, 0.82f, 0.15f, 1.0f};
    eng::Color coinBack{0.0f, 0.0f, 0.0f, 0.0f};  // the pill behind the text; clear for none
    eng::Color puffColor = eng::Color::White();
    int puffCount = 18;
    MeshLook box;
};

// Starts from the struct's defaults and overwrites them key by key, so an absent key keeps its
// default. Problems collect on the reader and are thrown together at the end, before any look is
// handed out.
EffectLooks Load(const eng::Assets& assets, std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader root = asset.Reader();
    EffectLooks s;
    eng::AssetReader coin = root.Child("coin");
    s.coinSize = MeshLook::ReadSize(coin, "size", s.coinSize);
    s.coinTextSize = MeshLook::ReadPositive(coin, "textSize", s.coinTextSize);
    s.coinColor = coin.Opt<eng::Color>("textColor", s.coinColor);
    s.coinBack = coin.Opt<eng::Color>("back", s.coinBack);
    eng::AssetReader puff = root.Child("unlock_effect");
    s.puffColor = puff.Opt<eng::Color>("color", s.puffColor);
    s.puffCount = puff.Int("count", s.puffCount);
    if (s.puffCount < 1) puff.Fail("count", "must be 1 or more");
    s.box = MeshLook::Read(root.Child("workerbox").Child("look"));
    root.ThrowIfErrors();
    return s;
}

eng::GameObject* BuildCoin(eng::World& w, const EffectLooks& s) {
    eng::GameObject* root = w.CreateObject("coin");
    root->AddComponent<eng::RectTransform>()->sizeDelta = s.coinSize;
    // The default background has alpha 0, so a coin has no Image on its root unless the file sets
    // a visible "back".
    if (s.coinBack.a > 0.0f) {
        // A dark pill keeps the amount readable on the light floor.
        eng::Image* back = root->AddComponent<eng::Image>();
        back->icon = "rounded";
        back->color = s.coinBack;
        back->raycastTarget = false;
    }
    // The text is the first child.
    eng::GameObject* label = w.CreateObject("text", &root->transform);
    label->AddComponent<eng::RectTransform>()->sizeDelta = s.coinSize;
    eng::Text* text = label->AddComponent<eng::Text>();
    text->fontSize = s.coinTextSize;
    text->color = s.coinColor;
    text->alignment = eng::Alignment::MiddleCenter;
    text->raycastTarget = false;
    return root;
}

eng::GameObject* BuildPuff(eng::World& w, const EffectLooks& s) {
    eng::GameObject* root = w.CreateObject("unlock_effect");
    root->AddComponent<eng::ParticleBurst>(eng::ParticleBurst::Style::Puff, s.puffColor,
                                           s.puffCount);
    return root;
}

eng::GameObject* BuildBox(eng::World& w, const EffectLooks& s) {
    eng::GameObject* root = w.CreateObject("workerbox");
    s.box.Build(w, *root);
    UnlockBox* box = root->AddComponent<UnlockBox>();
    // UnlockTemplates adds the same component to its own box but leaves this flag alone; here it
    // marks the worker box.
    box->m_isDoctor = true;
    // The box starts inside out so that the first part sets both corners. One part of size 1 at
    // height 0.5 gives y from 0 to 1, hence centre 0.5 and height 1. With no parts lo.x stays
    // above hi.x and no collider is added.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshLook::Part& p : s.box.parts) {
        lo = glm::min(lo, p.offset - p.size * 0.5f);
        hi = glm::max(hi, p.offset + p.size * 0.5f);
    }
    if (lo.x <= hi.x) {
        auto* collider = root->AddComponent<eng::BoxCollider>();
        collider->center = (lo + hi) * 0.5f;
        collider->size = hi - lo;
    }
    return root;
}

}  // namespace

void EffectTemplates::Register(eng::World& world, std::string_view relpath) {
    // Loading comes first, so a bad file throws before any of the three templates is registered.
    // The closures then keep the looks alive through the shared pointer.
    auto looks = std::make_shared<EffectLooks>(Load(world.Get<eng::Assets>(), relpath));
    world.RegisterTemplate("coin", [looks](eng::World& w) { return BuildCoin(w, *looks); });
    world.RegisterTemplate("unlock_effect",
                           [looks](eng::World& w) { return BuildPuff(w, *looks); });
    world.RegisterTemplate("workerbox", [looks](eng::World& w) { return BuildBox(w, *looks); });
}
