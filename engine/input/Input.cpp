/*
 * Turns raw input, injected at any time, into a steady picture of touches and keys for each frame.
 * The Inject methods only append to a queue, apart from the mouse position and button, which are
 * tracked at once. Step ages the old state, replays the queue through Apply, and copies the
 * resulting touches to the list that the touch getters read. Events that cannot take effect yet go
 * back into the queue for the next Step.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace eng {

namespace {
// Key::Count is one past the last key; the check keeps indexes into the key arrays in range.
bool ValidKey(Key key) {
    return int(key) >= 0 && key < Key::Count;
}
}  // namespace

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " with " +
                                std::to_string(touchCount()) + " touches");
    }
    return touches_[size_t(index)];
}

// The pointer refers to the published list, which the next Step rebuilds, so it must not be kept
// across frames.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool Input::GetKeyDown(Key key) const {
    return ValidKey(key) && down_[size_t(key)];
}
bool Input::GetKeyUp(Key key) const {
    return ValidKey(key) && up_[size_t(key)];
}
bool Input::GetKey(Key key) const {
    return ValidKey(key) && held_[size_t(key)];
}

void Input::InjectTouch(int fingerId, TouchEvent event, glm::vec2 position) {
    const Kind kind = event == TouchEvent::Down ? Kind::TouchDown
                      : event == TouchEvent::Up ? Kind::TouchUp
                                                : Kind::TouchMove;
    queue_.push_back({kind, fingerId, position, 0.0f});
}

void Input::InjectMouseButton(MouseButton button, bool down, glm::vec2 position) {
    // Recorded for every button, since a later wheel turn takes its position from here.
    mousePosition_ = position;
    if (button != MouseButton::Left) return;
    if (down == mouseHeld_) {
        // A repeated edge (a lost release): keep the finger where the mouse is.
        queue_.push_back({Kind::TouchMove, kMouseFinger, position, 0.0f});
        return;
    }
    mouseHeld_ = down;
    queue_.push_back({down ? Kind::TouchDown : Kind::TouchUp, kMouseFinger, position, 0.0f});
}

void Input::InjectMouseMove(glm::vec2 position) {
    mousePosition_ = position;
    if (mouseHeld_) queue_.push_back({Kind::TouchMove, kMouseFinger, position, 0.0f});
}

void Input::InjectWheel(float notches) {
    // mouseHeld_ follows injection, not Step, so a wheel turn after a queued press is already
    // dropped here.
    if (mouseHeld_ || notches == 0.0f) return;
    queue_.push_back({Kind::Wheel, kMouseFinger, mousePosition_, notches});
}

void Input::InjectKey(Key key, bool down) {
    // ApplyKey indexes its arrays with this value unchecked, so bad keys must stop here.
    if (!ValidKey(key)) return;
    queue_.push_back({down ? Kind::KeyDown : Kind::KeyUp, int(key), glm::vec2(0.0f), 0.0f});
}

Input::TouchState* Input::FindState(int fingerId) {
    for (TouchState& s : states_) {
        if (s.touch.fingerId == fingerId) return &s;
    }
    return nullptr;
}

void Input::Step() {
    // Touches that ended last frame are gone; the others start the frame still and unmoved.
    states_.erase(
        std::remove_if(states_.begin(), states_.end(),
                       [](const TouchState& s) { return s.touch.phase == TouchPhase::Ended; }),
        states_.end());
    for (TouchState& s : states_) {
        // Deltas are measured from here, so several moves in one frame add up: from 10 to 14 to 20
        // reports 10, not 6.
        s.previous = s.touch.position;
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = glm::vec2(0.0f);
        s.wheelMoved = false;
    }
    down_.fill(false);
    up_.fill(false);

    // Each channel (finger or key) changes state at most once a frame: after a press or a
    // release, the rest of its events wait for the next frame, in order.
    std::vector<RawEvent> events;
    // Swapping empties queue_, so events put off during the loop can be pushed onto it without
    // disturbing the iteration, and they stay ahead of anything injected later.
    events.swap(queue_);
    std::vector<std::pair<bool, int>> held;  // (is key, channel)
    for (const RawEvent& e : events) {
        const bool isKey = e.kind == Kind::KeyDown || e.kind == Kind::KeyUp;
        const std::pair<bool, int> channel{isKey, e.channel};
        // Once a channel is held, even its moves wait; applied now, they would overwrite Began or
        // Ended with Moved. A key going down, up and down in one frame thus spreads over three
        // frames.
        if (std::find(held.begin(), held.end(), channel) != held.end()) {
            queue_.push_back(e);
            continue;
        }
        const Outcome outcome = Apply(e);
        if (outcome == Outcome::DeferAndHold) queue_.push_back(e);
        if (outcome != Outcome::Applied) held.push_back(channel);
    }

    // A wheel touch ends on the first frame without wheel movement.
    for (TouchState& s : states_) {
        if (s.fromWheel && !s.wheelMoved && s.touch.phase == TouchPhase::Stationary) {
            s.touch.phase = TouchPhase::Ended;
        }
    }
    Publish();
}

Input::Outcome Input::Apply(const RawEvent& e) {
    switch (e.kind) {
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
            return ApplyTouch(e);
        case Kind::Wheel:
            return ApplyWheel(e);
        case Kind::KeyDown:
        case Kind::KeyUp:
            return ApplyKey(e);
    }
    return Outcome::Applied;
}

Input::Outcome Input::ApplyTouch(const RawEvent& e) {
    TouchState* s = FindState(e.channel);
    if (s && s->fromWheel) {
        // A real touch of the wheel's finger: the wheel touch ends first.
        if (e.kind != Kind::TouchDown) return Outcome::Applied;
        // The wheel touch shows Ended this frame, and the deferred press finds no state next
        // frame, so it starts with Began.
        s->touch.phase = TouchPhase::Ended;
        return Outcome::DeferAndHold;
    }
    if (!s) {
        if (e.kind != Kind::TouchDown) return Outcome::Applied;  // nothing to move or lift
        TouchState fresh;
        fresh.touch.fingerId = e.channel;
        fresh.touch.phase = TouchPhase::Began;
        fresh.touch.position = e.position;
        fresh.previous = e.position;
        states_.push_back(fresh);
        return Outcome::AppliedAndHold;
    }
    // A held finger: a second press counts as a move.
    s->touch.position = e.position;
    s->touch.deltaPosition = e.position - s->previous;
    if (e.kind == Kind::TouchUp) {
        s->touch.phase = TouchPhase::Ended;
        return Outcome::AppliedAndHold;
    }
    // A move that returns to last frame's position counts as Stationary.
    s->touch.phase =
        s->touch.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    return Outcome::Applied;
}

Input::Outcome Input::ApplyWheel(const RawEvent& e) {
    TouchState* s = FindState(e.channel);
    if (s && !s->fromWheel) return Outcome::Applied;  // the finger is down: the drag counts
    if (!s) {
        TouchState fresh;
        fresh.touch.fingerId = e.channel;
        fresh.touch.position = e.position;
        fresh.previous = e.position;
        fresh.fromWheel = true;
        states_.push_back(fresh);
        s = &states_.back();
    }
    s->touch.position = e.position;
    // Turns in one frame add up: 2 notches and then 1 at 40 pixels give 120. The position itself
    // stays at the mouse.
    s->touch.deltaPosition.y += e.amount * wheelPixelsPerNotch;
    s->touch.phase = TouchPhase::Moved;
    s->wheelMoved = true;
    return Outcome::Applied;
}

Input::Outcome Input::ApplyKey(const RawEvent& e) {
    const size_t k = size_t(e.channel);
    const bool down = e.kind == Kind::KeyDown;
    // Returning Applied leaves the channel open, so a repeated press does not delay the release
    // that follows it.
    if (held_[k] == down) return Outcome::Applied;  // key repeat, or a release without a press
    held_[k] = down;
    (down ? down_ : up_)[k] = true;
    return Outcome::AppliedAndHold;
}

void Input::Publish() {
    touches_.clear();
    for (const TouchState& s : states_) touches_.push_back(s.touch);
}

}  // namespace eng
