/*
 * Derives a widget's rectangle and anchor point from its parent's rectangle, and keeps the
 * Transform's local position in step when that parent rectangle changes. The position itself is
 * stored in the Transform; this class remembers the anchor reference and parent of the last sync,
 * and a copy of the values last laid out. Any placement made here must renew that reference, or
 * the next sync would shift the widget again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    return RectIn(parentRect());
}

// With a parent 200 wide, anchors 0 to 1, sizeDelta -20 and pivot 0.5 the width is 180 and x is
// -90.
Rect RectTransform::RectIn(const Rect& p) const {
    const glm::vec2 size = (anchorMax - anchorMin) * p.size() + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    return AnchorReferenceIn(parentRect());
}

// The pivot picks a point between the two anchors; when they are equal it drops out. For a parent
// from -100 to 100, anchors 0.25 and 0.75 with pivot 0 give -50.
glm::vec2 RectTransform::AnchorReferenceIn(const Rect& p) const {
    const glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return p.min() + p.size() * anchor;
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
    SetPivotPositionInParent(AnchorReference() + p);
}

void RectTransform::SetPivotPositionInParent(const glm::vec2& p) {
    const glm::vec3 local = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, local.z});
    RememberReference();
}

void RectTransform::RememberReference() {
    RememberReference(parentRect());
}

void RectTransform::RememberReference(const Rect& parentRect) {
    const Transform* parent = transform().parent();
    parentAtSync_ = parent ? parent->gameObject().id() : 0;
    reference_ = AnchorReferenceIn(parentRect);
    synced_ = true;
}

void RectTransform::SyncWithParent() {
    SyncWithParent(parentRect());
}

void RectTransform::SyncWithParent(const Rect& parentRect) {
    const Transform* parent = transform().parent();
    const uint64_t parentId = parent ? parent->gameObject().id() : 0;
    // Under the same parent, a resized parent rectangle moves the anchors and the widget with
    // them. A new parent keeps what SetParent kept (local values or the world placement).
    if (synced_ && parentId == parentAtSync_) {
        // If the parent grows from 200 to 300 about its centre, an anchor at 1 moves from 100 to
        // 150, so the widget moves by 50. Changed anchors or a changed pivot shift it in the same
        // way.
        const glm::vec2 shift = AnchorReferenceIn(parentRect) - reference_;
        if (shift != glm::vec2(0.0f)) {
            const glm::vec3 p = transform().localPosition();
            transform().SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
        }
    }
    // Also runs on the first sync and under a new parent, where nothing is moved, to set the
    // baseline for the next comparison.
    RememberReference(parentRect);
}

RectTransform::Layout RectTransform::CurrentLayout() const {
    return {
        anchorMin, anchorMax, pivot, sizeDelta, transform().parent(), gameObject().activeSelf()};
}

bool RectTransform::ChangedSinceLayout() const {
    return !(CurrentLayout() == laidOut_);
}

void RectTransform::NoteLaidOut() {
    laidOut_ = CurrentLayout();
}

void RectTransform::Awake() {
    world().Get<UISystem>().Register(this);
}

// The UI system keeps raw pointers to registered rectangles, so it has to hear of this. Find may
// give null, hence the test.
void RectTransform::OnDestroy() {
    if (UISystem* ui = world().Find<UISystem>()) ui->NoteGone(this);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    // A pending layout is applied first, so corners read right after a change already reflect it.
    if (const UISystem* ui = world().Find<UISystem>()) ui->LayOutIfChanged();
    const Rect r = rect();
    const glm::mat4 m = transform().localToWorldMatrix();
    auto at = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
            at(r.x + r.width, r.y)};
}

}  // namespace eng
