/*
 * Feeds raw touch, mouse, wheel and key events into Input and checks what a game would read after
 * each frame. Injected events wait in Input until its frame step runs, so a test injects, calls
 * Frame and then looks. The left mouse button and the wheel are turned into touches of one finger
 * id, kMouseFinger. When several events come in one frame, a press and its release are spread over
 * successive frames so that neither is missed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace {

using eng::Input;
using eng::Key;
using eng::Touch;
using eng::TouchPhase;
using Ev = eng::Input::TouchEvent;

class InputTest : public ::testing::Test {
protected:
    eng::World world;
    // Declared after the world because it is installed into it while the fixture is being built.
    Input& input = world.Install<Input>(eng::World::Phase::Input);

    void Frame() { world.RunFrames(1); }
    // EXPECT is used since a fatal assertion needs a function that returns void. If no touch is
    // present, the check fails and GetTouch(0) is out of range.
    Touch Only() {
        EXPECT_EQ(input.touchCount(), 1);
        return input.GetTouch(0);
    }
};

// One finger through its life, a frame at a time: each row injects events, runs a frame and
// checks the single touch (or that there is none).
TEST_F(InputTest, TouchPhasesOverFrames) {
    // When present is false, the phase, position and delta of the row are not looked at.
    struct Step {
        std::vector<std::pair<Ev, glm::vec2>> events;
        bool present;
        TouchPhase phase;
        glm::vec2 position;
        glm::vec2 delta;
    };
    // Several moves in one frame add up to one delta: from (100, 200) by way of (110, 190) to
    // (130, 230) gives (30, 30). The release counts as movement too: (130, 230) to (150, 240)
    // gives (20, 10).
    const std::vector<Step> steps = {
        {{{Ev::Down, {100, 200}}}, true, TouchPhase::Began, {100, 200}, {0, 0}},
        {{}, true, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {{{Ev::Move, {110, 190}}, {Ev::Move, {130, 230}}},
         true,
         TouchPhase::Moved,
         {130, 230},
         {30, 30}},
        {{}, true, TouchPhase::Stationary, {130, 230}, {0, 0}},
        {{{Ev::Move, {130, 230}}},
         true,
         TouchPhase::Stationary,
         {130, 230},
         {0, 0}},  // no real movement
        {{{Ev::Move, {140, 230}}, {Ev::Up, {150, 240}}},
         true,
         TouchPhase::Ended,
         {150, 240},
         {20, 10}},
        {{}, false, TouchPhase::Ended, {}, {}},
        {{{Ev::Move, {1, 1}}, {Ev::Up, {1, 1}}},
         false,
         TouchPhase::Ended,
         {},
         {}},  // no finger down: ignored
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        for (const auto& [ev, pos] : steps[i].events) input.InjectTouch(7, ev, pos);
        Frame();
        if (!steps[i].present) {
            EXPECT_EQ(input.touchCount(), 0);
            continue;
        }
        const Touch t = Only();
        EXPECT_EQ(t.fingerId, 7);
        EXPECT_EQ(t.phase, steps[i].phase);
        // Exact comparison is fine because these are small whole numbers, which floats hold
        // exactly.
        EXPECT_EQ(t.position, steps[i].position);
        EXPECT_EQ(t.deltaPosition, steps[i].delta);
    }
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillBeginsThenEnds) {
    // Four events arrive before a single frame. The press takes the first frame, the move and
    // release the second, and the new press the third.
    input.InjectTouch(0, Ev::Down, {10, 10});
    input.InjectTouch(0, Ev::Move, {15, 10});
    input.InjectTouch(0, Ev::Up, {20, 10});
    input.InjectTouch(0, Ev::Down, {300, 300});  // a second tap of the same finger, same frame
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    EXPECT_EQ(Only().position, glm::vec2(10, 10));  // the press point, where a tap must land
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    EXPECT_EQ(Only().position, glm::vec2(20, 10));
    // Measured from the press at 10 to the release at 20; the move to 15 on the way is absorbed.
    EXPECT_EQ(Only().deltaPosition, glm::vec2(10, 0));
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    EXPECT_EQ(Only().position, glm::vec2(300, 300));
}

TEST_F(InputTest, FingersAreIndependentAndKeepTheirOrder) {
    input.InjectTouch(3, Ev::Down, {1, 1});
    Frame();
    input.InjectTouch(5, Ev::Down, {2, 2});
    input.InjectTouch(3, Ev::Move, {4, 1});
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    // Touches are listed in the order the fingers went down, even though finger 5 was injected
    // ahead of finger 3's move.
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).fingerId, 5);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    input.InjectTouch(3, Ev::Up, {4, 1});
    Frame();
    // A lifted finger is still listed for the one frame in which it ends, and is gone in the next.
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(5)->phase, TouchPhase::Stationary);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    // Finger 5 slides from index 1 to index 0. An index is therefore valid for one frame, and a
    // finger must be followed by its id.
    EXPECT_EQ(input.GetTouch(0).fingerId, 5);
    EXPECT_EQ(input.FindTouch(3), nullptr);
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
    EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, LeftMouseButtonIsTouchZero) {
    input.InjectMouseMove({50, 60});  // hovering is not a touch
    // The right button moves the pointer position but makes no touch.
    input.InjectMouseButton(Input::MouseButton::Right, true, {50, 60});
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.mousePosition(), glm::vec2(50, 60));
    input.InjectMouseButton(Input::MouseButton::Left, true, {50, 60});
    Frame();
    EXPECT_EQ(Only().fingerId, Input::kMouseFinger);
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    input.InjectMouseMove({50, 90});
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    EXPECT_EQ(Only().deltaPosition, glm::vec2(0, 30));
    input.InjectMouseButton(Input::MouseButton::Left, false, {50, 90});
    input.InjectMouseMove({400, 400});  // after the release: hover again
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    // The hover to (400, 400) arrives in the same frame as the release, yet the ended touch must
    // keep its own release point.
    EXPECT_EQ(Only().position, glm::vec2(50, 90));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, WheelPansLikeAVerticalDragWithoutPressing) {
    input.InjectMouseMove({200, 300});
    input.InjectWheel(1.0f);
    input.InjectWheel(0.5f);
    Frame();
    Touch t = Only();
    EXPECT_EQ(t.fingerId, Input::kMouseFinger);
    EXPECT_EQ(t.phase, TouchPhase::Moved);  // never Began: a wheel turn taps nothing
    // The position stays at the pointer while the delta carries the wheel, so during a pan the
    // delta is not the difference between two positions.
    EXPECT_EQ(t.position, glm::vec2(200, 300));
    EXPECT_FLOAT_EQ(t.deltaPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(t.deltaPosition.y, 1.5f * input.wheelPixelsPerNotch);
    input.InjectWheel(-1.0f);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Only().deltaPosition.y, -input.wheelPixelsPerNotch);
    // The first frame without a wheel turn ends the pan, and the one after it has no touch.
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    EXPECT_EQ(Only().deltaPosition, glm::vec2(0, 0));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, WheelGivesWayToTheButton) {
    // While the button is held the wheel is ignored.
    input.InjectMouseButton(Input::MouseButton::Left, true, {10, 10});
    Frame();
    // The turn is dropped, not saved up: after the release below, no pan appears.
    input.InjectWheel(2.0f);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);
    input.InjectMouseButton(Input::MouseButton::Left, false, {10, 10});
    Frame();
    Frame();
    ASSERT_EQ(input.touchCount(), 0);
    // A press during a wheel pan ends the pan first, then begins on the next frame.
    input.InjectWheel(1.0f);
    Frame();
    // The wheel and the button share a finger id, so the pan has to end before the press may
    // begin. The turn in this same frame does not prolong it.
    input.InjectWheel(1.0f);
    input.InjectMouseButton(Input::MouseButton::Left, true, {20, 20});
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    EXPECT_EQ(Only().position, glm::vec2(20, 20));
}

TEST_F(InputTest, KeyDownHoldsForExactlyOneFrame) {
    input.InjectKey(Key::L, true);
    // The second down must not count as a new press or keep GetKeyDown true for longer.
    input.InjectKey(Key::L, true);  // key repeat while held
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::L));
    EXPECT_TRUE(input.GetKey(Key::L));
    EXPECT_FALSE(input.GetKeyDown(Key::M));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::L));
    EXPECT_TRUE(input.GetKey(Key::L));
    input.InjectKey(Key::L, false);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::L));
    EXPECT_FALSE(input.GetKey(Key::L));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::L));
    // A tap of a key within one frame: down this frame, up the next, down again the one after.
    input.InjectKey(Key::F3, true);
    // A key changes state at most once in a frame, so these three events take three frames to play
    // out.
    input.InjectKey(Key::F3, false);
    input.InjectKey(Key::F3, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::F3));
    EXPECT_FALSE(input.GetKeyUp(Key::F3));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::F3));
    EXPECT_TRUE(input.GetKeyUp(Key::F3));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::F3));
    // Count is one past the real keys, so asking for it must give false and not read beyond the
    // key states.
    EXPECT_FALSE(input.GetKeyDown(Key::Count));  // not a key
}

TEST_F(InputTest, EventsWaitForTheFrameAndTheWorldGivesItsInput) {
    input.InjectTouch(1, Ev::Down, {5, 5});
    input.InjectKey(Key::Escape, true);
    EXPECT_EQ(input.touchCount(), 0);  // nothing changes between frames
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    Frame();
    EXPECT_EQ(&world.Get<Input>(), &input);
    EXPECT_EQ(world.Get<Input>().touchCount(), 1);
    // Installing twice gives the same input.
    EXPECT_EQ(&world.Install<Input>(eng::World::Phase::Input), &input);
    Frame();
    EXPECT_EQ(input.touchCount(), 1);  // and does not step it twice
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputWithoutInstall, HeadlessWorldHasNoInput) {
    eng::World world;
    world.RunFrames(2);
    // Find answers null for a system that is absent, while Get throws; code that can run without
    // input should use Find.
    EXPECT_EQ(world.Find<Input>(), nullptr);
    EXPECT_THROW(world.Get<Input>(), std::logic_error);
}

}  // namespace
