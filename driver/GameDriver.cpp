/*
 * Plays the game from outside as a finger would: it looks up areas, boxes, stations and named
 * controls, works out the screen point where a touch on them lands, checks that nothing else would
 * take that touch, then injects it and runs frames through the host. Things in the scene go
 * through CanTap, controls on a canvas through WidgetPoint and ReachesWidget. The taps, presses
 * and drags return "" when done, or a sentence that says why not. Points count y up from the
 * bottom of the screen, but TapPixel and Drag take y down, as in a picture, and flip it
 * themselves.
 */
#include "driver/GameDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driver/FrameHost.h"
#include "engine/camera/BoxCollider.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Physics.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/KindNames.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/SignUI.h"

namespace {

// The finger the driver taps with (the mouse is finger 0 on the desktop).
constexpr int kFinger = 1;

// Rounds to whole pixels, for messages alone: (119.6, 40.2) reads "(120, 40)".
std::string Where(const glm::vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

// The climb goes on after a match, so the outermost canvas wins over nested ones. WidgetPoint
// reads its render mode to tell whether corners are pixels or world positions.
const eng::Canvas* RootCanvasOf(const eng::GameObject& o) {
    const eng::Canvas* root = nullptr;
    for (const eng::Transform* t = &o.transform; t; t = t->parent()) {
        if (const auto* c = t->gameObject().GetComponent<eng::Canvas>()) root = c;
    }
    return root;
}

const eng::Camera* MainCamera(const eng::World& world) {
    const auto* cameras = world.Find<eng::CameraSystem>();
    return cameras ? cameras->mainCamera() : nullptr;
}

// The scrolled list that holds an object, or nullptr.
const eng::ScrollRect* ListOf(const eng::GameObject& o) {
    // Starts at the parent, so a list does not count as held by itself. A disabled list is passed
    // over and the search goes on above it.
    for (const eng::Transform* t = o.transform.parent(); t; t = t->parent()) {
        const auto* list = t->gameObject().GetComponent<eng::ScrollRect>();
        if (list && list->isActiveAndEnabled()) return list;
    }
    return nullptr;
}

// A screen rectangle's lowest and highest y (screen canvas: world y is pixels).
glm::vec2 SpanY(const eng::RectTransform& rect) {
    // In the result x is the low end and y the high end; min and max keep that order even if the
    // rectangle is flipped.
    const auto c = rect.GetWorldCorners();
    return {std::min(c[0].y, c[1].y), std::max(c[0].y, c[1].y)};
}

// An object counts as within itself, so a touch may land on the target or on any part below it.
bool Within(const eng::GameObject& o, const eng::GameObject& ancestor) {
    return &o == &ancestor || o.transform.IsChildOf(ancestor.transform);
}

// Whether a widget is part of a sign that follows the target (an area's price, a station's
// upgrade sign): a tap on it does what a tap on the target does.
bool SignOf(const eng::GameObject& widget, const eng::GameObject& target) {
    // The sign may sit on the widget or on any ancestor, so a hit on a sign's label counts too. It
    // must follow exactly this target, not a child of it.
    for (const eng::Transform* t = &widget.transform; t; t = t->parent()) {
        const SignUI* sign = t->gameObject().GetComponent<SignUI>();
        if (sign && sign->target.get() == &target) return true;
    }
    return false;
}

}  // namespace

GameDriver::GameDriver(eng::World& world, FrameHost& host) : world_(world), host_(host) {}

// The host is asked before each frame, so a request to stop cuts a long wait short. A count of
// zero or less runs nothing.
void GameDriver::Frames(long long count) {
    for (long long i = 0; i < count && !host_.stopped(); ++i) host_.Frame();
}

void GameDriver::Advance(double seconds) {
    const int64_t step = world_.clock().fixedStep();
    // Adding half a step before the division rounds to the nearest whole frame. With a step of 100
    // ticks, 250 ticks give 3 frames and 249 give 2; less than half a step runs none.
    const int64_t ticks = eng::Clock::SecondsToTicks(seconds);
    Frames((ticks + step / 2) / step);
}

// --- targets --------------------------------------------------------------------------------

UnlockFirst* GameDriver::FindArea(int index) const {
    // Null means no level, a bad index or an empty slot. TapArea tests the first two itself, so
    // that it can tell them apart from the third.
    const LevelData* level = LevelData::Find(world_);
    if (!level || index < 0 || size_t(index) >= level->m_unlockFisrt.size()) return nullptr;
    return level->m_unlockFisrt[size_t(index)].get();
}

UnlockBox* GameDriver::FindBox(int sceneNumber) const {
    const LevelData* level = LevelData::Find(world_);
    if (!level) return nullptr;
    for (const auto& ref : level->m_allLocks) {
        // Opened boxes are passed over, hidden ones are not: TapBox needs to find a hidden box to
        // say that it is not revealed yet.
        if (ref && ref->m_unLockSortID == sceneNumber && !ref->opened()) return ref.get();
    }
    return nullptr;
}

UnlockBox* GameDriver::FindWorkerBox(int grant) const {
    for (UnlockBox* box : WorkerBoxes()) {
        if (box->m_addindex == grant) return box;
    }
    return nullptr;
}

std::vector<UnlockBox*> GameDriver::WorkerBoxes() const {
    std::vector<UnlockBox*> boxes;
    const LevelData* level = LevelData::Find(world_);
    if (!level) return boxes;
    // The level lists only the boxes granted in this visit; a box restored at start-up stands
    // in the scene alone, so the scene is searched. The scene's own boxes and the box of the
    // level's first worker are not granted boxes.
    for (UnlockBox* box : world_.FindObjectsOfType<UnlockBox>()) {
        if (!box->m_isDoctor || box->opened() || box == level->m_firstwoker.get() ||
            level->IsSceneBox(box))
            continue;
        boxes.push_back(box);
    }
    // Lowest grant first, so callers open the boxes in the order of their numbers; boxes with
    // equal numbers keep the order of the search.
    std::stable_sort(boxes.begin(), boxes.end(), [](const UnlockBox* a, const UnlockBox* b) {
        return a->m_addindex < b->m_addindex;
    });
    return boxes;
}

ItemID* GameDriver::FindStation(WokerType kind, int index) const {
    const LevelData* level = LevelData::Find(world_);
    const int k = int(kind);
    // The kind indexes an array below, so its range is tested first.
    if (!level || k < 0 || k >= kStationKindCount || index < 0) return nullptr;
    int seen = 0;
    for (const auto& ref : level->m_machineObjs[size_t(k)]) {
        // Empty slots are not counted: with the slots (empty, A, B), index 0 is A and index 1 is
        // B. An index is therefore a place among the stations present, not a slot number.
        if (!ref) continue;
        if (seen++ == index) return ref.get();
    }
    return nullptr;
}

eng::GameObject* GameDriver::FindControl(const std::string& name) const {
    return world_.Find(name);
}

// --- where a touch lands --------------------------------------------------------------------

glm::vec2 GameDriver::ScreenSize() const {
    // Without a Screen object the default size stands in, so the sums on points still have a size
    // to work with.
    const eng::Screen* screen = world_.Find<eng::Screen>();
    return screen
               ? glm::vec2(float(screen->width()), float(screen->height()))
               : glm::vec2(float(eng::Screen::kDefaultWidth), float(eng::Screen::kDefaultHeight));
}

bool GameDriver::OnScreen(const glm::vec3& p) const {
    // The z test rejects what lies behind the camera, whose projected x and y mean nothing. The
    // far edges are outside: on a screen 1080 wide, x = 1079.5 passes and 1080 does not.
    const glm::vec2 size = ScreenSize();
    return p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < size.x && p.y < size.y;
}

// Tells whether a touch would reach a scene object, without touching. The point is filled in as
// soon as the target is projected, so it is also set when a later test fails; before that it is
// left as it was.
std::string GameDriver::CanTap(const eng::GameObject& target, glm::vec2& point) const {
    if (!target.activeInHierarchy()) return "it is not shown";
    const eng::Camera* camera = MainCamera(world_);
    if (!camera) return "there is no camera";
    glm::vec3 world = target.transform.position();
    // The ray has to meet the collider, and an object's origin may lie outside it, so the aim is
    // the collider's centre. That centre is in local space, hence the transform.
    if (const auto* collider = target.GetComponent<eng::BoxCollider>()) {
        world = target.transform.TransformPoint(collider->center);
    }
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    point = {p.x, p.y};
    if (!OnScreen(p)) return "it is off screen, at " + Where(point);
    const eng::UISystem* ui = world_.Find<eng::UISystem>();
    if (ui) {
        // Widgets are asked before the scene: any graphic found at the point rules the tap out,
        // and no ray is cast.
        if (const eng::Graphic* g = ui->RaycastWidget(point)) {
            return "it is hidden behind \"" + g->gameObject().name + "\" at " + Where(point);
        }
    }
    eng::RaycastHit hit;
    eng::World& w = world_;
    if (!eng::Physics::Raycast(w, camera->ScreenPointToRay(point), hit) || !hit.gameObject) {
        return "nothing to tap at " + Where(point);
    }
    // The first thing hit need not be the target itself: a part of it or a sign that follows it
    // will do.
    if (!Within(*hit.gameObject, target) && !SignOf(*hit.gameObject, target)) {
        return "it is covered by \"" + hit.gameObject->name + "\" at " + Where(point);
    }
    return "";
}

// Finds where a touch on a control would go and whether that spot is in view. Whether the touch
// arrives is a separate question, which ReachesWidget answers, so callers ask both in this order.
std::string GameDriver::WidgetPoint(const eng::GameObject& widget, glm::vec2& point) const {
    if (!widget.activeInHierarchy()) return "it is not shown";
    const auto* rect = widget.GetComponent<eng::RectTransform>();
    const eng::Canvas* canvas = RootCanvasOf(widget);
    if (!rect || !canvas) return "it is not a control on a canvas";
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the middle wherever the pivot is: (100, 40)
    // and (300, 100) give (200, 70).
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    glm::vec3 p = centre;
    if (canvas->renderMode == eng::Canvas::RenderMode::WorldSpace) {
        const eng::Camera* camera = MainCamera(world_);
        if (!camera) return "there is no camera";
        p = camera->WorldToScreenPoint(centre);
    } else {
        // A screen canvas has pixels for corners and needs no camera; z = 1 just lets the point
        // pass OnScreen's test for being in front.
        p.z = 1.0f;
    }
    point = {p.x, p.y};
    if (const eng::ScrollRect* list = ListOf(widget)) {
        const auto* area = list->gameObject().GetComponent<eng::RectTransform>();
        // A list without a rectangle gets a span that starts and ends at the point itself, so the
        // test below passes.
        const glm::vec2 span = area ? SpanY(*area) : glm::vec2(point.y);
        // Tested before OnScreen, so that a row scrolled far away is reported as scrolled out,
        // which dragging the list can mend, and not as off screen.
        if (point.y < span.x || point.y > span.y) {
            return "it is scrolled out of view in \"" + list->gameObject().name + "\" (at " +
                   Where(point) + "); drag the list first";
        }
    }
    if (!OnScreen(p)) return "it is off screen, at " + Where(point);
    return "";
}

std::string GameDriver::ReachesWidget(const eng::GameObject& widget, const glm::vec2& point) const {
    const eng::UISystem* ui = world_.Find<eng::UISystem>();
    const eng::Graphic* g = ui ? ui->RaycastWidget(point) : nullptr;
    if (!g) return "nothing takes a touch at " + Where(point);
    // A label or icon inside the control counts as the control; a graphic on its parent does not.
    if (!Within(g->gameObject(), widget)) {
        return "it is hidden behind \"" + g->gameObject().name + "\" at " + Where(point);
    }
    return "";
}

// The same lookups and tests as Press, without the touch, so it changes nothing in the game.
std::string GameDriver::CanPress(const std::string& name) const {
    const eng::GameObject* control = FindControl(name);
    if (!control) return "no control named \"" + name + "\" is shown";
    glm::vec2 point{0.0f};
    if (auto e = WidgetPoint(*control, point); !e.empty()) return e;
    return ReachesWidget(*control, point);
}

// --- touches --------------------------------------------------------------------------------

void GameDriver::Touch(const glm::vec2& point) {
    eng::Input* input = world_.Find<eng::Input>();
    if (!input) return;
    // Down and Up go into separate frames, so the game sees a finger held and then lifted. One
    // more frame runs before the caller looks at the result; a tap takes three frames in all.
    input->InjectTouch(kFinger, eng::Input::TouchEvent::Down, point);
    host_.Frame();
    input->InjectTouch(kFinger, eng::Input::TouchEvent::Up, point);
    host_.Frame();
    host_.Frame();
}

std::string GameDriver::TapObject(const eng::GameObject& target, const std::string& what) {
    glm::vec2 point{0.0f};
    if (auto e = CanTap(target, point); !e.empty()) return what + ": " + e;
    Touch(point);
    return "";
}

std::string GameDriver::TapArea(int index) {
    const LevelData* level = LevelData::Find(world_);
    const std::string what = "area " + std::to_string(index);
    if (!level) return what + ": no level is running";
    if (index < 0 || size_t(index) >= level->m_unlockFisrt.size()) {
        // For five areas, index 5 gives "the level has 5 areas (0 to 4)". The count becomes an int
        // before 1 is taken off, as an unsigned zero would wrap round.
        return what + ": the level has " + std::to_string(level->m_unlockFisrt.size()) +
               " areas (0 to " + std::to_string(int(level->m_unlockFisrt.size()) - 1) + ")";
    }
    // The level and the range are tested above, so null here can only be an empty slot, which is
    // taken as a bought area.
    const UnlockFirst* area = FindArea(index);
    if (!area) return what + ": it is bought already";
    return TapObject(area->gameObject(), what);
}

std::string GameDriver::TapBox(int sceneNumber) {
    const std::string what = "box " + std::to_string(sceneNumber);
    const UnlockBox* box = FindBox(sceneNumber);
    if (!box) return what + ": there is no such box, or it is opened already";
    if (!box->gameObject().activeInHierarchy()) return what + ": it is not revealed yet";
    return TapObject(box->gameObject(), what);
}

std::string GameDriver::TapWorkerBox(int grant) {
    const std::string what = "worker box " + std::to_string(grant);
    const UnlockBox* box = FindWorkerBox(grant);
    if (!box) return what + ": no such worker box is waiting to be opened";
    return TapObject(box->gameObject(), what);
}

std::string GameDriver::TapStation(WokerType kind, int index) {
    const std::string what = "station " + WokerTypeName(kind) + " " + std::to_string(index);
    const ItemID* station = FindStation(kind, index);
    if (!station) return what + ": there is no such station";
    return TapObject(station->gameObject(), what);
}

std::string GameDriver::TapSign(WokerType kind, int index) {
    const std::string what = "sign " + WokerTypeName(kind) + " " + std::to_string(index);
    const ItemID* station = FindStation(kind, index);
    if (!station) return what + ": there is no such station";
    const eng::GameObject* sign = station->m_upgradeUI.get();
    if (!sign) return what + ": the station has no upgrade sign";
    glm::vec2 point{0.0f};
    // The sign is a widget, so it takes the path of a control and not CanTap's ray: the touch must
    // land on the sign itself, not on the station below.
    if (auto e = WidgetPoint(*sign, point); !e.empty()) return what + ": " + e;
    if (auto e = ReachesWidget(*sign, point); !e.empty()) return what + ": " + e;
    Touch(point);
    return "";
}

std::string GameDriver::TapPixel(const glm::vec2& pixel) {
    const glm::vec2 size = ScreenSize();
    // Flips y: on a screen 720 high, pixel y 700 becomes 20. The message below still quotes the
    // caller's own pixel.
    const glm::vec2 point(pixel.x, size.y - pixel.y);
    if (!OnScreen({point, 1.0f})) {
        return "tap " + Where(pixel) + ": outside the screen of " + std::to_string(int(size.x)) +
               " x " + std::to_string(int(size.y));
    }
    // What lies at the point is not looked at, unlike in the taps on named targets.
    Touch(point);
    return "";
}

std::string GameDriver::Press(const std::string& name) {
    const eng::GameObject* control = FindControl(name);
    if (!control) return "press " + name + ": no control of that name is shown";
    glm::vec2 point{0.0f};
    // Both tests come before the touch, so a covered or scrolled-out control gets no touch at all
    // rather than one that lands on something else.
    if (auto e = WidgetPoint(*control, point); !e.empty()) return "press " + name + ": " + e;
    if (auto e = ReachesWidget(*control, point); !e.empty()) return "press " + name + ": " + e;
    Touch(point);
    return "";
}

std::string GameDriver::Hold(const std::string& name, double seconds) {
    const eng::GameObject* control = FindControl(name);
    if (!control) return "hold " + name + ": no control of that name is shown";
    glm::vec2 point{0.0f};
    if (auto e = WidgetPoint(*control, point); !e.empty()) return "hold " + name + ": " + e;
    if (auto e = ReachesWidget(*control, point); !e.empty()) return "hold " + name + ": " + e;
    eng::Input* input = world_.Find<eng::Input>();
    if (!input) return "hold: the game takes no input";
    const int64_t step = world_.clock().fixedStep();
    // Rounded as in Advance, but at least one frame, so that a hold of zero seconds still puts the
    // finger down for a frame. At a step of 1/60 s, half a second is 30 frames.
    const long long frames =
        std::max<long long>(1, (eng::Clock::SecondsToTicks(seconds) + step / 2) / step);
    input->InjectTouch(kFinger, eng::Input::TouchEvent::Down, point);
    Frames(frames);
    // Sent even when Frames ended early because the host stopped, so the finger is not left down.
    input->InjectTouch(kFinger, eng::Input::TouchEvent::Up, point);
    host_.Frame();
    host_.Frame();
    return "";
}

std::string GameDriver::TapNothing() {
    const eng::Camera* camera = MainCamera(world_);
    const eng::UISystem* ui = world_.Find<eng::UISystem>();
    if (!camera || !ui) return "tap: there is no camera";
    const glm::vec2 size = ScreenSize();
    // From the bottom of the screen up, where the floor is nearest and emptiest.
    for (float y = size.y * 0.05f; y < size.y * 0.95f; y += 24.0f) {
        for (float x = size.x * 0.1f; x < size.x * 0.9f; x += 24.0f) {
            const glm::vec2 p(x, y);
            const eng::TouchTarget target = ui->TargetAt(p);
            // A free spot has neither a widget over it nor an object in the scene that would take
            // the tap.
            if (target.overWidget() || target.tapped) continue;
            Touch(p);
            return "";
        }
    }
    return "tap: every spot of the screen takes a touch";
}

std::string GameDriver::PressKey(eng::Key key) {
    eng::Input* input = world_.Find<eng::Input>();
    if (!input) return "key: the game takes no input";
    // Press and release need a frame each; both in one frame could pass unseen.
    input->InjectKey(key, true);
    host_.Frame();
    input->InjectKey(key, false);
    host_.Frame();
    return "";
}

std::string GameDriver::Drag(const glm::vec2& from, const glm::vec2& to, double seconds) {
    eng::Input* input = world_.Find<eng::Input>();
    if (!input) return "drag: the game takes no input";
    const float h = ScreenSize().y;
    const glm::vec2 a(from.x, h - from.y);
    const glm::vec2 b(to.x, h - to.y);
    const int64_t step = world_.clock().fixedStep();
    // At least one move, so even a drag of zero seconds gets to its end.
    const long long frames =
        std::max<long long>(1, (eng::Clock::SecondsToTicks(seconds) + step / 2) / step);
    input->InjectTouch(kFinger, eng::Input::TouchEvent::Down, a);
    host_.Frame();
    for (long long i = 1; i <= frames; ++i) {
        // Worked out from i each time, so no rounding error adds up. With 4 frames t is 0.25, 0.5,
        // 0.75 and 1: the last move is already at the end, and lifting the finger adds no motion.
        const float t = float(double(i) / double(frames));
        input->InjectTouch(kFinger, eng::Input::TouchEvent::Move, a + (b - a) * t);
        host_.Frame();
    }
    input->InjectTouch(kFinger, eng::Input::TouchEvent::Up, b);
    host_.Frame();
    host_.Frame();
    return "";
}

float GameDriver::DragColumn(float fromY, float toY) const {
    // A finger over a control moves no view, at the start or anywhere on the way (the stations'
    // signs stand in the view), and a finger put down on a station opens its panel: drag where
    // no control takes the touch along the whole line and nothing tappable lies at its start.
    const glm::vec2 size = ScreenSize();
    const eng::UISystem* ui = world_.Find<eng::UISystem>();
    const eng::Camera* camera = MainCamera(world_);
    // The strict test, used for the start alone: a widget or a tappable object rules the spot out.
    // Without a UI system, a ray into the scene decides.
    const auto tappable = [&](const glm::vec2& p) {
        if (ui) {
            const eng::TouchTarget target = ui->TargetAt(p);
            return target.overWidget() || target.tapped != nullptr;
        }
        eng::RaycastHit hit;
        return camera && eng::Physics::Raycast(world_, camera->ScreenPointToRay(p), hit);
    };
    // The line is given as a drag's (y down); touches and rays count y up.
    const float from = size.y - fromY, to = size.y - toY;
    // Twelve gaps make 13 points, both ends included: a line of 120 pixels is looked at every 10.
    constexpr int kSamples = 12;
    // The middle is tried first and the edges late, as shares of the width; the first clear column
    // wins.
    for (const float x : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f, 0.4f, 0.6f, 0.08f, 0.92f}) {
        bool clear = !tappable({size.x * x, from});
        for (int i = 0; i <= kSamples && clear && ui; ++i) {
            const float y = from + (to - from) * float(i) / float(kSamples);
            clear = !ui->RaycastWidget({size.x * x, y});
        }
        if (clear) return size.x * x;
    }
    // No column is clear: the middle is used all the same, and BringIntoView finds out by
    // measuring whether the drag helped.
    return size.x * 0.5f;
}

std::string GameDriver::BringIntoView(const eng::GameObject& target) {
    if (!MainCamera(world_)) return "there is no camera";
    const float h = ScreenSize().y;
    // Where a tap on the target lands, measured from the bottom of the screen; twice the
    // screen's height when it lies behind the camera. Each drag moves the finger by the target's
    // distance from the middle (at most half the screen, through the middle, where the view is
    // seldom covered), so a target under the heads-up bar is brought down as one off screen is.
    const auto height = [&] {
        glm::vec3 world = target.transform.position();
        if (const auto* collider = target.GetComponent<eng::BoxCollider>()) {
            world = target.transform.TransformPoint(collider->center);
        }
        const glm::vec3 p = MainCamera(world_)->WorldToScreenPoint(world);
        // Behind the camera the projected y is useless, so the target is treated as far above the
        // screen, which gives the longest drag.
        return p.z > 0.0f ? p.y : 2.0f * h;
    };
    glm::vec2 point{0.0f};
    // A drag from below the middle upwards brings what lies above the middle down; a drag that
    // sends the target farther from the middle flips the way.
    float direction = 1.0f;
    for (int attempt = 0; attempt < 48; ++attempt) {
        // Tested before dragging, so a target within reach leaves the view alone. A target on
        // screen but covered is dragged as well, towards the middle.
        if (CanTap(target, point).empty()) return "";
        const float off = height() - h * 0.5f;
        // Half of the finger's way, which is kept between 5% and 60% of the height. With h = 1000
        // and the target at 900, off is 400 and reach 200; the sign is -1, so the finger goes from
        // 300 to 700 in y down, 400 pixels towards the bottom.
        const float reach = std::clamp(std::abs(off), h * 0.05f, h * 0.6f) * 0.5f;
        const float sign = (off >= 0.0f ? -1.0f : 1.0f) * direction;
        const float fromY = h * 0.5f + reach * sign, toY = h * 0.5f - reach * sign;
        const float x = DragColumn(fromY, toY);
        Drag({x, fromY}, {x, toY}, 0.25);
        // The flip lasts for the following attempts, so the way the view answers a drag is learned
        // once and not guessed anew each time.
        if (std::abs(height() - h * 0.5f) > std::abs(off)) direction = -direction;
    }
    // The last drag may have done it, so the target is tested once more before giving up.
    const std::string why = CanTap(target, point);
    return why.empty() ? "" : why + ", however the view is dragged";
}

std::string GameDriver::ScrollIntoView(const std::string& name) {
    const eng::GameObject* control = FindControl(name);
    if (!control) return "no control named \"" + name + "\" is shown";
    const eng::ScrollRect* list = ListOf(*control);
    const auto* area = list ? list->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    const auto* rect = control->GetComponent<eng::RectTransform>();
    // A control outside any list has nothing to scroll, which is no failure; pressing it will tell
    // whether it can be reached.
    if (!area || !rect) return "";
    const float h = ScreenSize().y;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Read anew on each attempt, as the drag before has moved the control.
        const glm::vec2 span = SpanY(*area), own = SpanY(*rect);
        const float centre = (own.x + own.y) * 0.5f;
        // Keep the whole control inside the list when it fits, its centre otherwise.
        const float margin = std::min((own.y - own.x) * 0.5f + 4.0f, (span.y - span.x) * 0.5f);
        float need = 0.0f;  // how far the control must move up (screen pixels, y up)
        if (centre < span.x + margin) need = span.x + margin - centre;
        if (centre > span.y - margin) need = span.y - margin - centre;
        if (need == 0.0f) return "";
        // A finger moves the content as far as it moves beyond the slop; one drag stays inside
        // the list.
        const float units = glm::length(glm::vec3(list->transform().localToWorldMatrix()[1]));
        const float slop = list->dragSlop * units + 2.0f;
        const float reach = (span.y - span.x) * 0.8f;
        // The slop is added in the direction of travel, since the list swallows that much: 54
        // becomes 76. What exceeds 80% of the list's height is left to the next attempt.
        const float move = std::clamp(need + (need > 0 ? slop : -slop), -reach, reach);
        const float x = (area->GetWorldCorners()[0].x + area->GetWorldCorners()[2].x) * 0.5f;
        const float mid = (span.x + span.y) * 0.5f;
        const float before = list->offset();
        // The way is centred on the list's middle and flipped to Drag's y down. With the middle at
        // 300 and a move of 76, the finger goes from 262 to 338, counted up.
        Drag({x, h - (mid - move * 0.5f)}, {x, h - (mid + move * 0.5f)}, 0.25);
        // An unchanged offset means that the same drag again would do nothing either, so the
        // remaining attempts are skipped.
        if (list->offset() == before) {
            return "the list \"" + list->gameObject().name + "\" does not scroll any further";
        }
    }
    return "it stays out of view however the list is dragged";
}

// --- what the player sees -------------------------------------------------------------------

std::vector<std::string> GameDriver::VisibleTexts() const {
    std::vector<std::string> texts;
    const eng::Camera* camera = MainCamera(world_);
    for (const eng::Text* text : world_.FindObjectsOfType<eng::Text>()) {
        // Text that is switched off, empty or almost transparent cannot be read by a player.
        if (!text->enabled || text->text.empty() || text->color.a <= 0.01f) continue;
        const eng::Canvas* canvas = RootCanvasOf(text->gameObject());
        if (!canvas) continue;
        // Text in the world counts if its origin is on screen, and is left out when there is no
        // camera. Text on a screen canvas is listed without a look at its position.
        if (canvas->renderMode == eng::Canvas::RenderMode::WorldSpace) {
            if (!camera) continue;
            if (!OnScreen(camera->WorldToScreenPoint(text->transform().position()))) continue;
        }
        texts.push_back(text->text);
    }
    return texts;
}
