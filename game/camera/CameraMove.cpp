#include "game/camera/CameraMove.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "game/flow/Gamemanager.h"

namespace {

// Pixels of finger movement to pan amount; the game manager's factor, or its default.
float SwipeFactor() {
    const Gamemanager* gm = Gamemanager::instance.get();
    return gm ? gm->安卓滑动速度适配率 : Gamemanager().安卓滑动速度适配率;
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
    const float d = m_xvalue * world().clock().deltaTime() * m_movespeed;
    const glm::vec3 p = transform().position();
    const float z = p.z - d;
    if (m_xvalue < 0.0f && !(z < m_limitmax)) return;
    if (m_xvalue > 0.0f && !(z > m_limitmin)) return;
    if (m_xvalue == 0.0f) return;
    transform().SetPosition(p - d * glm::vec3(0.0f, 0.0f, 1.0f));
}
