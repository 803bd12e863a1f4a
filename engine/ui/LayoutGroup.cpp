/*
 * Places the children of a row or column, and does so only when a recorded signature of the inputs
 * differs from the current one. Awake registers the group with the UI system, whose layout pass
 * calls Apply; Apply builds the signature, compares it and hands over to Arrange. Both walk the
 * children through the same filter, so what is compared is also what gets placed.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {
template <class F>
void ForEachLaidOutChild(const GameObject& object, F&& f) {
    for (Transform* child : object.transform.children()) {
        GameObject& o = child->gameObject();
        if (!o.alive() || !o.activeSelf()) continue;
        if (RectTransform* rect = o.GetComponent<RectTransform>()) f(o, *rect);
    }
}
}  // namespace

void LayoutGroup::Awake() {
    world().Get<UISystem>().Register(this);
}

bool LayoutGroup::Apply() {
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own) return false;
    const Rect r = own->rect();
    // These eleven values come before the children, so the list is never empty and the signature
    // cleared by MarkDirty always differs.
    scratch_.assign({double(direction), double(spacing), double(padding.left),
                     double(padding.right), double(padding.top), double(padding.bottom),
                     double(childAlignment), double(r.x), double(r.y), double(r.width),
                     double(r.height)});
    ForEachLaidOutChild(gameObject(), [this](const GameObject& o, const RectTransform& rect) {
        const Rect cr = rect.rect();
        // Ids in child order make a reordering visible. Positions are left out on purpose: a
        // tweened child must not trigger a new arrangement.
        scratch_.insert(scratch_.end(), {double(o.id()), double(cr.width), double(cr.height),
                                         double(rect.pivot.x), double(rect.pivot.y)});
    });
    if (scratch_ == signature_) return false;
    signature_ = scratch_;
    Arrange();
    return true;
}

void LayoutGroup::Arrange() {
    // Apply has already returned when there is no RectTransform, so the pointer is not tested
    // here.
    const Rect r = gameObject().GetComponent<RectTransform>()->rect();
    const float ax = AlignmentX(childAlignment);
    const float ay = AlignmentY(childAlignment);
    const float availableWidth = r.width - padding.left - padding.right;
    const float availableHeight = r.height - padding.top - padding.bottom;
    const bool vertical = direction == Direction::Vertical;

    float total = 0.0f;
    int count = 0;
    ForEachLaidOutChild(gameObject(), [&](const GameObject&, const RectTransform& rect) {
        const Rect cr = rect.rect();
        total += vertical ? cr.height : cr.width;
        ++count;
    });
    if (count == 0) return;
    // Three children have two gaps. The return above keeps an empty group from counting minus one
    // gap.
    total += spacing * float(count - 1);

    // Vertical: a cursor going down from the top edge; horizontal: going right from the left.
    float cursor = vertical ? r.y + r.height - padding.top - (availableHeight - total) * (1.0f - ay)
                            : r.x + padding.left + (availableWidth - total) * ax;
    ForEachLaidOutChild(gameObject(), [&](const GameObject&, RectTransform& rect) {
        const Rect cr = rect.rect();
        glm::vec2 p;
        if (vertical) {
            p.x = r.x + padding.left + (availableWidth - cr.width) * ax + cr.width * rect.pivot.x;
            // The cursor is the child's top edge: at 50, a child 20 high with pivot 0.5 gets y =
            // 40 and covers 30 to 50; spacing 10 then moves the cursor to 20.
            p.y = cursor - cr.height * (1.0f - rect.pivot.y);
            cursor -= cr.height + spacing;
        } else {
            p.x = cursor + cr.width * rect.pivot.x;
            p.y = r.y + padding.bottom + (availableHeight - cr.height) * ay +
                  cr.height * rect.pivot.y;
            cursor += cr.width + spacing;
        }
        rect.SetPivotPositionInParent(p);
    });
}

}  // namespace eng
