#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "game/core/WokerType.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng
class FrameHost;
class ItemID;
class UnlockBox;
class UnlockFirst;

// Plays a running game the way a player does: every tap and press goes through the engine's
// input as a touch going down and up at a point of the screen, found through the main camera
// (the centre of a control, the middle of an object's collider). A target that is off screen,
// or that something else covers at that point, is not tapped, and the returned message says so.
// Every method returns "" on success or what went wrong.
class GameDriver {
public:
    GameDriver(eng::World& world, FrameHost& host);

    eng::World& world() const { return world_; }

    // Frames of the fixed step.
    void Frames(long long count);
    // As many frames as make up `seconds` of game time (rounded to whole frames).
    void Advance(double seconds);

    std::string TapArea(int index);
    std::string TapBox(int sceneNumber);
    std::string TapWorkerBox(int grant);
    std::string TapStation(WokerType kind, int index);
    std::string TapSign(WokerType kind, int index);
    // Screen pixels with the origin at the top-left corner, y down (as in a screenshot).
    std::string TapPixel(const glm::vec2& pixel);
    // Presses the control on the object of that name, at the centre of its rectangle.
    std::string Press(const std::string& name);
    // Puts a finger on the named control's centre, keeps it there for `seconds` and lifts it.
    std::string Hold(const std::string& name, double seconds);
    std::string PressKey(eng::Key key);
    // Taps a spot where nothing takes the touch (no control, nothing to tap in the scene): how a
    // player closes a panel that closes on a tap beside it.
    std::string TapNothing();
    // A finger goes down at `from`, moves in a straight line to `to` over `seconds` and lifts.
    std::string Drag(const glm::vec2& from, const glm::vec2& to, double seconds);

    // The targets by the script's numbering (nullptr when there is none).
    UnlockFirst* FindArea(int index) const;
    UnlockBox* FindBox(int sceneNumber) const;
    UnlockBox* FindWorkerBox(int grant) const;
    // The granted worker boxes standing closed, by grant number: those granted in this visit
    // and those the level's start-up restored from the save.
    std::vector<UnlockBox*> WorkerBoxes() const;
    ItemID* FindStation(WokerType kind, int index) const;
    // The named control when it is shown (active), else nullptr.
    eng::GameObject* FindControl(const std::string& name) const;

    // Whether a press of the named control would reach it now ("" when it would).
    std::string CanPress(const std::string& name) const;
    // Whether a tap on the object would reach it now ("" when it would). The object's own sign
    // in front of it (an area's price) does not cover it: a tap there acts on the object.
    std::string CanTap(const eng::GameObject& target, glm::vec2& screenPoint) const;

    // Drags the view (as a finger would) until a tap on the object would reach it (on screen,
    // not under a control); "" when it would, else why not. Scripts drag for themselves; the
    // auto-player uses this.
    std::string BringIntoView(const eng::GameObject& target);
    // Drags the list that holds the named control (a finger dragging inside the list) until the
    // control's centre is well inside the list's area; "" when it is (or the control is in no
    // list), else why not.
    std::string ScrollIntoView(const std::string& name);

    // The texts the player can see now, in creation order (one entry per text component).
    std::vector<std::string> VisibleTexts() const;

private:
    // A touch down, a frame, a touch up and two frames, at an engine screen point.
    void Touch(const glm::vec2& screenPoint);
    std::string TapObject(const eng::GameObject& target, const std::string& what);
    // The on-screen point of a widget's centre, or why there is none.
    std::string WidgetPoint(const eng::GameObject& widget, glm::vec2& point) const;
    std::string ReachesWidget(const eng::GameObject& widget, const glm::vec2& point) const;
    bool OnScreen(const glm::vec3& screenPoint) const;
    // The x of an upright line from fromY to toY (y down, as a drag's) on which no control takes
    // a touch and whose start taps nothing, for a drag that moves the view.
    float DragColumn(float fromY, float toY) const;
    // The screen's size in pixels.
    glm::vec2 ScreenSize() const;

    eng::World& world_;
    FrameHost& host_;
};
