#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace eng {

class RectTransform;

// Something a canvas draws inside its object's RectTransform: the base of images and texts.
// A raycastTarget graphic takes touches (and blocks what is behind it) even when transparent.
// Waking up adds a RectTransform to the object when it has none.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    void Awake() override;
};

}  // namespace eng
