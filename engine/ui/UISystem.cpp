/*
 * Lays out the canvases, finds what lies under a screen point, turns touches into clicks, drags
 * and taps, and builds the list the renderer draws. Components register themselves and are held by
 * Refs, with raw pointers beside them for the frequent change test. Step and ComputeLayout both
 * begin with ApplyLayout, and the hit test applies pending changes too, so positions are current
 * when they are read. Hit testing and drawing share one widget walk, which makes the widget drawn
 * last the first to be touched on a screen canvas.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/BoxCollider.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Physics.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Guarded.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPadding.h"

namespace eng {

namespace {

// True when a rectangle plane with this local-to-world matrix has collapsed (scaled to zero
// along x or y); its children have collapsed with it.
bool Collapsed(const glm::mat4& m) {
    // The length of the cross product is the area spanned by the x and y axes, so it also vanishes
    // when the two are parallel. The scale along z plays no part.
    return glm::length(glm::cross(glm::vec3(m[0]), glm::vec3(m[1]))) < 1e-12f;
}

// The widgets of a canvas in drawing order: a parent before its children, siblings in order,
// a node's components in the order they were added. Inactive and collapsed subtrees are left out.
// world is the node's local-to-world matrix, handed down from its parent's; with matrices, each
// graphic's is kept beside it.
void CollectWidgets(const Transform& node, const glm::mat4& world, std::vector<Graphic*>& graphics,
                    std::vector<glm::mat4>* matrices, std::vector<Button*>* buttons) {
    const GameObject& o = node.gameObject();
    if (!o.alive() || !o.activeSelf() || Collapsed(world)) return;
    for (const auto& c : o.components()) {
        // A disabled component is passed over alone and the children are still visited, whereas an
        // inactive object ends the walk for its whole subtree.
        if (!c->alive() || !c->enabled) continue;
        if (auto* g = ComponentType::Cast<Graphic>(c.get(), c->typeTag())) {
            graphics.push_back(g);
            // Keeps matrices the same length as graphics; ComputeLayout reads both with one index.
            if (matrices) matrices->push_back(world);
        }
        if (buttons) {
            if (auto* b = ComponentType::Cast<Button>(c.get(), c->typeTag())) buttons->push_back(b);
        }
    }
    for (const Transform* child : node.children())
        CollectWidgets(*child, world * child->localMatrix(), graphics, matrices, buttons);
}

void CollectWidgets(const Transform& root, std::vector<Graphic*>& graphics,
                    std::vector<glm::mat4>* matrices, std::vector<Button*>* buttons) {
    // Starts from the root's full world matrix, so objects above the canvas count as well. Whether
    // those are active is not looked at here; callers pass canvases that RootCanvases has already
    // filtered.
    CollectWidgets(root, root.localToWorldMatrix(), graphics, matrices, buttons);
}

// The canvas with no canvas above it that holds an object (or is on it), or nullptr.
const Canvas* RootCanvasOf(const GameObject& o) {
    // Overwritten at each canvas on the way up, so the outermost one remains at the end.
    const Canvas* top = nullptr;
    for (const Transform* t = &o.transform; t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
    }
    return top;
}

// True when the ray passes inside every mask above the graphic (its own object's included).
bool Unmasked(const Graphic& g, const Ray& ray, bool screen) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        const RectMask* mask = t->gameObject().GetComponent<RectMask>();
        if (mask && mask->enabled && !mask->Admits(ray, screen)) return false;
    }
    return true;
}

// True when two bounds (min x, min y, max x, max y) overlap.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    // The comparisons are strict: bounds that merely share an edge have no area in common and do
    // not overlap.
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

glm::vec3 At(const glm::mat4& m, float x, float y, bool flat) {
    glm::vec3 p = glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f));
    if (flat) p.z = 0.0f;
    return p;
}

}  // namespace

void UISystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.emplace_back(canvas);
    widgetsChanged_ = true;
}

// Adds to both lists at the same place. Prune takes a difference in their lengths as a sign that
// the raw pointers must be rebuilt.
void UISystem::Register(RectTransform* rect) {
    rects_.emplace_back(rect);
    rectPtrs_.push_back(rect);
    widgetsChanged_ = true;
}

void UISystem::Register(LayoutGroup* group) {
    groups_.emplace_back(group);
    widgetsChanged_ = true;
}

// Leaves widgetsChanged_ alone, because a mask moves nothing. The list serves to skip the clipping
// work when there are no masks; the masks that apply to a widget are found by walking up its
// parents.
void UISystem::Register(RectMask* mask) {
    if (std::find(masks_.begin(), masks_.end(), mask) == masks_.end()) masks_.emplace_back(mask);
}

std::vector<Canvas*> UISystem::RootCanvases(bool screen) const {
    std::vector<Canvas*> out;
    const Canvas::RenderMode mode =
        screen ? Canvas::RenderMode::ScreenSpace : Canvas::RenderMode::WorldSpace;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (c && c->isActiveAndEnabled() && c->renderMode == mode && c->isRoot()) out.push_back(c);
    }
    if (screen) {
        // The sort must be stable to keep creation order among equals: canvases A, B, C with
        // orders 1, 0, 1 come out as B, A, C.
        std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
            return a->sortingOrder < b->sortingOrder;
        });
    }
    return out;
}

// Drops Refs whose target is gone and tells whether any were dropped, by comparing the summed
// sizes before and after. The raw pointers are refilled from the surviving Refs, so they are valid
// again once this returns. Masks are pruned in ComputeLayout instead.
bool UISystem::Prune() {
    const auto dead = [](const auto& ref) { return !ref; };
    const size_t before = canvases_.size() + rects_.size() + groups_.size();
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), dead), canvases_.end());
    rects_.erase(std::remove_if(rects_.begin(), rects_.end(), dead), rects_.end());
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(), dead), groups_.end());
    if (rectGone_ || rectPtrs_.size() != rects_.size()) {
        rectPtrs_.clear();
        for (const Ref<RectTransform>& ref : rects_) rectPtrs_.push_back(ref.get());
        rectGone_ = false;
    }
    return canvases_.size() + rects_.size() + groups_.size() != before;
}

// The flags have to be tested before the loops. The loops follow the raw pointers in rectPtrs_,
// and one of those may point to a destroyed widget as long as rectGone_ is set.
bool UISystem::LayoutChanged() const {
    // A widget destroyed since the last pass is a change too.
    if (widgetsChanged_ || rectGone_) return true;
    // Every rectangle is alive; while no parent or active flag has changed only their own
    // values need a look.
    if (world_.hierarchyVersion() == laidOutHierarchy_) {
        for (const RectTransform* rect : rectPtrs_) {
            if (rect->ShapeChangedSinceLayout()) return true;
        }
        return false;
    }
    // The hierarchy changed somewhere, perhaps outside the UI, so parents and active flags are
    // compared too. Only LayOut renews laidOutHierarchy_, so this fuller comparison is repeated
    // until the next real pass.
    for (const RectTransform* rect : rectPtrs_) {
        if (rect->ChangedSinceLayout()) return true;
    }
    return false;
}

// A child's world rotation is the canvas's times its local one, so the local turn that matches the
// camera is the inverse canvas rotation times the camera's. The canvas itself stays as it is and
// each child turns about its own pivot. This overwrites the children's rotation whenever layout is
// applied, even if no rectangle changed.
void UISystem::TurnToCamera(const std::vector<Canvas*>& worlds) const {
    const CameraSystem* cameras = world_.Find<CameraSystem>();
    const Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    if (!camera) return;
    const glm::quat turn = camera->transform().rotation();
    for (Canvas* canvas : worlds) {
        if (!canvas->faceCamera) continue;
        // Every direct child gets the same local turn: the camera's, seen from the canvas.
        const glm::vec3 euler =
            Transform::QuatToEuler(glm::inverse(canvas->transform().rotation()) * turn);
        for (Transform* child : canvas->transform().children()) child->SetLocalEulerAngles(euler);
    }
}

void UISystem::LayOut(const std::vector<Canvas*>& screens, const std::vector<Canvas*>& worlds) {
    ++layoutPasses_;
    // Pre-order, each node given its parent's rectangle: a node keeps its anchored position,
    // then its layout group places its children (which remember that placement), then the
    // children follow.
    auto visit = [](auto& self, Transform& node, const Rect& parentRect) -> void {
        GameObject& o = node.gameObject();
        if (!o.alive() || !o.activeSelf()) return;
        // Stays the default rectangle for a node without a RectTransform, so its children are
        // measured as RectTransform::parentRect would measure them.
        Rect own;
        if (RectTransform* rect = o.GetComponent<RectTransform>()) {
            rect->SyncWithParent(parentRect);
            own = rect->RectIn(parentRect);
        }
        // Must run after the node's own size is settled and before the children are visited. The
        // group reads that size, and a child it places renews its anchor reference, so the child's
        // sync finds no shift to add.
        if (LayoutGroup* group = o.GetComponent<LayoutGroup>(); group && group->enabled)
            group->Apply();
        for (Transform* child : node.children()) self(self, *child, own);
    };
    for (const std::vector<Canvas*>* roots : {&screens, &worlds}) {
        for (Canvas* canvas : *roots) {
            if (LayoutGroup* group = canvas->gameObject().GetComponent<LayoutGroup>();
                group && group->enabled) {
                group->Apply();
            }
            const RectTransform* rect = canvas->gameObject().GetComponent<RectTransform>();
            // The root's own rectangle is read but not synced; the walk starts at its children,
            // with this as their parent rectangle.
            const Rect own = rect ? rect->rect() : Rect{};
            for (Transform* child : canvas->transform().children()) visit(visit, *child, own);
        }
    }
    // Goes over the registered rectangles, not just the visited ones. An inactive widget, or one
    // outside a canvas, would otherwise keep reporting a change and force a full pass each time.
    for (const Ref<RectTransform>& ref : rects_) {
        if (RectTransform* rect = ref.get()) rect->NoteLaidOut();
    }
    laidOutHierarchy_ = world_.hierarchyVersion();
    widgetsChanged_ = false;
}

// The order matters. Pruning comes first so that the change test follows live pointers. Canvases
// are placed before that test, so a rectangle altered by the placement is noticed in the same
// call. A world without a Screen uses a default one.
void UISystem::ApplyLayout() {
    if (Prune()) widgetsChanged_ = true;
    const Screen* found = world_.Find<Screen>();
    const Screen screen = found ? *found : Screen();
    const std::vector<Canvas*> screens = RootCanvases(true), worlds = RootCanvases(false);
    for (Canvas* canvas : screens) canvas->PlaceOnScreen(screen);
    TurnToCamera(worlds);
    if (LayoutChanged()) {
        LayOut(screens, worlds);
        return;
    }
    // Nothing moved: only the layout groups look at their children (their order, say).
    for (const Ref<LayoutGroup>& ref : groups_) {
        LayoutGroup* group = ref.get();
        if (!group || !group->enabled || !group->gameObject().activeInHierarchy()) continue;
        // Limits the work to groups under an active root canvas, as the full pass does.
        const Canvas* canvas = RootCanvasOf(group->gameObject());
        if (canvas && canvas->isActiveAndEnabled()) group->Apply();
    }
}

// Lets const queries read up-to-date positions. The const_cast is needed because applying a layout
// writes to the system's own lists and to the widgets.
void UISystem::LayOutIfChanged() const {
    if (LayoutChanged()) const_cast<UISystem*>(this)->ApplyLayout();
}

Graphic* UISystem::RaycastWidget(const glm::vec2& screenPoint) const {
    LayOutIfChanged();
    std::vector<Graphic*> graphics;
    auto hits = [](Graphic* g, const Ray& ray, bool screen, float& distance) {
        // The conditions run in order: the local point is filled in only when the ray meets the
        // plane, so the rectangle test has to follow it. The walk over the masks comes last, for
        // widgets that were really hit. Colour is not consulted, so a transparent widget still
        // takes the touch.
        if (!g->raycastTarget) return false;
        const RectTransform* rect = g->rectTransform();
        glm::vec2 local;
        return rect && RectTransformUtility::RayToLocalPoint(*rect, ray, screen, local, distance) &&
               rect->rect().Contains(local) && Unmasked(*g, ray, screen);
    };
    // Screen canvases: the widget drawn last under the point, top canvas first.
    const Ray straight{{screenPoint, 0.0f}, {0.0f, 0.0f, 1.0f}};
    // Both loops run backwards through the drawing order, so the first hit is the topmost widget
    // and ends the search. World widgets are reached only if no screen widget was hit.
    std::vector<Canvas*> screens = RootCanvases(true);
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        graphics.clear();
        CollectWidgets((*it)->transform(), graphics, nullptr, nullptr);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            float distance = 0.0f;
            if (hits(*g, straight, true, distance)) return *g;
        }
    }
    const CameraSystem* cameras = world_.Find<CameraSystem>();
    const Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    if (!camera) return nullptr;
    // World widgets: the nearest along the camera's ray; at equal distance the one drawn later.
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    Graphic* best = nullptr;
    float bestDistance = 0.0f;
    for (Canvas* canvas : RootCanvases(false)) {
        graphics.clear();
        CollectWidgets(canvas->transform(), graphics, nullptr, nullptr);
        for (Graphic* g : graphics) {
            float distance = 0.0f;
            if (!hits(g, ray, false, distance)) continue;
            // The small tolerance treats widgets in one plane as equally far, and the later one
            // wins. Keeping the smaller distance stops the tolerance from adding up: after hits at
            // 5 and 5.000005 the limit is still measured from 5.
            if (!best || distance <= bestDistance + 1e-5f) {
                bestDistance = best ? std::min(bestDistance, distance) : distance;
                best = g;
            }
        }
    }
    return best;
}

void UISystem::SetSmallestTouchTarget(float side, const Canvas* canvas) {
    smallestTarget_ = side;
    smallestTargetCanvas_ = Ref<Canvas>(const_cast<Canvas*>(canvas));
}

// With a live canvas the side is in that canvas's units: 80 at a scale factor of 0.5 is 40 pixels.
// Without one, or once it has been destroyed, the number is taken as pixels. Zero or less turns
// the padding off.
float UISystem::smallestTouchTargetPixels() const {
    if (smallestTarget_ <= 0.0f) return 0.0f;
    const Canvas* canvas = smallestTargetCanvas_.get();
    if (!canvas) return smallestTarget_;
    const Screen* found = world_.Find<Screen>();
    return smallestTarget_ * canvas->scaleFactor(found ? *found : Screen());
}

// Tries three things in turn: a widget, a collider hit exactly, then the padded areas. A widget
// ends the search even when it has no button, so it shields what is behind it. Padding comes last,
// so a near miss cannot take a touch from something hit squarely.
TouchTarget UISystem::TargetAt(const glm::vec2& screenPoint) const {
    TouchTarget target;
    if (Graphic* widget = RaycastWidget(screenPoint)) {
        target.widget = widget;
        target.button = ButtonAbove(widget);
        return target;
    }
    const CameraSystem* cameras = world_.Find<CameraSystem>();
    const Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    if (!camera) return target;
    RaycastHit hit;
    if (Physics::Raycast(world_, camera->ScreenPointToRay(screenPoint), hit)) {
        target.tapped = hit.gameObject;
        return target;
    }
    return PaddedTargetAt(screenPoint, *camera);
}

TouchTarget UISystem::PaddedTargetAt(const glm::vec2& screenPoint, const Camera& camera) const {
    TouchTarget target;
    const float side = smallestTouchTargetPixels();
    if (side <= 0.0f) return target;
    // rects, buttons and objects grow together, one entry each per candidate, so the index from
    // Nearest fits all three. A candidate has either a button or an object, and the other entry is
    // null.
    std::vector<glm::vec4> rects;
    std::vector<Button*> buttons;
    std::vector<GameObject*> objects;
    std::vector<Graphic*> graphics;
    std::vector<Button*> found;
    for (Canvas* canvas : RootCanvases(false)) {
        graphics.clear();
        found.clear();
        CollectWidgets(canvas->transform(), graphics, nullptr, &found);
        for (Button* b : found) {
            const Graphic* g = b->targetGraphic();
            const RectTransform* rect = b->gameObject().GetComponent<RectTransform>();
            // The same interactable condition that Step applies to a press is applied here, so a
            // disabled button does not draw in a nearby finger.
            if (!b->interactable || !g || !g->raycastTarget || !rect) continue;
            const std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
            glm::vec4 bounds;
            if (!TouchPadding::ScreenBounds(camera, corners.data(), corners.size(), bounds))
                continue;
            rects.push_back(bounds);
            buttons.push_back(b);
            objects.push_back(nullptr);
        }
    }
    for (BoxCollider* collider : world_.FindObjectsOfType<BoxCollider>()) {
        std::array<glm::vec3, 8> corners;
        glm::vec4 bounds;
        // The order of the conditions matters: Corners fills the array that ScreenBounds then
        // reads.
        if (!collider->enabled || !TouchPadding::Corners(*collider, corners) ||
            !TouchPadding::ScreenBounds(camera, corners.data(), corners.size(), bounds)) {
            continue;
        }
        rects.push_back(bounds);
        buttons.push_back(nullptr);
        objects.push_back(&collider->gameObject());
    }
    const int nearest = TouchPadding::Nearest(rects, screenPoint, side);
    if (nearest < 0) return target;
    // One of these two is null. The widget is left null even for a button, since the finger was
    // beside it and not on it.
    target.button = buttons[size_t(nearest)];
    target.tapped = objects[size_t(nearest)];
    return target;
}

bool UISystem::IsPointerOverWidget(int fingerId) const {
    const Input* input = world_.Find<Input>();
    const Touch* touch = input ? input->FindTouch(fingerId) : nullptr;
    return touch && RaycastWidget(touch->position) != nullptr;
}

bool UISystem::TouchBeganOverWidget(int fingerId) const {
    for (const TouchStart& t : touchStarts_)
        if (t.fingerId == fingerId) return t.overWidget;
    // Reached for a touch that Step has not recorded yet; the answer then comes from where the
    // finger is now.
    return IsPointerOverWidget(fingerId);
}

// Records once per touch whether it began over a widget, so the answer holds while the finger
// moves or panels open and close. Records of vanished fingers are removed first. A finger id that
// is reported as Began again is judged anew, because ids can be reused.
void UISystem::NoteWhereTouchesBegan(const Input& input) {
    touchStarts_.erase(std::remove_if(touchStarts_.begin(), touchStarts_.end(),
                                      [&input](const TouchStart& t) {
                                          return input.FindTouch(t.fingerId) == nullptr;
                                      }),
                       touchStarts_.end());
    for (const Touch& touch : input.touches()) {
        auto known =
            std::find_if(touchStarts_.begin(), touchStarts_.end(),
                         [&touch](const TouchStart& t) { return t.fingerId == touch.fingerId; });
        if (known != touchStarts_.end() && touch.phase != TouchPhase::Began) continue;
        const bool over = TargetAt(touch.position).overWidget();
        if (known != touchStarts_.end())
            known->overWidget = over;
        else
            touchStarts_.push_back({touch.fingerId, over});
    }
}

// Finds the nearest active button at or above the graphic, so a label inside a button presses that
// button. A button that is not interactable is returned as well; callers test that themselves, and
// it hides any button further up.
Button* UISystem::ButtonAbove(Graphic* graphic) const {
    if (!graphic) return nullptr;
    for (Transform* t = &graphic->transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (const auto& c : o.components()) {
            auto* b = ComponentType::Cast<Button>(c.get(), c->typeTag());
            if (b && b->isActiveAndEnabled()) return b;
        }
        // Tested after the object's components, so a button on the root canvas itself still
        // counts.
        if (Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->isRoot()) break;
    }
    return nullptr;
}

// The nearest active ScrollRect wins, so with nested lists the inner one takes the drag. A null
// graphic is accepted, which matters for a button hit through its padding.
ScrollRect* UISystem::ScrollAbove(Graphic* graphic) const {
    if (!graphic) return nullptr;
    for (Transform* t = &graphic->transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (ScrollRect* s = o.GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
        if (Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->isRoot()) break;
    }
    return nullptr;
}

// Moves the scrolled content with its finger and returns true while the touch counts as a drag,
// which tells Step to drop the press. A touch without a drag record, or whose list is gone, gives
// false.
bool UISystem::FollowDrag(const Touch& touch) {
    auto drag = std::find_if(drags_.begin(), drags_.end(),
                             [&touch](const Drag& d) { return d.fingerId == touch.fingerId; });
    ScrollRect* scroll = drag != drags_.end() ? drag->scroll.get() : nullptr;
    if (!scroll) return false;
    // Screen pixels per unit of the viewport.
    const float units = glm::length(glm::vec3(scroll->transform().localToWorldMatrix()[1]));
    if (units <= 0.0f) return false;
    const glm::vec2 moved = (touch.position - drag->start) / units;
    const float slop = scroll->dragSlop;
    // Movement in any direction can start the drag, though only the vertical part scrolls. Once
    // set, moving stays set, so a finger that returns to its start does not become a press again.
    if (!drag->moving && glm::length(moved) > slop) drag->moving = true;
    if (!drag->moving) return false;
    // Taking off the slop avoids a jump: at scale 2, a finger 100 pixels up has moved 50 units,
    // and a slop of 24 leaves 26. Inside the slop the content sits at its starting offset.
    const float beyond = moved.y > slop ? moved.y - slop : moved.y < -slop ? moved.y + slop : 0.0f;
    scroll->SetOffset(drag->startOffset + beyond);
    return true;
}

void UISystem::DispatchTaps(GameObject& target) const {
    // Refs are collected before the first call, because an OnTap may destroy components or change
    // the object's list. Each is looked up again just before its own call.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target.components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled()) Guarded(HookOf("OnTap", target), [c] { c->OnTap(); });
    }
}

// Handles one frame of touches: layout first, then where touches began, then presses and drags,
// then the pressed tints, and the clicks last. Without an Input it ends after the layout.
void UISystem::Step() {
    ApplyLayout();
    const Input* input = world_.Find<Input>();
    if (!input) return;
    // Before any tap of this frame opens a panel under a finger.
    NoteWhereTouchesBegan(*input);
    // Button clicks are gathered here and run after the loop, so their handlers meet presses,
    // drags and tints that are already settled for this frame.
    std::vector<Ref<Button>> clicked;
    for (const Touch& touch : input->touches()) {
        auto press = std::find_if(presses_.begin(), presses_.end(), [&touch](const Press& p) {
            return p.fingerId == touch.fingerId;
        });
        if (touch.phase == TouchPhase::Began) {
            // A finger id that begins again starts afresh, so leftovers from its earlier touch are
            // removed. The erased iterator is not used again, since this branch ends in continue.
            if (press != presses_.end()) presses_.erase(press);
            drags_.erase(
                std::remove_if(drags_.begin(), drags_.end(),
                               [&touch](const Drag& d) { return d.fingerId == touch.fingerId; }),
                drags_.end());
            const TouchTarget target = TargetAt(touch.position);
            if (target.overWidget()) {
                Button* button = target.button;
                if (button && button->interactable)
                    presses_.push_back({touch.fingerId, Ref<Button>(button)});
                if (ScrollRect* scroll = ScrollAbove(target.widget)) {
                    // A touch can hold a press and a drag at once; movement beyond the slop
                    // decides between them. The offset is stored so that later movement is
                    // measured from the start and not added up frame by frame.
                    drags_.push_back({touch.fingerId, Ref<ScrollRect>(scroll), touch.position,
                                      scroll->offset(), false});
                }
            } else if (target.tapped) {
                DispatchTaps(*target.tapped);
            }
            continue;
        }
        // FollowDrag stands first because it must run even when there is no press. Resetting press
        // to the end keeps the release test below from using an erased iterator.
        if (FollowDrag(touch) && press != presses_.end()) {
            presses_.erase(press);
            press = presses_.end();
        }
        if (press != presses_.end() && touch.phase == TouchPhase::Ended) {
            Button* button = press->button.get();
            // The finger must lift over the button it went down on. Sliding away does not drop the
            // press, so sliding back before lifting still clicks.
            if (button && button->interactable && TargetAt(touch.position).button == button) {
                clicked.emplace_back(button);
            }
            presses_.erase(press);
        }
    }
    // Drags whose finger has lifted or whose list is gone end.
    drags_.erase(std::remove_if(drags_.begin(), drags_.end(),
                                [input](const Drag& d) {
                                    const Touch* t = input->FindTouch(d.fingerId);
                                    return !d.scroll || !t || t->phase == TouchPhase::Ended;
                                }),
                 drags_.end());
    // Presses whose finger or button is gone are dropped; the rest set the pressed tint.
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                  [input](const Press& p) {
                                      return !p.button || !input->FindTouch(p.fingerId);
                                  }),
                   presses_.end());
    // Counts are cleared for the buttons marked last time and then rebuilt from the current
    // presses, so a button the finger has left loses its tint. Two fingers on one button count as
    // 2.
    for (const Ref<Button>& b : pressedShown_) {
        if (Button* button = b.get()) button->pressedFingers_ = 0;
    }
    pressedShown_.clear();
    for (const Press& p : presses_) {
        Button* button = p.button.get();
        const Touch* touch = input->FindTouch(p.fingerId);
        // Neither pointer needs a test here: the removal above has dropped presses without a live
        // button or a known touch.
        if (TargetAt(touch->position).button != button) continue;
        ++button->pressedFingers_;
        pressedShown_.emplace_back(button);
    }
    for (const Ref<Button>& b : clicked) {
        // Looked up again because an earlier handler in this loop may have destroyed the button or
        // made it not interactable. The general hook runs before the button's own.
        Button* button = b.get();
        if (!button || !button->interactable) continue;
        if (onAnyClick) onAnyClick(*button);
        Guarded(HookOf("Click", button->gameObject()), [button] { button->onClick.Invoke(); });
    }
}

// Intersects the bounds of the enabled masks above the graphic by taking the larger minimum and
// the smaller maximum: 0 to 100 with 50 to 200 gives 50 to 100. Without a mask it returns false
// and leaves clip untouched.
bool UISystem::ClipOf(const Graphic& graphic, glm::vec4& clip) const {
    bool any = false;
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        const RectMask* mask = t->gameObject().GetComponent<RectMask>();
        if (!mask || !mask->enabled) continue;
        const glm::vec4 b = mask->WorldBounds();
        clip = any ? glm::vec4(std::max(clip.x, b.x), std::max(clip.y, b.y), std::min(clip.z, b.z),
                               std::min(clip.w, b.w))
                   : b;
        any = true;
    }
    return any;
}

// Returns a reference to the member list, which the next call clears and refills. Items are added
// in the order of the widget walk, which is the drawing order.
const UIDrawList& UISystem::ComputeLayout() {
    ApplyLayout();
    masks_.erase(
        std::remove_if(masks_.begin(), masks_.end(), [](const Ref<RectMask>& m) { return !m; }),
        masks_.end());
    drawList_.clear();
    const Screen* found = world_.Find<Screen>();
    const Screen screen = found ? *found : Screen();
    drawList_.screenWidth = screen.width();
    drawList_.screenHeight = screen.height();
    std::vector<Graphic*> graphics;
    std::vector<glm::mat4> matrices;
    std::vector<Button*> buttons;
    for (bool screenSpace : {false, true}) {
        std::vector<UIDrawItem>& out = screenSpace ? drawList_.screen : drawList_.world;
        for (Canvas* canvas : RootCanvases(screenSpace)) {
            graphics.clear();
            matrices.clear();
            buttons.clear();
            CollectWidgets(canvas->transform(), graphics, &matrices, &buttons);
            for (size_t i = 0; i < graphics.size(); ++i) {
                Graphic* g = graphics[i];
                const RectTransform* rect = g->rectTransform();
                if (!rect) continue;
                Color color = g->color;
                // Tints multiply, so a graphic targeted by several buttons takes the product of
                // their tints.
                for (const Button* b : buttons) {
                    if (b->targetGraphic() == g) color = Multiply(color, b->tint());
                }
                // Leaves a fully transparent graphic out of the drawing; the hit test does not
                // look at colour, so it can still take touches.
                if (color.a <= 0.0f) continue;
                const Rect r = rect->rect();
                const glm::mat4& m = matrices[i];
                UIDrawItem item;
                item.object = &g->gameObject();
                item.color = color;
                item.size = r.size();
                item.unitsPerLocal = glm::length(glm::vec3(m[0]));
                float x1 = r.x + r.width;
                float y1 = r.y + r.height;
                if (const auto* image = ComponentType::Cast<Image>(g, g->typeTag())) {
                    item.kind = UIDrawItem::Kind::Image;
                    item.icon = image->icon;
                    item.fillAmount = image->fillAmount();
                    if (item.fillAmount <= 0.0f) continue;
                    // Cuts the quad and the icon by the same share, so the icon is cropped and not
                    // squeezed. With x = -100, width 200 and fill 0.25 the right edge is -50 and
                    // uv.z is 0.25.
                    if (image->fillMethod == Image::FillMethod::Horizontal) {
                        x1 = r.x + r.width * item.fillAmount;
                        item.uv.z = item.fillAmount;
                    } else {
                        y1 = r.y + r.height * item.fillAmount;
                        item.uv.w = item.fillAmount;
                    }
                } else if (const auto* text = ComponentType::Cast<Text>(g, g->typeTag())) {
                    if (text->text.empty()) continue;
                    item.kind = UIDrawItem::Kind::Text;
                    item.text = text->text;
                    item.fontSize = text->fontSize;
                    item.alignment = text->alignment;
                } else {
                    // A Graphic that is neither an image nor a text adds nothing to the list, yet
                    // it can serve as an area that catches touches.
                    continue;
                }
                item.corners = {At(m, r.x, r.y, screenSpace), At(m, r.x, y1, screenSpace),
                                At(m, x1, y1, screenSpace), At(m, x1, r.y, screenSpace)};
                // World items carry no clip, so there a mask affects touches alone. Testing masks_
                // first saves the walk up the parents when no masks exist.
                if (screenSpace && !masks_.empty() && ClipOf(*g, item.clip)) {
                    item.clipped = true;
                    // The bounds of the corners after the fill cut are used, so a turned or partly
                    // filled widget is judged by what would be drawn.
                    glm::vec4 bounds{item.corners[0].x, item.corners[0].y, item.corners[0].x,
                                     item.corners[0].y};
                    for (const glm::vec3& c : item.corners) {
                        bounds = {std::min(bounds.x, c.x), std::min(bounds.y, c.y),
                                  std::max(bounds.z, c.x), std::max(bounds.w, c.y)};
                    }
                    if (!Overlap(bounds, item.clip)) continue;
                }
                out.push_back(std::move(item));
            }
        }
    }
    return drawList_;
}

}  // namespace eng
