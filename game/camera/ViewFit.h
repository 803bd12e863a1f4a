#pragma once

#include "engine/scene/Component.h"

// Keeps the level's width in view on every screen shape. On screens at least as wide as
// m_fitAspect (width / height) the camera's vertical field of view is m_fieldOfView; on taller
// screens it widens so that the horizontal field stays the one seen at m_fitAspect, rather than
// cropping the sides. Sits on the camera and follows the screen every frame, so the window's
// shape may change while playing.
class ViewFit : public eng::Component {
public:
    float m_fieldOfView = 45.0f;
    float m_fitAspect = 9.0f / 16.0f;

    // The vertical field of view in degrees for a screen of this aspect.
    static float FieldOfView(float fieldOfView, float fitAspect, float aspect);

    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};
