// What each shipped clinic shows when it opens, and how the view follows a dragging finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/Game.h"
#include "game/actors/WokerAI.h"
#include "game/camera/CameraMove.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockFirst.h"
#include "game/ui/NeedTypeSgin.h"
#include "game/ui/SignUI.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/ShippedScenes.h"
#include "tests/fixtures/TempDir.h"

using fixture::kPhoneShapes;
using fixture::kShippedScenes;
using fixture::ShippedScene;
using fixture::ShowOn;
using fixture::TempDir;

namespace {

// The shipped game started on a save that stands in `level` (the square variant when asked).
struct ShippedClinic {
    // Declared before the world, so it is destroyed after it: the directory outlives the game
    // whose save lies in it.
    TempDir dir;
    eng::World world;
    bool booted = false;

    // Writes the level into a new save, then boots the real game on it. A failed step returns
    // early and leaves `booted` false, so a test has to assert `booted` before it touches the
    // world or the game manager.
    explicit ShippedClinic(int level, bool square = false) {
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        const std::string save = dir.File("save.db");
        {
            // The block ends this store's life before BootGame opens the same file, so the game
            // finds the level already written.
            eng::KeyValueStore store;
            if (!store.Open(save).ok()) return;
            store.SetInt("level", level);
        }
        GameOptions options;
        options.savePath = save;
        options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        booted = BootGame(world, options);
        if (!booted) return;
        world.RunFrames(2);
        // The first load ran without the flag, so it is set on the running manager and the level
        // is loaded again; the order matters, as setting it after the load would leave the plain
        // layout standing.
        if (square) {
            Gamemanager::instance->方形排列 = true;
            Gamemanager::instance->LoadCurLevel();
            world.RunFrames(2);
        }
    }
    // Echo is a setting of the whole process, so it is put back here for later tests, also when
    // the boot failed.
    ~ShippedClinic() { eng::Log::SetEcho(true); }

    // Looked up on each call and not kept, because loading another level may bring another main
    // camera. It needs a world that has one.
    const eng::Camera& camera() { return *world.Get<eng::CameraSystem>().mainCamera(); }
};

// The lowest screen y that the heads-up bar covers: its solid strip, its balances and its round
// controls with their labels.
float BarBottom(eng::World& world) {
    // Starts far above any screen, so if none of the names is found or active the result stays 1e9
    // and the caller's check against the screen height fails instead of passing on an empty bar.
    float bottom = 1e9f;
    for (const char* name : {"hud-bar", "MoneyTextPill", "DiamondTextPill", "hud-levels-slot",
                             "hud-tasks-slot", "hud-settings"}) {
        const eng::GameObject* o = world.Find(name);
        if (!o) continue;
        std::vector<const eng::Transform*> all{&o->transform};
        // Walks by index because the loop appends children to the list it is reading, which would
        // invalidate iterators. A hidden object is skipped before its children are added, since
        // nothing below it can be active either.
        for (size_t i = 0; i < all.size(); ++i) {
            const eng::GameObject& g = all[i]->gameObject();
            if (!g.activeInHierarchy()) continue;
            if (const auto* rect = g.GetComponent<eng::RectTransform>())
                for (const glm::vec3& c : rect->GetWorldCorners()) bottom = std::min(bottom, c.y);
            for (int k = 0; k < all[i]->childCount(); ++k) all.push_back(all[i]->GetChild(k));
        }
    }
    return bottom;
}

// For each scene and phone shape it gathers world points around the area, the price and the
// doctor, then projects them all through the camera. Screen y grows upwards, so being clear of the
// bar means a y no greater than the bar's lowest edge.
TEST(OpeningView, EveryClinicOpensWithItsFirstAreaItsPriceAndItsFirstDoctorClearOfTheBar) {
    for (const ShippedScene& scene : kShippedScenes) {
        SCOPED_TRACE(scene.name);
        ShippedClinic clinic(scene.level, scene.square);
        ASSERT_TRUE(clinic.booted);
        ASSERT_EQ(clinic.world.sceneName(), scene.name);
        clinic.world.RunSeconds(3.0);  // the first doctor has walked to its spot
        const UnlockFirst* area = nullptr;
        for (const UnlockFirst* a : clinic.world.FindObjectsOfType<UnlockFirst>())
            if (!area && a->gameObject().activeInHierarchy()) area = a;
        ASSERT_NE(area, nullptr) << "an area to buy is shown";
        const std::vector<WokerAI*> doctors = clinic.world.FindObjectsOfType<WokerAI>();
        ASSERT_EQ(doctors.size(), 1u);
        for (const glm::ivec2& shape : kPhoneShapes) {
            SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
            ShowOn(clinic.world, shape);
            // Measured after ShowOn, as the bar's edge depends on the shape being shown.
            const float bar = BarBottom(clinic.world);
            ASSERT_LT(bar, float(shape.y));
            std::vector<std::pair<std::string, glm::vec3>> points;
            const glm::vec3 at = area->transform().position();
            for (float dx : {-0.7f, 0.7f})
                for (float dz : {-0.7f, 0.7f})
                    points.push_back({"area", at + glm::vec3(dx, 0, dz)});
            ASSERT_TRUE(area->m_upUI);
            const auto* sign = area->m_upUI->gameObject().GetComponent<eng::RectTransform>();
            ASSERT_NE(sign, nullptr);
            ASSERT_TRUE(sign->gameObject().activeInHierarchy()) << "the price shows";
            // These corners are world points and go through the camera with the others, whereas
            // the bar's corners are used directly as screen pixels.
            for (const glm::vec3& c : sign->GetWorldCorners()) points.push_back({"price", c});
            const glm::vec3 doc = doctors[0]->transform().position();
            // An upright box for the doctor, 0.7 wide and 1.9 high, from the feet up.
            for (float dx : {-0.35f, 0.35f})
                for (float dy : {0.0f, 1.9f})
                    points.push_back({"doctor", doc + glm::vec3(dx, dy, 0.0f)});
            for (const auto& [what, p] : points) {
                const glm::vec3 s = clinic.camera().WorldToScreenPoint(p);
                // A point behind the camera can still project to an x and y within the screen, so
                // depth is checked too.
                EXPECT_GT(s.z, 0.0f) << what;
                EXPECT_GE(s.x, 0.0f) << what << " at " << s.x << ", " << s.y;
                EXPECT_LE(s.x, float(shape.x)) << what << " at " << s.x << ", " << s.y;
                EXPECT_GE(s.y, 0.0f) << what << " at " << s.x << ", " << s.y;
                EXPECT_LE(s.y, bar) << what << " at " << s.x << ", " << s.y << " under the bar";
            }
        }
    }
}

TEST(OpeningView, OrderSignsShowTheirIconsInTheirOwnColours) {
    ShippedClinic clinic(0);
    ASSERT_TRUE(clinic.booted);
    // The number in the prefab's name is also the count of icons it must hold: needsign_3 lists
    // three.
    for (const int needs : {1, 2, 3}) {
        eng::GameObject* o = clinic.world.Instantiate("needsign_" + std::to_string(needs));
        ASSERT_NE(o, nullptr);
        const NeedTypeSgin* sign = o->GetComponent<NeedTypeSgin>();
        ASSERT_NE(sign, nullptr);
        ASSERT_EQ(sign->m_imageType.size(), size_t(needs));
        // Untinted, as the machines' crops and the task list's icons are drawn.
        for (const auto& icon : sign->m_imageType) EXPECT_EQ(icon->color, eng::Color::White());
    }
}

// How far the finger moved and how far the floor point under it when it went down moved on
// the screen, for a drag of `pixels` (up the screen; negative: down) through the middle, 10 px a
// frame.
struct Follow {
    float finger;
    float floor;
};

// Remembers the floor point under the finger as a world position, drags, then projects that same
// point again. The start is offset by half the drag so that it is centred: -300 px at height 1280
// runs from 790 down to 490.
Follow DragAndWatch(ShippedClinic& clinic, float pixels, float h) {
    eng::Input& input = clinic.world.Get<eng::Input>();
    const float x = 0.5f * float(clinic.world.Get<eng::Screen>().width());
    const float fromY = 0.5f * h - 0.5f * pixels;
    const eng::Ray ray = clinic.camera().ScreenPointToRay({x, fromY});
    // Solves origin.y + t * direction.y = 0 for the floor at y 0: from 16 up with direction y
    // -0.8, t is 20. The ray must not be level.
    const float t = -ray.origin.y / ray.direction.y;
    const glm::vec3 floor = ray.origin + t * ray.direction;
    input.InjectTouch(1, eng::Input::TouchEvent::Down, {x, fromY});
    clinic.world.RunFrames(1);
    // Whole steps only, so pass multiples of 10: with 305 the last 5 px would come with the lift,
    // not with a move.
    const int steps = int(std::abs(pixels) / 10.0f);
    const float step = pixels > 0.0f ? 10.0f : -10.0f;
    for (int i = 1; i <= steps; ++i) {
        input.InjectTouch(1, eng::Input::TouchEvent::Move, {x, fromY + step * float(i)});
        clinic.world.RunFrames(1);
    }
    input.InjectTouch(1, eng::Input::TouchEvent::Up, {x, fromY + pixels});
    clinic.world.RunFrames(1);
    const float y = clinic.camera().WorldToScreenPoint(floor).y;
    return {pixels, y - fromY};
}

TEST(CameraPan, TheFloorUnderTheFingerKeepsUpWithItAt120FramesASecond) {
    for (const ShippedScene& scene : kShippedScenes) {
        ShippedClinic clinic(scene.level, scene.square);
        ASSERT_TRUE(clinic.booted);
        // Room for the longest drag either way: this measures the pan's rate, not its limits.
        CameraMove* pan = Gamemanager::instance->m_camera.get();
        ASSERT_NE(pan, nullptr);
        pan->InitLimit(-100.0f, 100.0f);
        for (const glm::ivec2 shape : {glm::ivec2{720, 1280}, glm::ivec2{1080, 2400}}) {
            ShowOn(clinic.world, shape);
            for (const float pixels : {300.0f, 600.0f, 900.0f}) {
                const Follow f = DragAndWatch(clinic, -pixels, float(shape.y));
                const float ratio = f.floor / f.finger;
                std::printf("%s %dx%d finger %.0f px floor %.0f px (%.0f %%)\n", scene.name,
                            shape.x, shape.y, f.finger, f.floor, 100.0f * ratio);
                // Both distances carry the same sign, so the ratio is positive for a downward drag
                // too. For 300 px of finger the floor may move between 255 and 345.
                EXPECT_NEAR(ratio, 1.0f, 0.15f)
                    << scene.name << " " << shape.x << "x" << shape.y << " drag " << pixels;
                // And back, so the next drag starts where this one did.
                DragAndWatch(clinic, pixels, float(shape.y));
            }
        }
    }
}

TEST(OpeningView, AfterNextAClinicOpensAtItsOwnStartJustAsARestartIntoItDoes) {
    for (const int from : {0, 2, 5}) {
        SCOPED_TRACE("from level " + std::to_string(from));
        // Copied out of the block, because the played world is gone by the time the restarted one
        // is compared with it.
        glm::vec3 playedAt, playedForward;
        {
            ShippedClinic played(from);
            ASSERT_TRUE(played.booted);
            const glm::vec3 start = played.camera().transform().position();
            for (int i = 0; i < 4; ++i) DragAndWatch(played, -400.0f, 960.0f);  // up the shop
            // Without a real pan first, a camera that kept its old offset into the next level
            // would go unnoticed.
            ASSERT_GT(played.camera().transform().position().z, start.z + 1.0f) << "panned away";
            Gamemanager::instance->LoadNextLevel();
            played.world.RunFrames(3);
            ASSERT_EQ(played.world.sceneName(), "level" + std::to_string(from + 1));
            playedAt = played.camera().transform().position();
            playedForward = played.camera().transform().forward();
        }
        // One game at a time: the game manager is the running game's.
        ShippedClinic restarted(from + 1);
        ASSERT_TRUE(restarted.booted);
        // With the two frames in the constructor this makes three, as many as the played game ran
        // after LoadNextLevel.
        restarted.world.RunFrames(1);
        const glm::vec3 at = restarted.camera().transform().position();
        EXPECT_NEAR(glm::distance(playedAt, at), 0.0f, 1e-4f)
            << playedAt.x << " " << playedAt.y << " " << playedAt.z << " against " << at.x << " "
            << at.y << " " << at.z;
        EXPECT_NEAR(glm::distance(playedForward, restarted.camera().transform().forward()), 0.0f,
                    1e-4f);
    }
}

}  // namespace
