/*
 * Moves its object up by elapsed time once InitData arms it, then starts one shrink tween and
 * disarms itself; InitData can arm it again.
 */
#include "game/ui/InfoSign.h"

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

void InfoSign::InitData(float time, float speed) {
    m_timer = 0.0f;
    m_init = true;
    m_time = time;
    m_speed = speed;
}

void InfoSign::Update() {
    if (!m_init) return;
    const float dt = world().clock().deltaTime();
    m_timer += dt;
    if (m_timer >= m_time) {
        // Disarming first keeps later frames from starting the tween again.
        m_init = false;
        world().Get<eng::Tweens>().Scale(gameObject(), glm::vec3(0.0f), 0.2f);
        return;
    }
    glm::vec3 p = transform().localPosition();
    p.y += dt * m_speed;
    transform().SetLocalPosition(p);
}
