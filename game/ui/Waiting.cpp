/*
 * Runs a progress bar that keeps to its target's position. Init has to come before LoadNow,
 * because it records the scale the bar later grows back to. LoadNow then restarts the clock, and
 * Update advances it by frame time until the run ends and the bar shrinks to nothing.
 */
#include "game/ui/Waiting.h"

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/flow/Gamemanager.h"
#include "game/ui/SignFollow.h"

void Waiting::Init(eng::GameObject* tar, bool isworld) {
    m_isworld = isworld;
    target = tar;
    gameObject().SetActive(false);
    if (fillImg) fillImg->color = eng::Color(0.0f, 1.0f, 0.0f, 1.0f);
    m_orgscale = transform().localScale();
}

void Waiting::LoadNow(float t) {
    gameObject().SetActive(true);
    world().Get<eng::Tweens>().Scale(gameObject(), m_orgscale, 0.2f);
    curtime = 0.0f;
    tartime = t;
    loading = true;
}

void Waiting::SetJump() {
    if (fillImg) fillImg->SetFillAmount(0.1f);
}

void Waiting::Update() {
    // Placed ahead of the loading test so that a paused or shrinking bar still follows its target.
    Place();
    if (!loading) return;
    curtime += world().clock().deltaTime();
    // A bar of no time counts as full at once instead of dividing by zero.
    const float fill = tartime > 0.0f ? curtime / tartime + 0.1f : 1.0f;
    // With tartime 2, the fill reaches 1 after 1.8 seconds (0.9 + 0.1).
    if (fillImg) fillImg->SetFillAmount(fill);
    if (curtime >= tartime) {
        loading = false;
        curtime = 0.0f;
        world().Get<eng::Tweens>().Scale(gameObject(), glm::vec3(0.0f), 0.1f);
    }
}

void Waiting::Place() {
    if (!target) return;
    if (!m_isworld) {
        SignFollow::PlaceOnScreen(gameObject(), *target);
        return;
    }
    float h = GamemanagerTunables::Or(Gamemanager::instance.get()).等待ui高度;
    if (m_higher) h += m_higherY;
    transform().SetPosition(target->transform.position() + glm::vec3(0.0f, h, 0.0f));
}
