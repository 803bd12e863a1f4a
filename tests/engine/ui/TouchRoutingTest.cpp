#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/BoxCollider.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

// Counts taps and remembers the first touch's phase at the time, as a station's tap handler
// would read it.
class TapCounter : public eng::Component {
public:
    int taps = 0;
    eng::TouchPhase phaseSeen = eng::TouchPhase::Ended;
    void OnTap() override {
        ++taps;
        phaseSeen = world().Get<eng::Input>().GetTouch(0).phase;
    }
};

class TouchRoutingTest : public UITestScene {
protected:
    // A unit box at the origin: it fills the screen centre seen from the camera.
    TapCounter* MakeStation(const char* name = "station", glm::vec3 at = {0, 0, 0}) {
        auto* o = world.CreateObject(name);
        o->transform.SetPosition(at);
        o->AddComponent<eng::BoxCollider>();
        return o->AddComponent<TapCounter>();
    }
};

TEST_F(TouchRoutingTest, TouchOverAButtonIsOverAWidgetAndNeverReachesTheColliderBehind) {
    TapCounter* station = MakeStation();
    int clicks = 0;
    eng::Button* button = MakeButton("button", nullptr, {200, 200}, {0, 0}, clicks);
    Press(Centre());
    EXPECT_TRUE(ui.IsPointerOverWidget(1));
    EXPECT_TRUE(ui.IsPointerOverGameObject(1));
    EXPECT_FALSE(ui.IsPointerOverWidget(2));  // no such finger
    EXPECT_EQ(station->taps, 0);
    Release(Centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(station->taps, 0);

    // With the button hidden the same tap reaches the station, once, on the press frame.
    button->gameObject().SetActive(false);
    Press(Centre());
    EXPECT_FALSE(ui.IsPointerOverWidget(1));
    EXPECT_EQ(station->taps, 1);
    EXPECT_EQ(station->phaseSeen, eng::TouchPhase::Began);
    MoveTo(Centre() + glm::vec2(3, 3));
    Release(Centre());
    EXPECT_EQ(station->taps, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TouchRoutingTest, WidgetsThatTakeNoTouchesLetThemThrough) {
    TapCounter* station = MakeStation();
    eng::Image* label = MakeImage("backdrop", nullptr, {400, 400});
    label->raycastTarget = false;
    eng::Image* hidden = MakeImage("shrunk", nullptr, {400, 400});
    hidden->transform().SetLocalScale({0, 0, 0});  // a sign scaled to nothing
    eng::Image* off = MakeImage("off", nullptr, {400, 400});
    off->enabled = false;
    Tap(Centre());
    EXPECT_EQ(station->taps, 1);
    // A transparent raycast target still blocks.
    eng::Image* glass = MakeImage("glass", nullptr, {400, 400});
    glass->color = eng::Color::Clear();
    Tap(Centre());
    EXPECT_EQ(station->taps, 1);
    EXPECT_EQ(ui.RaycastWidget(Centre()), glass);
}

TEST_F(TouchRoutingTest, TapsReachOnlyTheNearestColliderAndItsEnabledComponents) {
    TapCounter* front = MakeStation("front", {0, 0, 0});
    auto* second = front->gameObject().AddComponent<TapCounter>();
    auto* disabled = front->gameObject().AddComponent<TapCounter>();
    disabled->enabled = false;
    TapCounter* behind = MakeStation("behind", {0, 0, 5});
    Tap(Centre());
    EXPECT_EQ(front->taps, 1);
    EXPECT_EQ(second->taps, 1);
    EXPECT_EQ(disabled->taps, 0);
    EXPECT_EQ(behind->taps, 0);
    Tap({10, 10});  // a corner of the screen: nothing there
    EXPECT_EQ(front->taps + behind->taps, 1);
    // Two fingers beginning together tap for each finger.
    input.InjectTouch(1, eng::Input::TouchEvent::Down, Centre());
    input.InjectTouch(2, eng::Input::TouchEvent::Down, Centre());
    Frame();
    EXPECT_EQ(front->taps, 3);
    // A destroyed station no longer answers and the one behind it does.
    Release(Centre(), 1);
    Release(Centre(), 2);
    world.Destroy(&front->gameObject());
    Tap(Centre());
    EXPECT_EQ(behind->taps, 1);
}

// Each row: where the finger goes down, where it moves (if anywhere), where it comes up, and
// whether that clicks the button in the centre of the screen.
TEST_F(TouchRoutingTest, AClickBeginsAndEndsOverTheSameButton) {
    int clicks = 0;
    eng::Button* button = MakeButton("button", nullptr, {200, 200}, {0, 0}, clicks);
    const glm::vec2 on = Centre();
    const glm::vec2 off{40, 900};
    struct Case {
        const char* name;
        std::vector<glm::vec2> path;  // down, moves..., up
        bool interactable;
        bool clicked;
    };
    const std::vector<Case> cases = {
        {"tap", {on, on}, true, true},
        {"wiggle inside", {on, on + glm::vec2(20, -20), on + glm::vec2(-30, 10)}, true, true},
        {"slide off", {on, off, off}, true, false},
        {"slide off and back", {on, off, on}, true, true},
        {"slide onto it", {off, on, on}, true, false},
        {"not interactable", {on, on}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->interactable = c.interactable;
        Press(c.path.front());
        for (size_t i = 1; i + 1 < c.path.size(); ++i) MoveTo(c.path[i]);
        EXPECT_EQ(clicks, 0);  // nothing happens before the finger lifts
        Release(c.path.back());
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        Frame();
    }
}

TEST_F(TouchRoutingTest, ButtonsTakePressesFromTheirChildrenAndTheTopmostWins) {
    int backClicks = 0, frontClicks = 0, overlayClicks = 0;
    eng::Button* back = MakeButton("back", nullptr, {300, 300}, {0, 0}, backClicks);
    auto* label =
        MakeRect("label", &back->transform(), {100, 40})->gameObject().AddComponent<eng::Text>();
    label->text = "Upgrade";
    Tap(Centre());  // the label is over the button and belongs to it
    EXPECT_EQ(backClicks, 1);

    // A later sibling draws over an earlier one and takes the touch.
    MakeButton("front", nullptr, {300, 300}, {0, 0}, frontClicks);
    Tap(Centre());
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 1);

    // A canvas with a lower sorting order is under them, one with a higher order over them.
    auto* overlay = world.CreateObject("overlay")->AddComponent<eng::Canvas>();
    overlay->sortingOrder = 5;
    MakeButton("popup", &overlay->transform(), {300, 300}, {0, 0}, overlayClicks);
    overlay->sortingOrder = -1;
    Tap(Centre());
    EXPECT_EQ(frontClicks, 2);
    overlay->sortingOrder = 5;
    Tap(Centre());
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(frontClicks, 2);
}

TEST_F(TouchRoutingTest, ButtonsDestroyedOrDisabledDuringAPressDoNotClick) {
    int clicks = 0;
    eng::Button* button = MakeButton("button", nullptr, {200, 200}, {0, 0}, clicks);
    Press(Centre());
    button->gameObject().SetActive(false);
    Release(Centre());
    EXPECT_EQ(clicks, 0);
    button->gameObject().SetActive(true);
    Press(Centre());
    eng::Ref<eng::Button> ref(button);
    world.Destroy(&button->gameObject());
    Release(Centre());
    EXPECT_FALSE(ref);
    EXPECT_EQ(clicks, 0);
    // A handler that destroys its own button, and one after it, both run once.
    int second = 0;
    eng::Button* selfDestroying = MakeButton("again", nullptr, {200, 200}, {0, 0}, clicks);
    selfDestroying->onClick.AddListener(
        [this, selfDestroying] { world.Destroy(&selfDestroying->gameObject()); });
    selfDestroying->onClick.AddListener([&second] { ++second; });
    Tap(Centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TouchRoutingTest, WorldCanvasWidgetsAreHitThroughTheCamera) {
    TapCounter* station = MakeStation("station", {0, 0, 10});
    auto* layer = world.CreateObject("world layer")->AddComponent<eng::Canvas>();
    layer->renderMode = eng::Canvas::RenderMode::WorldSpace;
    layer->transform().SetPosition({0, 0, 5});
    layer->transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // 100 units = 1 world unit
    // Made first, so drawn first, but nearer the camera (world z 4 against 5); off for now.
    eng::Image* near = MakeImage("near", &layer->transform(), {100, 100});
    near->transform().SetLocalPosition({0, 0, -100});
    near->gameObject().SetActive(false);
    int clicks = 0;
    eng::Button* sign = MakeButton("sign", &layer->transform(), {100, 100}, {0, 0}, clicks);
    Press(Centre());
    EXPECT_TRUE(ui.IsPointerOverWidget(1));
    Release(Centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(station->taps, 0);
    // Its edges: the sign covers x in [-0.5, 0.5] at depth 15 from the camera.
    const glm::vec2 inside = glm::vec2(camera->WorldToScreenPoint({0.45f, 0, 5}));
    const glm::vec2 outside = glm::vec2(camera->WorldToScreenPoint({0.55f, 0, 5}));
    EXPECT_EQ(ui.RaycastWidget(inside), sign->targetGraphic());
    EXPECT_EQ(ui.RaycastWidget(outside), nullptr);
    // World widgets go by distance, not by drawing order.
    near->gameObject().SetActive(true);
    EXPECT_EQ(ui.RaycastWidget(Centre()), near);
    Tap(Centre());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
