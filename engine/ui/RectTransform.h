#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

// The layout rectangle of a widget, on top of its object's Transform. The anchors are fractions
// of the parent's rectangle (equal anchors: a fixed point, different ones: the edges stretch
// with the parent); sizeDelta is the size beyond the anchors' span; the pivot is the point of
// the rectangle, in fractions of its size, that sits at the anchored position and about which it
// scales and turns. Position, rotation and scale are the Transform's own (localPosition.xy is
// the pivot in the parent's rectangle space, whose origin is the parent's pivot), so tweens and
// SetPosition move widgets like any object. anchoredPosition is derived: the pivot's offset from
// the anchors' reference point in the current parent. When the parent's rectangle changes size
// (a new screen size), the layout pass keeps every anchoredPosition by moving the local position
// with it. Re-parenting keeps what Transform::SetParent keeps (the local values, or the world
// placement), so a widget with off-centre anchors built without its parent (a template root)
// should get its anchoredPosition once it is under its parent.
//
// Units: a screen canvas uses reference pixels (see Canvas), a world canvas its own units.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& p);
    // Puts the pivot at this point of the parent's rectangle space (what layout groups do).
    void SetPivotPositionInParent(const glm::vec2& p);

    // The rectangle in local space (origin at the pivot): its size is the anchors' span of the
    // parent's rectangle plus sizeDelta.
    Rect rect() const;
    // The parent's rectangle in the parent's local space; empty at the origin without a parent
    // RectTransform.
    Rect parentRect() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // The parent's RectTransform, or nullptr.
    RectTransform* parentRectTransform() const;

    // Keeps anchoredPosition when the parent's rectangle has changed size since the last call
    // under the same parent (the layout pass calls it; there is no need to call it by hand).
    void SyncWithParent();
    // The same with the parent's rectangle given (the layout pass hands it down).
    void SyncWithParent(const Rect& parentRect);
    // rect() inside a parent rectangle.
    Rect RectIn(const Rect& parentRect) const;

    // For the layout pass (UISystem), which runs only when something it depends on changed:
    // whether the anchors, pivot, size, parent or active flag differ from when NoteLaidOut was
    // last called.
    bool ChangedSinceLayout() const;
    // The same but for the parent and the active flag: for when neither can have changed.
    bool ShapeChangedSinceLayout() const {
        return !(anchorMin == laidOut_.anchorMin && anchorMax == laidOut_.anchorMax &&
                 pivot == laidOut_.pivot && sizeDelta == laidOut_.sizeDelta);
    }
    void NoteLaidOut();

    void Awake() override;
    void OnDestroy() override;

private:
    struct Layout {
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, sizeDelta{0.0f};
        const Transform* parent = nullptr;
        bool active = false;
        bool operator==(const Layout&) const = default;
    };
    Layout CurrentLayout() const;
    glm::vec2 AnchorReference() const;
    glm::vec2 AnchorReferenceIn(const Rect& parentRect) const;
    void RememberReference();
    void RememberReference(const Rect& parentRect);

    Layout laidOut_;

    glm::vec2 reference_{0.0f};  // anchor reference point at the last sync
    uint64_t parentAtSync_ = 0;  // id of the parent object at the last sync (0: none)
    bool synced_ = false;
};

}  // namespace eng
