/*
 * Turns the first finger's vertical drag into a step along z. Phone filters the touch, scales it
 * and checks the limits; Slide then moves the camera and what places it, without any check of its
 * own.
 */
#include "game/camera/CameraMove.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FollowRig.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "game/flow/Gamemanager.h"

namespace {

// Pixels of finger movement to pan amount; the game manager's factor, or its default.
float SwipeFactor() {
    return GamemanagerTunables::Or(Gamemanager::instance.get()).安卓滑动速度适配率;
}

}  // namespace

void CameraMove::InitLimit(float _limitmin, float _limitmax) {
    m_limitmin = _limitmin;
    m_limitmax = _limitmax;
}

float CameraMove::ScreenPixels(int width, int height) {
    if (width <= 0 || height <= 0) return 1.0f;
    const float fitWidth = 1080.0f, fitHeight = 1920.0f;
    // Compares width / height with 9 / 16 without dividing. For 720 x 1600, 1382400 is below
    // 1728000, so the factor is 1080 / 720 = 1.5.
    return float(width) * fitHeight < float(height) * fitWidth ? fitWidth / float(width)
                                                               : fitHeight / float(height);
}

void CameraMove::Phone() {
    const eng::Input* input = world().Find<eng::Input>();
    if (!input || input->touchCount() == 0) return;
    const eng::Touch t = input->GetTouch(0);
    if (t.phase != eng::TouchPhase::Moved) return;
    const eng::UISystem* ui = world().Find<eng::UISystem>();
    if (ui && ui->TouchBeganOverWidget(t.fingerId)) return;

    const eng::Screen* screen = world().Find<eng::Screen>();
    const eng::Screen shape = screen ? *screen : eng::Screen();
    const float pixels = t.deltaPosition.y * ScreenPixels(shape.width(), shape.height());
    m_xvalue = pixels * SwipeFactor();
    const float d = m_xvalue * world().clock().deltaTime() * m_movespeed;
    const glm::vec3 p = transform().position();
    const float z = p.z - d;
    // With a positive factor and speed, only the limit ahead is tested, so a camera beyond one
    // limit can still be dragged back.
    if (m_xvalue < 0.0f && !(z < m_limitmax)) return;
    if (m_xvalue > 0.0f && !(z > m_limitmin)) return;
    if (m_xvalue == 0.0f) return;
    Slide(-d);
}

void CameraMove::Slide(float dz) {
    const glm::vec3 shift(0.0f, 0.0f, dz);
    transform().SetPosition(transform().position() + shift);
    const eng::Camera* camera = gameObject().GetComponent<eng::Camera>();
    eng::CameraSystem* cameras = world().Find<eng::CameraSystem>();
    if (!camera || !cameras || cameras->mainCamera() != camera) return;
    eng::FollowRig* rig = cameras->activeRig();
    // A rig on the camera's own object has already moved with it above; going on could shift it
    // twice.
    if (!rig || &rig->gameObject() == &gameObject()) return;
    // Without a followed point the rig's own place is used.
    eng::GameObject* mover = rig->follow ? rig->follow.get() : &rig->gameObject();
    mover->transform.SetPosition(mover->transform.position() + shift);
    eng::GameObject* lookAt = rig->lookAt.get();
    // A look-at point that is the mover or its child has already moved with it, so shifting it
    // again would double the step.
    if (lookAt && lookAt != mover && !lookAt->transform.IsChildOf(mover->transform))
        lookAt->transform.SetPosition(lookAt->transform.position() + shift);
}
