#pragma once

#include "engine/scene/Component.h"

// Keeps a screen canvas's reference rectangle whole inside the screen whatever its shape: on a
// screen taller than the reference the canvas scales by width, on a wider one by height. So the
// heads-up bar and the panels, laid out for the reference size, never fall off the edges. Sits
// on the canvas and follows the screen every frame.
class CanvasFit : public eng::Component {
public:
    // The canvas's match between width (0) and height (1) for a screen of this aspect.
    static float Match(float referenceAspect, float aspect) {
        return aspect < referenceAspect ? 0.0f : 1.0f;
    }

    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};
