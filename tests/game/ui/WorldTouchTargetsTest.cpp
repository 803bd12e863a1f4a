// The signs, crates and price tiles of every shipped clinic take a finger in a 48 dp square
// around them on every phone shape, and where such squares overlap the nearest thing wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/BoxCollider.h"
#include "engine/camera/Camera.h"
#include "engine/math/BigInt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/Game.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/SignUI.h"
#include "game/ui/UIManager.h"
#include "tests/fixtures/BuiltShop.h"
#include "tests/fixtures/Finger.h"
#include "tests/fixtures/ShippedScenes.h"

using fixture::BuiltShop;
using fixture::kPhoneShapes;
using fixture::kShippedScenes;
using fixture::ShippedScene;
using fixture::ShowOn;

namespace {

// The screen rectangle (min x, min y, max x, max y) of a tappable object: its collider's box or
// its widget's rectangle as the camera sees them; false when it is not on screen at all.
bool ScreenRect(const eng::Camera& camera, const eng::GameObject& o, glm::vec4& r) {
    std::vector<glm::vec3> points;
    if (const auto* box = o.GetComponent<eng::BoxCollider>()) {
        const glm::mat4 m = o.transform.localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 s(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            points.push_back(glm::vec3(m * glm::vec4(box->center + s * box->size, 1.0f)));
        }
    } else if (const auto* rect = o.GetComponent<eng::RectTransform>()) {
        for (const glm::vec3& c : rect->GetWorldCorners()) points.push_back(c);
    }
    if (points.empty()) return false;
    r = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const glm::vec3& p : points) {
        const glm::vec3 s = camera.WorldToScreenPoint(p);
        if (s.z <= 0.0f) return false;
        r = {std::min(r.x, s.x), std::min(r.y, s.y), std::max(r.z, s.x), std::max(r.w, s.y)};
    }
    return true;
}

float Outside(const glm::vec4& r, const glm::vec2& p) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - r.z});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - r.w});
    return std::sqrt(dx * dx + dy * dy);
}

bool OnScreenLayer(const eng::Graphic* g) {
    for (const eng::Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
        const auto* canvas = t->gameObject().GetComponent<eng::Canvas>();
        if (canvas && canvas->isRoot())
            return canvas->renderMode == eng::Canvas::RenderMode::ScreenSpace;
    }
    return false;
}

// What a touch at the point would act on.
const eng::GameObject* Reached(const eng::TouchTarget& t) {
    if (t.button) return &t.button->gameObject();
    if (t.widget) return &t.widget->gameObject();
    return t.tapped;
}

struct Tappable {
    const eng::GameObject* object;
    std::string what;
};

// Every first-unlock area shown and every other one bought; every box shown and every third
// one opened; a task's staff crate waiting: price tiles, closed crates, staff crates and working
// stations (whose upgrade signs show with money enough) stand side by side.
void MixTheShop(BuiltShop& shop, bool square) {
    LevelData* level = LevelData::Find(shop.world);
    ASSERT_NE(level, nullptr);
    eng::KeyValueStore& s = shop.world.Get<eng::KeyValueStore>();
    const int L = level->关卡id;
    for (size_t i = 0; i < level->m_unlockFisrt.size(); ++i) {
        s.SetInt(SaveKeys::Key(SaveKeys::kFirstLockShow, L, int(i)), 1);
        s.SetInt(SaveKeys::Key(SaveKeys::kFirstLock, L, int(i)), i % 2 == 0 ? 1 : 0);
    }
    for (size_t i = 0; i < level->m_allLocks.size(); ++i) {
        s.SetInt(SaveKeys::Key(SaveKeys::kBoxLockShow, L, int(i)), 1);
        s.SetInt(SaveKeys::Key(SaveKeys::kBoxLock, L, int(i)), i % 3 == 0 ? 1 : 0);
    }
    // A task's staff crate waiting on the second idle spot.
    s.SetInt(SaveKeys::Key(SaveKeys::kTotalWokerNum, L), 1);
    s.SetInt(SaveKeys::Key(SaveKeys::kAddWokerShowBox, L, 0), 1);
    s.SetInt(SaveKeys::Key(SaveKeys::kAddWokerUnlockBox, L, 0), 0);
    s.SetInt(SaveKeys::Key(SaveKeys::kAddWokerShowIndex, L, 0), 1);
    Gamemanager::instance->方形排列 = square;
    Gamemanager::instance->LoadCurLevel();
    shop.world.RunFrames(2);
    SaveManager::instance->UpdateMoney(*eng::BigInt::Parse("1000000000000000000000000000000"));
    shop.world.RunFrames(30);
}

std::vector<Tappable> Tappables(eng::World& world) {
    std::vector<Tappable> out;
    for (const UnlockFirst* a : world.FindObjectsOfType<UnlockFirst>())
        out.push_back({&a->gameObject(), "price tile"});
    for (const UnlockBox* b : world.FindObjectsOfType<UnlockBox>())
        out.push_back({&b->gameObject(), b->gameObject().name == "workerbox" ? "staff crate"
                                         : b->m_isDoctor                     ? "doctor's crate"
                                                                             : "crate"});
    for (const ItemID* s : world.FindObjectsOfType<ItemID>())
        if (s->m_upgradeUI && s->m_upgradeUI->activeInHierarchy())
            out.push_back({s->m_upgradeUI.get(), "upgrade sign"});
    return out;
}

TEST(WorldTouchTargets,
     EverySignCrateAndPriceTileTakesAFingerIn48DpAroundItUnlessANeighbourIsNearer) {
    int checked = 0, smallerThanAFinger = 0;
    std::vector<std::string> kinds, faults;
    for (const ShippedScene& scene : kShippedScenes) {
        SCOPED_TRACE(scene.name);
        BuiltShop shop(scene.level, 0.0, 3);
        ASSERT_TRUE(shop.booted);
        MixTheShop(shop, scene.square);
        ASSERT_EQ(shop.world.sceneName(), scene.name);
        const eng::UISystem& ui = shop.world.Get<eng::UISystem>();
        for (const glm::ivec2& shape : kPhoneShapes) {
            SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
            const eng::Camera& camera = ShowOn(shop.world, shape);
            // 48 dp: 144 units of the screen layer, fitted to the screen like the heads-up bar.
            const float finger = kTouchTargetUnits * std::min(shape.x / 1080.0f, shape.y / 1920.0f);
            for (const Tappable& t : Tappables(shop.world)) {
                glm::vec4 own;
                if (!t.object->activeInHierarchy() || !ScreenRect(camera, *t.object, own)) continue;
                const glm::vec2 centre((own.x + own.z) * 0.5f, (own.y + own.w) * 0.5f);
                const auto onScreen = [&](glm::vec2 p) {
                    return p.x >= 0 && p.y >= 0 && p.x < shape.x && p.y < shape.y;
                };
                if (!onScreen(centre) || OnScreenLayer(ui.RaycastWidget(centre))) continue;
                ++checked;
                if (std::min(own.z - own.x, own.w - own.y) < finger) ++smallerThanAFinger;
                if (std::find(kinds.begin(), kinds.end(), t.what) == kinds.end())
                    kinds.push_back(t.what);
                const float half = finger * 0.5f - 1.0f;
                for (int i = 0; i <= 4; ++i) {
                    for (int j = 0; j <= 4; ++j) {
                        const glm::vec2 p = centre + glm::vec2(-half + half * 0.5f * float(i),
                                                               -half + half * 0.5f * float(j));
                        if (!onScreen(p) || OnScreenLayer(ui.RaycastWidget(p))) continue;
                        const eng::GameObject* got = Reached(ui.TargetAt(p));
                        if (got == t.object) continue;
                        const std::string at = t.what + " " + t.object->name + ", finger at " +
                                               std::to_string(int(p.x)) + ", " +
                                               std::to_string(int(p.y)) + ": ";
                        glm::vec4 theirs;
                        if (!got)
                            faults.push_back(at + "nothing takes it");
                        else if (!ScreenRect(camera, *got, theirs))
                            faults.push_back(at + got->name + " is off screen");
                        else if (Outside(theirs, p) > Outside(own, p) + 0.5f)
                            faults.push_back(at + got->name + " is farther");
                    }
                }
            }
            std::string some;
            for (size_t k = 0; k < std::min<size_t>(faults.size(), 5); ++k)
                some += "\n  " + faults[k];
            EXPECT_TRUE(faults.empty()) << faults.size() << " touches missed, among them:" << some;
            faults.clear();
        }
    }
    // Every kind was checked, and some of them look smaller than a finger.
    for (const char* kind :
         {"price tile", "crate", "doctor's crate", "staff crate", "upgrade sign"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
    EXPECT_GT(checked, 100);
    EXPECT_GT(smallerThanAFinger, 10);
}

// The price floats above its tile and partly beyond it: a finger anywhere on the price buys the
// area, in every shipped clinic on a small phone.
TEST(WorldTouchTargets, ATapAnywhereOnAPriceBuysItsArea) {
    for (const ShippedScene& scene : kShippedScenes) {
        SCOPED_TRACE(scene.name);
        BuiltShop shop(scene.level, 0.0, 3);
        ASSERT_TRUE(shop.booted);
        // The level loaded afresh as a level change loads it: the signs of the loads before are
        // cleared away with them.
        UIManager::instance->ClearData();
        Gamemanager::instance->方形排列 = scene.square;
        Gamemanager::instance->LoadCurLevel();
        ShowOn(shop.world, {720, 1280});
        SaveManager::instance->UpdateMoney(*eng::BigInt::Parse("1000000000000000000000000000000"));
        shop.world.RunFrames(30);
        const eng::Camera& camera = *shop.world.Get<eng::CameraSystem>().mainCamera();
        const eng::UISystem& ui = shop.world.Get<eng::UISystem>();
        UnlockFirst* area = nullptr;
        glm::vec4 price;
        for (UnlockFirst* a : shop.world.FindObjectsOfType<UnlockFirst>()) {
            const eng::GameObject* sign = a->m_upUI ? &a->m_upUI->gameObject() : nullptr;
            if (!a->bought() && sign && sign->activeInHierarchy() &&
                ScreenRect(camera, *sign, price) && price.x >= 0.0f && price.z < 720.0f &&
                price.y >= 0.0f && price.w < 1280.0f &&
                !OnScreenLayer(
                    ui.RaycastWidget({(price.x + price.z) * 0.5f, (price.y + price.w) * 0.5f}))) {
                area = a;
                break;
            }
        }
        ASSERT_NE(area, nullptr) << "no price on screen";
        const eng::GameObject* sign = &area->m_upUI->gameObject();
        // Nine points over the price, from its corners inward.
        for (float fx : {0.08f, 0.5f, 0.92f}) {
            for (float fy : {0.08f, 0.5f, 0.92f}) {
                const glm::vec2 p(price.x + fx * (price.z - price.x),
                                  price.y + fy * (price.w - price.y));
                if (OnScreenLayer(ui.RaycastWidget(p))) continue;
                const eng::GameObject* got = Reached(ui.TargetAt(p));
                EXPECT_TRUE(got == sign || got == &area->gameObject())
                    << "at " << fx << ", " << fy << " of the price a finger reaches "
                    << (got ? got->name : "nothing");
            }
        }
        // A real tap near the price's top edge, the part farthest off the tile, buys it (the
        // area is gone, its key says bought).
        const std::string bought = SaveKeys::Key(
            SaveKeys::kFirstLock, LevelData::Find(shop.world)->关卡id, area->m_itemTypeId);
        fixture::Finger{shop.world}.TouchAt(
            {(price.x + price.z) * 0.5f, price.y + 0.92f * (price.w - price.y)});
        EXPECT_EQ(shop.world.Get<eng::KeyValueStore>().GetInt(bought), 1);
    }
}

}  // namespace
