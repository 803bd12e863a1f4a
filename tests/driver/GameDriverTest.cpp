// Taps and presses reach the game only through its input, at the point the player would touch.
#include <gtest/gtest.h>

#include <string>

#include "driver/GameDriver.h"
#include "engine/camera/BoxCollider.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Physics.h"
#include "engine/camera/Screen.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraMove.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveManager.h"
#include "tests/driver/ShippedRun.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::TempDir;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A button on its own screen canvas, `order` deciding which canvas is on top.
eng::Button* MakeButton(eng::World& world, const std::string& name, int order, int* clicks) {
    eng::GameObject* canvasObject = world.CreateObject(name + "-canvas");
    canvasObject->AddComponent<eng::Canvas>()->sortingOrder = order;
    eng::GameObject* o = world.CreateObject(name, &canvasObject->transform);
    auto* rect = o->AddComponent<eng::RectTransform>();
    rect->sizeDelta = {300.0f, 200.0f};
    o->AddComponent<eng::Image>();
    auto* button = o->AddComponent<eng::Button>();
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

TEST(GameDriver, TappingAnAreaBuysItThroughTheInput) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    GameDriver& driver = game.run.driver();
    driver.Advance(1.0);
    const eng::BigInt before = SaveManager::instance->MyMoney();
    ASSERT_EQ(driver.TapArea(0), "");
    EXPECT_LT(SaveManager::instance->MyMoney(), before);
    EXPECT_EQ(driver.FindArea(0), nullptr) << "the bought area is gone";
    EXPECT_TRUE(Has(driver.TapArea(0), "bought already"));
    EXPECT_TRUE(Has(driver.TapArea(7), "the level has 3 areas (0 to 2)"));
}

TEST(GameDriver, ATapAtTheAreasPixelBuysItToo) {
    // Script pixels count from the top-left corner, y down, as in a screenshot.
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    GameDriver& driver = game.run.driver();
    driver.Advance(1.0);
    const UnlockFirst* area = driver.FindArea(0);
    ASSERT_NE(area, nullptr);
    glm::vec2 point{0.0f};
    ASSERT_EQ(driver.CanTap(area->gameObject(), point), "");
    const float height = float(driver.world().Get<eng::Screen>().height());
    ASSERT_EQ(driver.TapPixel({point.x, height - point.y}), "");
    EXPECT_EQ(driver.FindArea(0), nullptr);
    EXPECT_TRUE(Has(driver.TapPixel({-1.0f, 10.0f}), "outside the screen of 540 x 960"));
}

// An area's own price in front of it is no cover: a tap there buys the area as the player's does.
TEST(GameDriver, AnAreaUnderItsOwnPriceIsTappedThroughIt) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    GameDriver& driver = game.run.driver();
    driver.Advance(1.0);
    UnlockFirst* area = driver.FindArea(0);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->m_upUI && area->m_upUI->gameObject().activeInHierarchy());
    // The price moved a metre towards the camera from the tile's middle, where the driver taps:
    // right in front of it.
    const eng::Camera* camera = driver.world().Get<eng::CameraSystem>().mainCamera();
    const glm::vec3 tile = area->gameObject().transform.position();
    area->m_upUI->m_offset = glm::normalize(camera->transform().position() - tile);
    driver.Frames(2);
    glm::vec2 point{0.0f};
    ASSERT_EQ(driver.CanTap(area->gameObject(), point), "");
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(driver.world(), camera->ScreenPointToRay(point), hit));
    ASSERT_EQ(hit.gameObject, &area->m_upUI->gameObject()) << "the price is not in front";
    EXPECT_EQ(driver.TapArea(0), "");
    EXPECT_EQ(driver.FindArea(0), nullptr) << "the area is bought";
}

TEST(GameDriver, AnAreaBehindAPanelOrOffScreenIsNotTapped) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    GameDriver& driver = game.run.driver();
    driver.Advance(1.0);
    const eng::BigInt before = SaveManager::instance->MyMoney();

    // A panel over the whole screen takes the touch.
    eng::GameObject* canvas = driver.world().CreateObject("cover-canvas");
    canvas->AddComponent<eng::Canvas>()->sortingOrder = 5;
    eng::GameObject* panel = driver.world().CreateObject("cover", &canvas->transform);
    auto* rect = panel->AddComponent<eng::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    panel->AddComponent<eng::Image>();
    driver.Frames(1);
    const std::string covered = driver.TapArea(0);
    EXPECT_TRUE(Has(covered, "area 0: it is hidden behind \"cover\"")) << covered;
    driver.world().Destroy(canvas);
    driver.Frames(1);

    // The camera turned away: the area is off screen.
    eng::Camera* camera = driver.world().Get<eng::CameraSystem>().mainCamera();
    ASSERT_NE(camera, nullptr);
    camera->transform().SetPosition({60.0f, 16.0f, -13.0f});
    const std::string away = driver.TapArea(0);
    EXPECT_TRUE(Has(away, "area 0: it is off screen")) << away;
    EXPECT_EQ(SaveManager::instance->MyMoney(), before) << "nothing was bought";
    EXPECT_NE(driver.FindArea(0), nullptr);
}

TEST(GameDriver, PressFindsAControlByNameAndOnlyWhenItCanBeReached) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    GameDriver& driver = game.run.driver();
    int underClicks = 0;
    int overClicks = 0;
    eng::Button* under = MakeButton(driver.world(), "test-under", 10, &underClicks);
    eng::Button* over = MakeButton(driver.world(), "test-over", 11, &overClicks);
    driver.Frames(1);

    // The upper control covers the lower one at its centre.
    const std::string hidden = driver.Press("test-under");
    EXPECT_TRUE(Has(hidden, "hidden behind \"test-over\"")) << hidden;
    EXPECT_EQ(underClicks, 0);
    ASSERT_EQ(driver.Press("test-over"), "");
    EXPECT_EQ(overClicks, 1);

    // Once the upper one is hidden, the lower one can be pressed; a hidden one cannot.
    over->gameObject().SetActive(false);
    ASSERT_EQ(driver.Press("test-under"), "");
    EXPECT_EQ(underClicks, 1);
    EXPECT_TRUE(Has(driver.Press("test-over"), "no control of that name is shown"));
    EXPECT_EQ(overClicks, 1);
    EXPECT_TRUE(Has(driver.Press("no-such-control"), "no control of that name is shown"));
    (void)under;
}

TEST(GameDriver, WaitingAdvancesWholeFramesOfTheStep) {
    struct Case {
        double step;
        double wait;
        long long frames;
    };
    const Case cases[] = {
        {1.0 / 120.0, 1.0, 120}, {1.0 / 30.0, 0.5, 15}, {0.1, 0.04, 0}, {0.1, 0.06, 1}};
    for (const Case& c : cases) {
        ShippedRun game(3, c.step);
        ASSERT_TRUE(game.booted);
        const long long before = game.run.world().clock().frameCount();
        game.run.driver().Advance(c.wait);
        EXPECT_EQ(game.run.world().clock().frameCount() - before, c.frames)
            << "step " << c.step << " wait " << c.wait;
    }
}

}  // namespace

namespace {

TEST(GameDriver, AnAreaPannedOutOfViewIsDraggedBackIntoViewAndThenTapped) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    GameDriver& driver = game.run.driver();
    driver.Advance(1.0);
    CameraMove* pan = driver.world().FindObjectOfType<CameraMove>();
    ASSERT_NE(pan, nullptr);
    // A longer street than level 0's, and the player's finger drags the view far down it.
    pan->InitLimit(-200.0f, 200.0f);
    const UnlockFirst* area = driver.FindArea(0);
    ASSERT_NE(area, nullptr);
    glm::vec2 point{0.0f};
    for (int i = 0; i < 60 && !Has(driver.CanTap(area->gameObject(), point), "off screen"); ++i) {
        driver.Drag({270.0f, 900.0f}, {270.0f, 100.0f}, 0.2);
    }
    ASSERT_TRUE(Has(driver.TapArea(0), "off screen")) << "the view must start away from it";
    EXPECT_EQ(driver.BringIntoView(area->gameObject()), "");
    EXPECT_EQ(driver.TapArea(0), "");
    EXPECT_EQ(driver.FindArea(0), nullptr) << "bought";
}

// Putting a finger down on a station opens its upgrade panel, and a panel under the finger
// stops the view from moving: the drags that bring a target into view begin beside stations.
TEST(GameDriver, DragsThatBringATargetIntoViewBeginWhereNoStationLies) {
    ShippedRun game;
    ASSERT_TRUE(game.booted);
    GameDriver& driver = game.run.driver();
    driver.Advance(1.0);
    ASSERT_EQ(driver.TapArea(0), "");
    driver.Advance(0.5);
    ASSERT_EQ(driver.TapBox(0), "");
    driver.Advance(1.0);
    ItemID* station = driver.FindStation(WokerType::m_wt1, 0);
    ASSERT_NE(station, nullptr);
    // The station stretched into a strip down the middle of the view, where drags would begin.
    auto* collider = station->gameObject().GetComponent<eng::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    station->transform().SetPosition({0.0f, 0.0f, 0.0f});
    station->transform().SetLocalScale(glm::vec3(1.0f));
    collider->center = glm::vec3(0.0f);
    collider->size = {1.2f, 1.0f, 400.0f};
    CameraMove* pan = driver.world().FindObjectOfType<CameraMove>();
    ASSERT_NE(pan, nullptr);
    pan->InitLimit(-200.0f, 200.0f);
    const UnlockFirst* area = driver.FindArea(1);
    ASSERT_NE(area, nullptr);
    glm::vec2 point{0.0f};
    for (int i = 0; i < 60 && !Has(driver.CanTap(area->gameObject(), point), "off screen"); ++i) {
        driver.Drag({60.0f, 900.0f}, {60.0f, 100.0f}, 0.2);
    }
    ASSERT_TRUE(Has(driver.CanTap(area->gameObject(), point), "off screen"));
    const eng::GameObject* panel =
        UIManager::instance ? UIManager::instance->m_upgradePanel.get() : nullptr;
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(driver.BringIntoView(area->gameObject()), "");
    EXPECT_FALSE(panel->activeInHierarchy()) << "a drag began on the station";
}

}  // namespace

// The shipped last level lists nine tasks, more than its task panel shows at once.
TEST(GameDriver, ARowScrolledOutOfTheTaskListIsRefusedUntilTheListIsDraggedToIt) {
    TempDir dir;
    const std::string save = (dir.path / "save.db").string();
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.Open(save).ok());
        store.SetInt("level", 6);
    }
    SimOptions options = ShippedRun::Options(3, 1.0 / 120.0);
    options.savePath = save;
    HeadlessRun run(options);
    ASSERT_TRUE(run.Boot());
    GameDriver& driver = run.driver();
    driver.Advance(1.0);
    ASSERT_EQ(driver.Press("hud-tasks"), "");
    driver.Advance(0.5);
    EXPECT_EQ(driver.CanPress("task-0"), "");
    const std::string refused = driver.Press("task-8");
    EXPECT_NE(refused.find("scrolled out of view"), std::string::npos) << refused;
    // Brought into view by a drag inside the list: the row's button can be pressed, the first
    // row's cannot, and no row was pressed by the drag.
    const std::string money = run.world().Get<eng::KeyValueStore>().GetString("Money");
    EXPECT_EQ(driver.ScrollIntoView("task-8"), "");
    EXPECT_EQ(driver.CanPress("task-8"), "");
    EXPECT_NE(driver.CanPress("task-0").find("scrolled out of view"), std::string::npos);
    EXPECT_EQ(run.world().Get<eng::KeyValueStore>().GetString("Money"), money);
    EXPECT_EQ(driver.ScrollIntoView("task-0"), "");
    EXPECT_EQ(driver.CanPress("task-0"), "");
    // Closed while scrolled down, the list opens again at its top.
    EXPECT_EQ(driver.ScrollIntoView("task-8"), "");
    ASSERT_EQ(driver.Press("close"), "");
    ASSERT_EQ(driver.Press("hud-tasks"), "");
    EXPECT_EQ(driver.CanPress("task-0"), "");
    EXPECT_NE(driver.CanPress("task-8"), "");
}
