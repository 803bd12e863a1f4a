/*
 * Tests touches against its object's rectangle and gives that rectangle's world bounds for
 * clipping. The UI system asks Admits during hit tests and WorldBounds while it builds the draw
 * list.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace eng {

void RectMask::Awake() {
    world().Get<UISystem>().Register(this);
}

bool RectMask::Admits(const Ray& ray, bool screen) const {
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return true;
    glm::vec2 local{0.0f};
    float distance = 0.0f;
    return RectTransformUtility::RayToLocalPoint(*rect, ray, screen, local, distance) &&
           rect->rect().Contains(local);
}

glm::vec4 RectMask::WorldBounds() const {
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    // Without a rectangle the bounds are practically endless, so intersecting them with another
    // mask's changes nothing.
    if (!rect) return {-1e30f, -1e30f, 1e30f, 1e30f};
    // Starts inside out, so the first corner replaces all four values.
    glm::vec4 b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const glm::vec3& c : rect->GetWorldCorners()) {
        b = {std::min(b.x, c.x), std::min(b.y, c.y), std::max(b.z, c.x), std::max(b.w, c.y)};
    }
    return b;
}

}  // namespace eng
