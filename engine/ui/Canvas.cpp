/*
 * Fits a screen canvas to the display and tells a root canvas from a nested one. Awake registers
 * the canvas and places it at once, without waiting for a layout pass. PlaceOnScreen applies the
 * result of scaleFactor to the transform and divides the rectangle by it, so the two multiply back
 * to the screen's pixel size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

void Canvas::Awake() {
    // Must come before PlaceOnScreen, which skips the sizing when there is no RectTransform.
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    world().Get<UISystem>().Register(this);
    const Screen* screen = world().Find<Screen>();
    if (renderMode == RenderMode::ScreenSpace) PlaceOnScreen(screen ? *screen : Screen());
}

float Canvas::scaleFactor(const Screen& screen) const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(float(screen.width()) / referenceResolution.x);
    const float logHeight = std::log2(float(screen.height()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1080x1920 reference, a 2160x1920 screen and match 0.5, the logs are 1 and 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::PlaceOnScreen(const Screen& screen) {
    const float scale = scaleFactor(screen);
    Transform& t = transform();
    t.SetPosition({float(screen.width()) * 0.5f, float(screen.height()) * 0.5f, 0.0f});
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
    // Cancels the parent's scale; a zero parent axis leaves the scale undivided.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    t.SetLocalScale(
        {divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z)});
    if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
        rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
        rect->sizeDelta = glm::vec2(float(screen.width()), float(screen.height())) / scale;
    }
}

bool Canvas::isRoot() const {
    // Starts at the parent, so the canvas doesn't count itself.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

}  // namespace eng
