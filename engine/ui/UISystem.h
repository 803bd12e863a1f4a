#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/UIDrawList.h"

namespace eng {

class Button;
class Camera;
class Canvas;
class GameObject;
class Graphic;
class Input;
class LayoutGroup;
class RectTransform;
class RectMask;
class ScrollRect;
struct Touch;
class World;

// What a touch at a screen point reaches.
struct TouchTarget {
    Graphic* widget = nullptr;     // the raycast-target widget right under it
    Button* button = nullptr;      // the button it would press (above that widget, or grown to it)
    GameObject* tapped = nullptr;  // the object with a collider whose OnTap it would call
    bool overWidget() const { return widget != nullptr || button != nullptr; }
};

// The world's widgets: layout, hit tests, button clicks and taps on colliders.
//
// A world service: canvases register themselves when they wake up (installing it without its
// step if need be). Frame step (installed in the input phase right after Input, so before any
// Start or Update): the layout
// pass; then, for every touch of the frame, the widget under it decides who gets it. A touch
// that begins over a raycast-target widget presses the nearest button above that widget (if
// any) and never reaches the scene behind; one that begins over no widget is cast from the main
// camera against the BoxColliders and calls OnTap on every enabled component of the nearest hit
// object. A pressed button is clicked when its touch ends over it. A touch that begins under a
// ScrollRect may become a drag of its content (see ScrollRect): a dragging finger presses
// nothing. With a smallest touch target set, a touch that lands on no widget and no collider
// still reaches a world button or a collider whose screen rectangle, grown to that size, holds
// it (the nearest such one; see TouchPadding): as a press of that button, or a tap. Widgets under a
// RectMask take touches only inside it, and on screen canvases are drawn only inside it.
//
// The layout pass runs only when something it depends on has changed: a widget's anchors,
// pivot, size, parent or active flag, the set of widgets, or the screen (canvases and layout
// groups are kept up to date on every step: screen canvases are placed, the children of a
// camera-facing world canvas turned, layout groups re-check their children). Hit tests lay out
// first if anything changed since the last pass, so a tap always meets up-to-date rectangles.
//
// The renderer calls ComputeLayout once per frame to get the draw list.
class UISystem {
public:
    explicit UISystem(World& world) : world_(world) {}

    // True when this finger has a touch this frame whose position is over an active
    // raycast-target widget of a root canvas.
    bool IsPointerOverWidget(int fingerId) const;
    bool IsPointerOverGameObject(int fingerId) const { return IsPointerOverWidget(fingerId); }
    // True when this finger's touch began over such a widget (or on a world button's grown
    // area), whatever lies under it now: a
    // panel that opens under a finger already down does not make its touch the panel's. A touch
    // the step has not seen begin (one that begins moving, as the wheel's does) is judged where
    // the step first saw it.
    bool TouchBeganOverWidget(int fingerId) const;
    // The topmost raycast-target graphic under a screen point: screen canvases from the highest
    // sortingOrder down, then world canvases by distance from the main camera.
    Graphic* RaycastWidget(const glm::vec2& screenPoint) const;
    // What a touch beginning at a screen point reaches: the widget under it; else the nearest
    // collider along the main camera's ray; else the nearest world button or collider whose
    // grown area holds it (only with a smallest touch target set).
    TouchTarget TargetAt(const glm::vec2& screenPoint) const;

    // The smallest touch target for things in the world: a square side in units of this screen
    // canvas (in pixels without one); 0, the default, grows nothing.
    void SetSmallestTouchTarget(float side, const Canvas* canvas = nullptr);
    // That side in pixels on the screen now.
    float smallestTouchTargetPixels() const;

    // Places screen canvases, keeps anchored positions after size changes, runs layout groups
    // (the anchored positions only when something changed since the last pass).
    void ApplyLayout();
    // ApplyLayout if anything changed since the last pass: what a hit test or a rectangle's
    // corners asked for between steps call, so that they meet the layout as it would be now.
    void LayOutIfChanged() const;
    // How many times the anchored positions were gone through (for tests and benchmarks).
    long long layoutPasses() const { return layoutPasses_; }
    // ApplyLayout, then the draw list; the reference stays valid until the next call.
    const UIDrawList& ComputeLayout();

    // The frame step.
    void Step();
    void Step(World&) { Step(); }

    // Called for every click of a button by a touch, before the button's own handlers (a press
    // sound, say).
    std::function<void(Button&)> onAnyClick;

    void Register(Canvas* canvas);
    void Register(RectTransform* rect);
    void Register(LayoutGroup* group);
    void Register(RectMask* mask);
    // A registered rectangle is being destroyed (its OnDestroy).
    void NoteGone(RectTransform*) { rectGone_ = true; }

private:
    struct Press {
        int fingerId;
        Ref<Button> button;
    };

    struct Drag {
        int fingerId;
        Ref<ScrollRect> scroll;
        glm::vec2 start;    // screen point where the finger went down
        float startOffset;  // the content's offset then
        bool moving;        // past the slop: a drag, not a press
    };

    // Where a finger's touch began: over a widget or over the scene.
    struct TouchStart {
        int fingerId;
        bool overWidget;
    };

    std::vector<Canvas*> RootCanvases(bool screen) const;
    // Drops what was destroyed; true if anything was.
    bool Prune();
    bool LayoutChanged() const;
    void LayOut(const std::vector<Canvas*>& screens, const std::vector<Canvas*>& worlds);
    void TurnToCamera(const std::vector<Canvas*>& worlds) const;

    Button* ButtonAbove(Graphic* graphic) const;
    ScrollRect* ScrollAbove(Graphic* graphic) const;
    // Moves the content of this finger's drag; true while the finger drags (past the slop).
    bool FollowDrag(const Touch& touch);
    // The screen bounds every mask above the graphic leaves it; false when none is above it.
    bool ClipOf(const Graphic& graphic, glm::vec4& clip) const;
    void DispatchTaps(GameObject& target) const;
    // The nearest world button or collider whose grown area holds the point.
    TouchTarget PaddedTargetAt(const glm::vec2& screenPoint, const Camera& camera) const;
    // Records, for every touch that begins (or is first seen), whether it began over a widget.
    void NoteWhereTouchesBegan(const Input& input);

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<RectTransform>> rects_;
    std::vector<Ref<LayoutGroup>> groups_;
    bool widgetsChanged_ = true;  // widgets were added since the last pass
    // The registered rectangles, alive while rectGone_ is false (set when one is destroyed,
    // cleared when the dead are dropped), for the poll of LayoutChanged.
    std::vector<const RectTransform*> rectPtrs_;
    bool rectGone_ = false;
    // The world's hierarchy version when the last pass noted the layout: while it is the same,
    // no object's parent or active flag has changed since.
    uint64_t laidOutHierarchy_ = 0;
    long long layoutPasses_ = 0;
    std::vector<Press> presses_;
    std::vector<Drag> drags_;
    std::vector<TouchStart> touchStarts_;
    std::vector<Ref<RectMask>> masks_;
    std::vector<Ref<Button>> pressedShown_;  // buttons whose pressed tint the last step set
    UIDrawList drawList_;
    float smallestTarget_ = 0.0f;
    Ref<Canvas> smallestTargetCanvas_;
};

}  // namespace eng
