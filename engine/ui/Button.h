#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Graphic.h"

namespace eng {

// A widget that calls its handlers when clicked. A click is a touch that begins over the button
// (over any raycast-target graphic of its object or of its children that has no nearer button)
// and ends over the same button while it is active and interactable; sliding the finger off
// before lifting it cancels the click, as phones do. The target graphic (by default the object's
// own Graphic) is drawn with its colour multiplied by the tint of the button's state: pressed
// while a finger holds it and is over it, disabled when not interactable, else normal.
class Button : public Component {
public:
    ClickEvent onClick;
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    Ref<Graphic> image;  // the graphic tinted; empty: the object's own Graphic

    // Calls the handlers now if the button is interactable (as a click would).
    void Click();
    // The tint the target graphic is drawn with now.
    Color tint() const;
    bool pressed() const { return pressedFingers_ > 0; }
    Graphic* targetGraphic() const;

private:
    friend class UISystem;
    int pressedFingers_ = 0;  // fingers that hold the button and are over it, set by the UI step
};

}  // namespace eng
