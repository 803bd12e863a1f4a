/*
 * Moves a cut tuft along a one-second tween path while Update counts the separate lifetime given
 * to StartTodie; once that has passed, Die swaps the path for a shrink.
 */
#include "game/actors/Hair.h"

#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

void Hair::StartTodie(float _time, const glm::vec3& pos, const glm::vec3& tartpos) {
    startdir = true;
    time = _time;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 mid =
        (pos + tartpos) * 0.5f + up * world().Get<eng::Random>().Range(0.3f, 0.5f);
    // The curve runs through the tuft's position first, so put it at the start point.
    transform().SetPosition(pos);
    world()
        .Get<eng::Tweens>()
        .Path(gameObject(), {mid, tartpos}, 1.0f, 10)
        .SetEase(eng::Ease::Linear);
}

void Hair::Die() {
    eng::Tweens& tweens = world().Get<eng::Tweens>();
    tweens.Kill(gameObject());
    tweens.Scale(gameObject(), glm::vec3(0.0f), 0.2f);
    // The object outlives the 0.2 s shrink by 0.01 s, so the tween can finish before its target is
    // destroyed.
    world().Destroy(&gameObject(), 0.21f);
}

void Hair::Update() {
    if (!startdir) return;
    m_timer += world().clock().deltaTime();
    if (m_timer > time) {
        startdir = false;
        Die();
    }
}
