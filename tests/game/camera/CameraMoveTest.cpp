// Dragging the camera's point along z: the step, its limits, which touches count.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FollowRig.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/camera/CameraMove.h"
#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

// A game manager, the panned point and a screen canvas on a 1080 x 1920 screen, whose pixels
// are the ones the pan counts in; every frame lasts 1/fps seconds.
struct PanRig {
    GameTestWorld g;
    eng::World& world = g.world;
    eng::Screen& screen = world.Install<eng::Screen>();
    eng::Input& input = world.Install<eng::Input>(eng::World::Phase::Input);
    eng::CameraSystem& cameras = world.Install<eng::CameraSystem>(eng::World::Phase::Navigation);
    eng::UISystem& ui = world.Install<eng::UISystem>(eng::World::Phase::Input);
    Gamemanager* gm = g.MakeManager();
    CameraMove* pan = world.CreateObject("CameraTarget")->AddComponent<CameraMove>();
    eng::Canvas* canvas = world.CreateObject("ScreenCanvas")->AddComponent<eng::Canvas>();

    explicit PanRig(int fps = 120, float z = 0.0f) {
        screen.SetSize(1080, 1920);
        world.clock().SetFixedStep(eng::Clock::StepForRate(fps));
        pan->transform().SetPosition({1.0f, 2.0f, z});
        world.RunFrames(1);
    }

    float z() const { return pan->transform().position().z; }

    // A button over the bottom half of the screen (screen y 0 to 960).
    eng::Button* AddBottomButton() {
        eng::GameObject* o = world.CreateObject("button", &canvas->transform());
        auto* rect = o->AddComponent<eng::RectTransform>();
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 0.5f};
        rect->sizeDelta = {0.0f, 0.0f};
        rect->SetAnchoredPosition({0.0f, 0.0f});
        o->AddComponent<eng::Image>();
        return o->AddComponent<eng::Button>();
    }

    void Down(glm::vec2 at, int finger = 1) {
        input.InjectTouch(finger, eng::Input::TouchEvent::Down, at);
        world.RunFrames(1);
    }
    void Move(glm::vec2 to, int finger = 1) {
        input.InjectTouch(finger, eng::Input::TouchEvent::Move, to);
        world.RunFrames(1);
    }
    void Up(glm::vec2 at, int finger = 1) {
        input.InjectTouch(finger, eng::Input::TouchEvent::Up, at);
        world.RunFrames(1);
    }
    // A finger goes down, moves dy pixels up the screen in one frame and lifts.
    void Swipe(float dy, float x = 540.0f, float y = 1400.0f) {
        Down({x, y});
        Move({x, y + dy});
        Up({x, y + dy});
    }
};

struct StepCase {
    std::string name;
    float startZ;
    float limitmin;
    float limitmax;
    float factor;     // the game manager's 安卓滑动速度适配率
    float movespeed;  // m_movespeed
    int fps;
    float dy;  // pixels up the screen in one frame (negative: down)
    float expectedZ;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class OnePanStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(OnePanStep, MovesZByTheSwipeTimesFactorFrameTimeAndSpeedUnlessItWouldLeaveTheLimits) {
    const StepCase& c = GetParam();
    PanRig rig(c.fps, c.startZ);
    rig.gm->安卓滑动速度适配率 = c.factor;
    rig.pan->m_movespeed = c.movespeed;
    rig.pan->InitLimit(c.limitmin, c.limitmax);
    rig.Swipe(c.dy);
    EXPECT_NEAR(rig.z(), c.expectedZ, 1e-5f);
    EXPECT_FLOAT_EQ(rig.pan->transform().position().x, 1.0f) << "only z changes";
    EXPECT_FLOAT_EQ(rig.pan->transform().position().y, 2.0f) << "only z changes";
    EXPECT_NEAR(rig.pan->m_xvalue, c.dy * c.factor, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnePanStep,
    ::testing::Values(
        // 30 px x 0.01 x 1/120 s x 20 = 0.05.
        StepCase{"ThirtyPixelsUpAt120FpsTakesFiveHundredthsOffZ", 0, -10, 10, 0.01f, 20, 120, 30,
                 -0.05f},
        StepCase{"ThirtyPixelsDownAddsFiveHundredths", 0, -10, 10, 0.01f, 20, 120, -30, 0.05f},
        StepCase{"TwiceTheFactorPansTwiceAsFar", 0, -10, 10, 0.02f, 20, 120, 30, -0.1f},
        StepCase{"TwiceTheMoveSpeedPansTwiceAsFar", 0, -10, 10, 0.01f, 40, 120, 30, -0.1f},
        StepCase{"TheSameSwipeAt60FpsPansTwiceAsFar", 0, -10, 10, 0.01f, 20, 60, 30, -0.1f},
        StepCase{"TheSameSwipeAt30FpsPansFourTimesAsFar", 0, -10, 10, 0.01f, 20, 30, 30, -0.2f},
        // 12 px down: 0.02, from 9.99 to 10.01, past the top limit: dropped, not clamped.
        StepCase{"AStepThatWouldCrossTheTopLimitIsDroppedWhole", 9.99f, -10, 10, 0.01f, 20, 120,
                 -12, 9.99f},
        StepCase{"ASmallerStepThatEndsBelowTheTopLimitApplies", 9.99f, -10, 10, 0.01f, 20, 120, -3,
                 9.995f},
        StepCase{"AStepThatWouldCrossTheBottomLimitIsDroppedWhole", -9.99f, -10, 10, 0.01f, 20, 120,
                 12, -9.99f},
        // Outside the limits: steps towards them apply, steps further out are dropped.
        StepCase{"AboveTheTopLimitAStepUpwardsIsDropped", 12, -10, 10, 0.01f, 20, 120, -30, 12},
        StepCase{"AboveTheTopLimitAStepDownwardsApplies", 12, -10, 10, 0.01f, 20, 120, 30, 11.95f},
        StepCase{"BelowTheBottomLimitAStepDownwardsIsDropped", -12, -10, 10, 0.01f, 20, 120, 30,
                 -12},
        StepCase{"ASidewaysSwipeDoesNotMove", 3, -10, 10, 0.01f, 20, 120, 0, 3}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(CameraPan, ATouchThatBeginsStaysStillOrEndsDoesNotMove) {
    PanRig rig;
    rig.Down({270, 700});  // began
    EXPECT_FLOAT_EQ(rig.z(), 0.0f);
    rig.world.RunFrames(3);  // stationary
    EXPECT_FLOAT_EQ(rig.z(), 0.0f);
    // Moved and lifted within one frame: the touch ends in this frame, so nothing moves.
    rig.input.InjectTouch(1, eng::Input::TouchEvent::Move, {270, 730});
    rig.input.InjectTouch(1, eng::Input::TouchEvent::Up, {270, 730});
    rig.world.RunFrames(2);
    EXPECT_FLOAT_EQ(rig.z(), 0.0f);
    // The same finger again, moving in a frame of its own: it pans.
    rig.Down({270, 700});
    rig.Move({270, 730});
    EXPECT_NEAR(rig.z(), -0.05f, 1e-5f);
}

TEST(CameraPan, TouchDownDoesNotJumpTheViewWhereverTheFingerLands) {
    PanRig rig;
    rig.Down({500, 20});
    rig.Down({10, 900}, 2);
    EXPECT_FLOAT_EQ(rig.z(), 0.0f);
}

TEST(CameraPan, OnlyTheFirstFingerCounts) {
    PanRig rig;
    rig.Down({270, 700}, 1);
    rig.Down({100, 700}, 2);
    rig.Move({100, 760}, 2);  // the second finger drags: nothing
    EXPECT_FLOAT_EQ(rig.z(), 0.0f);
    rig.Move({270, 730}, 1);  // the first finger drags while the second is down
    EXPECT_NEAR(rig.z(), -0.05f, 1e-5f);
}

TEST(CameraPan, WhetherADragPansIsDecidedWhereTheFingerWentDown) {
    PanRig rig;
    int clicks = 0;
    eng::Button* button = rig.AddBottomButton();
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Up and down within the button.
    rig.Down({540, 200});
    rig.Move({540, 260});
    rig.Move({540, 140});
    EXPECT_FLOAT_EQ(rig.z(), 0.0f);
    rig.Up({540, 140});
    EXPECT_EQ(clicks, 1) << "the drag stayed on the button, which still takes its press";
    // A drag that begins on the button and leaves it stays the button's.
    rig.Down({540, 800});
    rig.Move({540, 1040});
    rig.Move({540, 1200});
    EXPECT_FLOAT_EQ(rig.z(), 0.0f);
    rig.Up({540, 1200});
    // A drag that begins over the floor pans to its end, over the button too.
    rig.Down({540, 1120});
    rig.Move({540, 1090});  // 30 px down, still over the floor
    EXPECT_NEAR(rig.z(), 0.05f, 1e-5f);
    rig.Move({540, 800});  // now over the button: 290 px more
    rig.Move({540, 770});
    EXPECT_NEAR(rig.z(), 0.05f + 320.0f * 0.01f / 120.0f * 20.0f, 1e-5f);
    rig.Up({540, 770});
    EXPECT_EQ(clicks, 1) << "nor does it press the button it ends on";
}

TEST(CameraPan, ADragFromTheFloorKeepsPanningWhenAPanelOpensUnderIt) {
    PanRig rig;
    eng::Button* panel = rig.AddBottomButton();
    panel->gameObject().SetActive(false);
    rig.Down({540, 300});  // the tap on the floor would open a panel under the finger
    panel->gameObject().SetActive(true);
    rig.Move({540, 330});
    rig.Move({540, 360});
    EXPECT_NEAR(rig.z(), -0.1f, 1e-5f);
    rig.Up({540, 360});
    // The next touch there is the panel's.
    rig.Down({540, 300});
    rig.Move({540, 330});
    EXPECT_NEAR(rig.z(), -0.1f, 1e-5f);
}

struct ScreenCase {
    int width, height;
    float fittedPixels;  // pixels of the 1080 x 1920 screen in one of this one's
};

TEST(CameraPan, TheFingerIsCountedInPixelsOfTheFittedScreen) {
    const ScreenCase cases[] = {
        {1080, 1920, 1.0f},  {540, 960, 2.0f},
        {720, 1280, 1.5f},   {1080, 2400, 1.0f},     // taller: the width is kept
        {1440, 3200, 0.75f}, {1536, 2048, 0.9375f},  // wider: the height is kept
    };
    for (const ScreenCase& c : cases) {
        PanRig rig;
        rig.screen.SetSize(c.width, c.height);
        rig.Swipe(30.0f, 100.0f, 500.0f);
        EXPECT_NEAR(rig.z(), -0.05f * c.fittedPixels, 1e-5f) << c.width << "x" << c.height;
    }
}

TEST(CameraPan, WithTheButtonHiddenTheSameDragPans) {
    PanRig rig;
    eng::Button* button = rig.AddBottomButton();
    button->gameObject().SetActive(false);
    rig.Down({540, 200});
    rig.Move({540, 230});
    EXPECT_NEAR(rig.z(), -0.05f, 1e-5f);
}

TEST(CameraPan, TheMouseWheelPansLikeADragOfTheMouseFinger) {
    PanRig rig;
    rig.input.InjectMouseMove({270, 700});
    rig.input.InjectWheel(1.0f);  // one notch away from the user: 40 px up
    rig.world.RunFrames(1);
    EXPECT_NEAR(rig.z(), -40.0f * 0.01f / 120.0f * 20.0f, 1e-5f);
    // Over a button the wheel does nothing.
    rig.AddBottomButton();
    rig.world.RunFrames(2);
    const float before = rig.z();
    rig.input.InjectMouseMove({540, 200});
    rig.input.InjectWheel(-2.0f);
    rig.world.RunFrames(1);
    EXPECT_FLOAT_EQ(rig.z(), before);
}

TEST(CameraPan, ARigThatPlacesTheCameraKeepsItWhereThePanPutItAndTheLimitsAreTheCamerasZ) {
    PanRig rig;
    // The pan sits on the main camera; a rig follows and looks at a point 13 behind it.
    eng::GameObject* target = rig.world.CreateObject("CameraTarget");
    target->transform.SetPosition({0.0f, 0.0f, -2.0f});
    eng::FollowRig* follow = rig.world.CreateObject("Rig")->AddComponent<eng::FollowRig>();
    follow->follow = target;
    follow->lookAt = target;
    follow->followOffset = {0.0f, 16.0f, -13.0f};
    rig.pan->gameObject().AddComponent<eng::Camera>();
    rig.pan->InitLimit(-15.12f, -14.9f);
    rig.world.RunFrames(1);
    ASSERT_NEAR(rig.z(), -15.0f, 1e-5f) << "the rig placed the camera";
    rig.Swipe(30);  // z - 0.05
    rig.world.RunFrames(3);
    EXPECT_NEAR(rig.z(), -15.05f, 1e-5f) << "the rig does not pull it back";
    EXPECT_NEAR(target->transform.position().z, -2.05f, 1e-5f);
    rig.Swipe(30);  // -15.10: still inside
    rig.Swipe(30);  // -15.15: past -15.12, dropped
    rig.world.RunFrames(2);
    EXPECT_NEAR(rig.z(), -15.1f, 1e-5f);
    EXPECT_NEAR(target->transform.position().z, -2.1f, 1e-5f);
    EXPECT_NEAR(rig.pan->transform().position().y, 16.0f, 1e-5f) << "only z changes";
}

TEST(CameraPan, LevelStartCopiesTheLevelsLimits) {
    GameTestWorld g;
    Gamemanager* gm = g.MakeManager();
    gm->m_camera = g.world.CreateObject("CameraTarget")->AddComponent<CameraMove>();
    g.MakeWallet();
    LevelData* level = g.MakeLevel(0);
    level->m_limitmin = -4.0f;
    level->m_limitmax = 6.5f;
    g.world.RunFrames(1);
    EXPECT_FLOAT_EQ(gm->m_camera->m_limitmin, -4.0f);
    EXPECT_FLOAT_EQ(gm->m_camera->m_limitmax, 6.5f);
}

}  // namespace
