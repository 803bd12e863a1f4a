/*
 * Picks the tinted graphic, runs the click handlers and chooses the tint; interactable is tested
 * before pressed, so a held disabled button looks disabled.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"

namespace eng {

Graphic* Button::targetGraphic() const {
    if (Graphic* g = image.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Button::Click() {
    if (interactable) onClick.Invoke();
}

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

}  // namespace eng
