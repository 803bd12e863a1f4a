/*
 * Sets the camera's field of view from the screen's shape, starting from m_fieldOfView each time,
 * so the widening never adds up.
 */
#include "game/camera/ViewFit.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

float ViewFit::FieldOfView(float fieldOfView, float fitAspect, float aspect) {
    if (!(aspect > 0.0f) || aspect >= fitAspect) return fieldOfView;
    // For 45 degrees fitted at 0.5625, an aspect of 0.45 gives about 54.7 degrees.
    const float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * fitAspect;
    return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

void ViewFit::Fit() {
    eng::Camera* camera = gameObject().GetComponent<eng::Camera>();
    if (!camera) return;
    const eng::Screen* screen = world().Find<eng::Screen>();
    camera->fieldOfView =
        FieldOfView(m_fieldOfView, m_fitAspect, (screen ? *screen : eng::Screen()).aspect());
}
