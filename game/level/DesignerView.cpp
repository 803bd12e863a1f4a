/*
 * Shows a level's layout in the running game as coloured markers with short labels, switched by a
 * key. Update reads the key and rebuilds the markers when the level object changes; Show sets the
 * state and calls Build or Clear. Build reads the positions from the scene file, not from the live
 * objects, so boxes that have already been opened still appear. The created objects are kept in
 * m_markers for Clear, and m_level remembers which level they belong to.
 */
#include "game/level/DesignerView.h"

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/level/LevelScene.h"
#include "game/level/UnlockBox.h"

namespace {

// Height of a label above the point passed to it, enough to keep it clear of the spheres and
// blocks.
constexpr float kLabelLift = 0.55f;
constexpr float kLabelSize = 0.32f;

// "Q3": a marker's letter and its index in its list.
std::string Indexed(const char* letter, size_t i) {
    std::string text = letter;
    text += std::to_string(i);
    return text;
}

}  // namespace

void DesignerView::Update() {
    const eng::Input* input = world().Find<eng::Input>();
    if (input && input->GetKeyDown(kKey)) Show(!m_shown);
    // A new level while shown: the markers of the old one went with it.
    if (m_shown) {
        LevelData* level = LevelData::Find(world());
        // Compares the level object itself, not its name, so loading the same level again also
        // rebuilds the markers.
        if (level && &level->gameObject() != m_level.get()) Build();
    }
}

// The state stays on even when Build finds no level, and Update then builds the markers once one
// appears.
void DesignerView::Show(bool on) {
    m_shown = on;
    if (on) {
        Build();
    } else {
        Clear();
    }
}

void DesignerView::Clear() {
    for (const eng::Ref<eng::GameObject>& m : m_markers) {
        // Solid markers are children of the level and may be gone with it, so a reference can be
        // empty here.
        if (m) world().Destroy(m.get());
    }
    m_markers.clear();
    m_level.reset();
}

void DesignerView::Build() {
    Clear();
    LevelData* level = LevelData::Find(world());
    if (!level) return;
    // Set before the file is read. If the load fails, this level still counts as handled, and
    // Update does not try again every frame.
    m_level = &level->gameObject();
    LevelScene scene;
    try {
        scene = LevelScene::Load(world().Get<eng::Assets>(), world().sceneName(), 1000);
    } catch (const eng::AssetError&) {
        return;  // a level built in code has no file to show
    }
    eng::World& w = world();
    const Gamemanager* gm = Gamemanager::instance.get();
    // Without a manager there is no canvas, and the solids are drawn without labels.
    eng::GameObject* canvas = gm ? gm->m_worldCanvas.get() : nullptr;

    const auto solid = [&](const std::string& name, eng::Primitive mesh, const eng::Vec3& at,
                           const eng::Vec3& size, const eng::Color& color) {
        eng::GameObject* o = w.CreateObject(name, &level->transform());
        o->transform.SetPosition(at);
        auto* r = o->AddComponent<eng::MeshRenderer>(mesh, eng::Material::Of(color, 0.2f, 0.35f));
        r->size = size;
        r->castShadows = false;
        m_markers.push_back(o);
    };
    const auto label = [&](const std::string& text, const eng::Vec3& at) {
        // A canvas exists only where gm does, so this test also covers the use of gm further down.
        if (!canvas) return;
        eng::GameObject* o = w.CreateObject("DesignerLabel", &canvas->transform);
        o->AddComponent<eng::RectTransform>()->sizeDelta = {1.2f, 0.4f};
        o->transform.SetPosition(at + eng::Vec3(0.0f, kLabelLift, 0.0f));
        o->transform.SetLocalEulerAngles(gm->顾客标志旋转偏移);
        auto* t = o->AddComponent<eng::Text>();
        t->text = text;
        t->fontSize = kLabelSize;
        t->color = {0.1f, 0.1f, 0.15f, 1.0f};
        t->alignment = eng::Alignment::MiddleCenter;
        t->raycastTarget = false;
        m_markers.push_back(o);
    };
    const auto sphere = [&](const std::string& name, const eng::Vec3& at, float radius,
                            const eng::Color& color) {
        // The centre is raised by the radius so that the sphere rests on its point, and the size
        // is the diameter: a radius of 0.25 gives a size of 0.5.
        solid(name, eng::Primitive::Sphere, at + eng::Vec3(0.0f, radius, 0.0f),
              eng::Vec3(2.0f * radius), color);
    };

    // A default object, made just to read the radius and colour that the component itself uses.
    const Linepos spot;
    for (size_t i = 0; i < scene.m_customerLinePos.size(); ++i) {
        sphere("QueueMarker", scene.m_customerLinePos[i], spot.radius, spot.color);
        label(Indexed("Q", i), scene.m_customerLinePos[i]);
    }
    for (size_t i = 0; i < scene.m_doctorIdlePos.size(); ++i) {
        sphere("IdleMarker", scene.m_doctorIdlePos[i], spot.radius, spot.color);
        label(Indexed("I", i), scene.m_doctorIdlePos[i]);
    }
    const PairPos pair;
    for (size_t i = 0; i < scene.m_pairPos.size(); ++i) {
        sphere("PairMarker", scene.m_pairPos[i].m_cusPos, pair.radius, pair.color);
        sphere("PairMarker", scene.m_pairPos[i].m_wokerPos, pair.radius, pair.color2);
        label(Indexed("P", i), scene.m_pairPos[i].m_cusPos);
    }
    const UnlockBox box;
    const auto block = [&](const eng::Vec3& at) {
        // Half of the 0.3 height is added, so the block stands on its position. Labels for blocks
        // start 0.3 higher for the same reason.
        solid("BoxMarker", eng::Primitive::Box, at + eng::Vec3(0.0f, 0.15f, 0.0f),
              {box.size, 0.3f, box.size}, box.color);
    };
    for (size_t i = 0; i < scene.m_allLocks.size(); ++i) {
        block(scene.m_allLocks[i].position);
        label(Indexed("B", i), scene.m_allLocks[i].position + eng::Vec3(0, 0.3f, 0));
    }
    if (scene.m_firstwoker) {
        block(scene.m_firstwoker->position);
        label("W", scene.m_firstwoker->position + eng::Vec3(0, 0.3f, 0));
    }
    for (size_t i = 0; i < scene.m_unlockFisrt.size(); ++i) {
        const eng::Vec3 at = scene.m_unlockFisrt[i].position;
        solid("AreaMarker", eng::Primitive::Box, at + eng::Vec3(0.0f, 0.02f, 0.0f),
              {1.6f, 0.04f, 1.6f}, {1.0f, 0.85f, 0.3f, 0.45f});
        // Moved towards one edge of the 1.6 wide plate, still inside its half width of 0.8, so the
        // text does not sit over the centre.
        label(Indexed("A", i), at + eng::Vec3(0.0f, 0.0f, -0.6f));
    }
}
