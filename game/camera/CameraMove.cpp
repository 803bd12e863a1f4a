/*
 * Turns the first finger's drag into camera steps along z. Phone sorts out the touch phases,
 * blocks fingers that belong to widgets and tests the limits; only then does Slide move the camera
 * and, for the main camera, the follow rig's targets by the same step.
 */
#include "game/camera/CameraMove.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FollowRig.h"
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

void CameraMove::Phone() {
    const eng::Input* input = world().Find<eng::Input>();
    if (!input || input->touchCount() == 0) return;
    const eng::Touch t = input->GetTouch(0);
    const eng::UISystem* ui = world().Find<eng::UISystem>();
    const bool overWidget = ui && ui->IsPointerOverWidget(t.fingerId);
    if (t.phase == eng::TouchPhase::Began) {
        widgetFinger_ = overWidget ? t.fingerId : -1;
        return;
    }
    if (t.phase == eng::TouchPhase::Ended) {
        if (t.fingerId == widgetFinger_) widgetFinger_ = -1;
        return;
    }
    if (t.phase != eng::TouchPhase::Moved) return;
    if (overWidget || t.fingerId == widgetFinger_) return;

    m_xvalue = t.deltaPosition.y * SwipeFactor();
    // With m_xvalue 5, a frame of 0.02 s and speed 20, d is 2, so z goes from 1 to -1.
    const float d = m_xvalue * world().clock().deltaTime() * m_movespeed;
    const glm::vec3 p = transform().position();
    const float z = p.z - d;
    // Only the limit ahead is tested, so a camera beyond one limit can still be dragged back: from
    // z 12 with a maximum of 10, a step to 11 passes because m_xvalue is positive.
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
    if (!rig || &rig->gameObject() == &gameObject()) return;
    // Without a followed point the rig's own place is used.
    eng::GameObject* mover = rig->follow ? rig->follow.get() : &rig->gameObject();
    mover->transform.SetPosition(mover->transform.position() + shift);
    eng::GameObject* lookAt = rig->lookAt.get();
    // A look-at point that is the mover or its child has moved already; a second shift would
    // double its step.
    if (lookAt && lookAt != mover && !lookAt->transform.IsChildOf(mover->transform))
        lookAt->transform.SetPosition(lookAt->transform.position() + shift);
}
