#pragma once

#include "engine/scene/Component.h"

// Slides the camera it sits on along the world z axis while the first finger drags up or down
// the screen: the finger's vertical movement in pixels, times the game manager's
// 安卓滑动速度适配率, times the frame time and m_movespeed, is taken off the camera's z. A step
// that would leave the open range between m_limitmin and m_limitmax is dropped whole, never
// clamped. A finger over a widget never pans, and neither does a finger whose touch began over
// one, so a drag that starts on a button or a panel stays with it. When a follow rig places the
// camera, what the rig follows and looks at moves by the same step, so the rig keeps the camera
// where the pan put it.
class CameraMove : public eng::Component {
public:
    float m_movespeed = 20.0f;
    float m_xvalue = 0.0f;
    float m_limitmin = -10.0f;
    float m_limitmax = 10.0f;

    // One pan step; runs every frame.
    void Phone();
    void InitLimit(float _limitmin, float _limitmax);

    void Update() override { Phone(); }

private:
    // Moves the camera and whatever places it by dz along z.
    void Slide(float dz);

    // The finger whose touch began over a widget, while it stays down; -1 for none.
    int widgetFinger_ = -1;
};
