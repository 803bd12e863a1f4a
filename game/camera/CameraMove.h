#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

// Slides the camera it sits on along the world z axis while the first finger drags up or down
// the screen: the finger's vertical movement in pixels, times the game manager's
// 安卓滑动速度适配率, times the frame time and m_movespeed, is taken off the camera's z. The
// pixels are those of the 1080 x 1920 screen that the view and the heads-up layer are fitted to
// (ScreenPixels), so one content factor makes the floor keep up with the finger on every phone.
// A step that would leave the open range between m_limitmin and m_limitmax is dropped whole,
// never clamped. Whether a drag pans is decided where its finger went down: one that began on a
// widget never pans, one that began on the scene pans to its end, even over a panel that its
// own tap opened. When a follow rig places the
// camera, what the rig follows and looks at moves by the same step, so the rig keeps the camera
// where the pan put it.
class CameraMove : public eng::Component {
public:
    // Where the point the game's camera rig follows and looks at stands when a level starts.
    static constexpr glm::vec3 kFollowedStart{0.0f, 0.0f, -2.0f};

    float m_movespeed = 20.0f;
    float m_xvalue = 0.0f;
    float m_limitmin = -10.0f;
    float m_limitmax = 10.0f;

    // One pan step; runs every frame.
    void Phone();
    void InitLimit(float _limitmin, float _limitmax);

    // Pixels of the 1080 x 1920 fitted screen in one pixel of a width x height screen: on a
    // screen taller than 9:16 the view keeps its width, so 1080 / width; on a wider one 1920 /
    // height.
    static float ScreenPixels(int width, int height);

    void Update() override { Phone(); }

private:
    // Moves the camera and whatever places it by dz along z.
    void Slide(float dz);
};
