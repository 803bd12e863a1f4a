#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace eng {

class World;

// Touches and keys for the current frame. The window code (and tests, and the headless driver)
// inject raw events at any time; once per frame, in the input phase, the events queued since the
// last frame become this frame's touches and key presses. Each finger changes phase at most once
// per frame: a press and a release that arrive in the same frame give Began on this frame and
// Ended on the next, so no tap is lost.
//
// On the desktop the left mouse button is touch 0 (finger id kMouseFinger) and the mouse wheel
// pans like a vertical drag of that finger: a wheel turn gives a touch that is Moved (never
// Began, so it presses nothing) with deltaPosition.y = notches * wheelPixelsPerNotch, and that
// touch Ends on the first frame without wheel movement. The wheel is ignored while the button
// is held.
//
// Injected positions are already in screen coordinates: pixels, origin at the bottom-left, y
// up (the window code flips y with its height). Mouse events that the platform synthesises from
// real touches should be dropped by the window code, or each finger would count twice.
class Input {
public:
    static constexpr int kMouseFinger = 0;

    enum class TouchEvent { Down, Move, Up };
    enum class MouseButton { Left, Right, Middle };

    // This frame's touches, in the order their fingers went down.
    int touchCount() const { return int(touches_.size()); }
    // Throws std::out_of_range when index is not below touchCount().
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // The touch of this finger in this frame, or nullptr.
    const Touch* FindTouch(int fingerId) const;

    // True only in the frame the key went down / came up; GetKey while it is held.
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool GetKey(Key key) const;

    // Last known pointer position of the mouse (also when no button is held).
    glm::vec2 mousePosition() const { return mousePosition_; }

    // Raw events.
    void InjectTouch(int fingerId, TouchEvent event, glm::vec2 position);
    void InjectMouseButton(MouseButton button, bool down, glm::vec2 position);
    void InjectMouseMove(glm::vec2 position);
    // Positive notches: wheel turned away from the user (reads as a finger moving up).
    void InjectWheel(float notches);
    void InjectKey(Key key, bool down);

    // Pixels of vertical drag per wheel notch.
    float wheelPixelsPerNotch = 40.0f;

    // Turns the queued events into this frame's state.
    void Step();
    // The frame step of the installed service (in the input phase).
    void Step(World&) { Step(); }

private:
    enum class Kind { TouchDown, TouchMove, TouchUp, Wheel, KeyDown, KeyUp };
    struct RawEvent {
        Kind kind;
        int channel;  // finger id, or the key
        glm::vec2 position;
        float amount;
    };
    enum class Outcome { Applied, AppliedAndHold, DeferAndHold };
    struct TouchState {
        Touch touch;
        glm::vec2 previous{0.0f};  // position at the end of the last frame
        bool fromWheel = false;
        bool wheelMoved = false;
    };

    Outcome Apply(const RawEvent& e);
    Outcome ApplyTouch(const RawEvent& e);
    Outcome ApplyWheel(const RawEvent& e);
    Outcome ApplyKey(const RawEvent& e);
    TouchState* FindState(int fingerId);
    void Publish();

    std::vector<RawEvent> queue_;
    std::vector<TouchState> states_;
    std::vector<Touch> touches_;
    static constexpr int kKeyCount = int(Key::Count);
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> up_{};
    glm::vec2 mousePosition_{0.0f};
    bool mouseHeld_ = false;
};

}  // namespace eng
