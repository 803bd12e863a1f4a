/*
 * Raises the content by an offset from its rest height and limits how far it can go. Rest records
 * restY_ once, at the first SetOffset that finds content, and later positions are computed from
 * it, so rounding does not build up.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ScrollRect::Rest() {
    if (rested_ || !content) return;
    restY_ = content->transform().localPosition().y - offset_;
    rested_ = true;
}

float ScrollRect::maxOffset() const {
    const RectTransform* viewport = gameObject().GetComponent<RectTransform>();
    const RectTransform* c = content.get();
    if (!viewport || !c) return 0.0f;
    // The lowest bottom edge of the content's shown children, in the content's space.
    bool any = false;
    float lowest = 0.0f;
    for (const Transform* child : c->transform().children()) {
        const GameObject& o = child->gameObject();
        const RectTransform* r = o.GetComponent<RectTransform>();
        if (!o.alive() || !o.activeSelf() || !r) continue;
        // rect().y is the bottom edge as seen from the child's pivot, so the child's scale applies
        // to it but not to the position.
        const float bottom = child->localPosition().y + r->rect().y * child->localScale().y;
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    if (!any) return 0.0f;
    const float restY = rested_ ? restY_ : c->transform().localPosition().y - offset_;
    // A viewport bottom at -100, a rest height of 50 and a lowest edge at -400 give 250.
    return std::max(0.0f, viewport->rect().y - (restY + lowest));
}

void ScrollRect::SetOffset(float offset) {
    Rest();
    RectTransform* c = content.get();
    if (!c) return;
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    glm::vec3 p = c->transform().localPosition();
    p.y = restY_ + offset_;
    c->transform().SetLocalPosition(p);
}

void ScrollRect::Update() {
    // An offset of 0 is in range whatever the children do.
    if (offset_ > 0.0f) SetOffset(offset_);
}

}  // namespace eng
