// Every phone shape shows the level's whole width and keeps the heads-up bar on the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/Game.h"
#include "game/camera/ViewFit.h"
#include "game/level/UnlockFirst.h"
#include "game/ui/CanvasFit.h"
#include "game/ui/SettingsPanel.h"

namespace {

struct FovCase {
    float aspect;
    float expected;
};

TEST(ViewFit, ScreensAtLeastAsWideAsTheFitKeepTheFieldAndTallerOnesWidenIt) {
    // The horizontal half-width at 9:16 and 45 degrees is tan(22.5) x 9/16 = 0.23300.
    const FovCase cases[] = {
        {9.0f / 16.0f, 45.0f},                   // the fit itself
        {3.0f / 4.0f, 45.0f},                    // a tablet: wider, nothing changes
        {16.0f / 9.0f, 45.0f},                   // landscape
        {0.45f, 54.747f},                        // 20:9: 2 atan(0.23300 / 0.45)
        {9.0f / 21.0f, 57.070f}, {0.0f, 45.0f},  // no screen to speak of
    };
    for (const FovCase& c : cases) {
        EXPECT_NEAR(ViewFit::FieldOfView(45.0f, 9.0f / 16.0f, c.aspect), c.expected, 0.01f)
            << "aspect " << c.aspect;
    }
}

TEST(CanvasFit, TallScreensScaleByWidthAndWideOnesByHeight) {
    const float reference = 1080.0f / 1920.0f;
    EXPECT_EQ(CanvasFit::Match(reference, 1080.0f / 2400.0f), 0.0f);
    EXPECT_EQ(CanvasFit::Match(reference, 1536.0f / 2048.0f), 1.0f);
    EXPECT_EQ(CanvasFit::Match(reference, 1920.0f / 1080.0f), 1.0f);
}

// The shipped level 0, booted headless.
struct ShippedLevel {
    eng::World world;
    bool booted = false;
    ShippedLevel() {
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        GameOptions options;
        options.savePath = eng::KeyValueStore::kInMemory;
        options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        booted = BootGame(world, options);
    }
    ~ShippedLevel() { eng::Log::SetEcho(true); }
};

bool OnScreen(const glm::vec3& p, int w, int h) {
    return p.z > 0.0f && p.x >= 0.0f && p.x <= float(w) && p.y >= 0.0f && p.y <= float(h);
}

TEST(ScreenShape, FromFourByThreeToTwentyOneByNineLevelZerosWidthItsBarAndPanelsStayOnScreen) {
    ShippedLevel game;
    ASSERT_TRUE(game.booted);
    // The shape changes while the game runs.
    const std::array<glm::ivec2, 6> sizes = {glm::ivec2{540, 960},   {1080, 2400}, {1080, 2520},
                                             glm::ivec2{1536, 2048}, {1920, 1080}, {720, 1280}};
    for (const glm::ivec2& size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        game.world.Install<eng::Screen>().SetSize(size.x, size.y);
        game.world.RunFrames(2);
        const eng::Camera* camera = game.world.Get<eng::CameraSystem>().mainCamera();
        ASSERT_NE(camera, nullptr);
        // Every unlock area with its price sign above it, the rightmost (the worker's) included.
        for (const UnlockFirst* area : game.world.FindObjectsOfType<UnlockFirst>()) {
            const glm::vec3 at = area->transform().position();
            for (const float dx : {-0.7f, 0.7f}) {
                const glm::vec3 p = camera->WorldToScreenPoint(at + glm::vec3(dx, 1.0f, 0.0f));
                EXPECT_TRUE(OnScreen(p, size.x, size.y))
                    << "area at x " << at.x << " edge " << dx << " -> " << p.x << ", " << p.y;
            }
        }
        // The balances and the gear of the bar and the open settings panel, corner by corner.
        SettingsPanel* settings = game.world.FindObjectOfType<SettingsPanel>();
        ASSERT_NE(settings, nullptr);
        settings->Open();
        game.world.Get<eng::UISystem>().ApplyLayout();
        for (const char* name :
             {"MoneyTextPill", "DiamondTextPill", "hud-settings", "settings-panel"}) {
            const eng::GameObject* pill = game.world.Find(name);
            ASSERT_NE(pill, nullptr) << name;
            for (const glm::vec3& c : pill->GetComponent<eng::RectTransform>()->GetWorldCorners()) {
                EXPECT_TRUE(OnScreen({c.x, c.y, 1.0f}, size.x, size.y)) << name;
            }
        }
        settings->Close();
        // Anything laid out for the 1080 x 1920 reference fits whole, on every shape.
        const eng::Rect canvas =
            game.world.Find("ScreenCanvas")->GetComponent<eng::RectTransform>()->rect();
        EXPECT_GE(canvas.width, 1080.0f - 0.01f);
        EXPECT_GE(canvas.height, 1920.0f - 0.01f);
    }
}

}  // namespace
