/*
 * Shows a customer's order as parallel slots: index i picks the need, its icon, its count and its
 * tick. Init comes first, since it records the full scale that Show grows back to; SetSpr2 then
 * stores the order that CheckSpr searches. Update moves the sign every frame, on the screen or in
 * the world.
 */
#include "game/ui/NeedTypeSgin.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Gamemanager.h"
#include "game/ui/SignFollow.h"

void NeedTypeSgin::Init(eng::GameObject* tar, bool isworld, const glm::vec3& _offset) {
    m_isworld = isworld;
    target = tar;
    gameObject().SetActive(false);
    // Read before the scale is zeroed below, so Init needs the transform still at its full size.
    m_orgscale = transform().localScale();
    m_offset = _offset;
    levelid = SignFollow::CurrentLevelId(world());
    transform().SetLocalScale(glm::vec3(0.0f));
    for (const auto& tick : m_finishImage) {
        if (tick) tick->gameObject().SetActive(false);
    }
}

void NeedTypeSgin::SetSpr2(const CusNeeds& _need) {
    m_need = _need;
    const Gamemanager* gm = Gamemanager::instance.get();
    const size_t n = _need.m_needsType.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t kind = size_t(_need.m_needsType[i]);
        // Slots and sprites are bounds-checked apart: an order longer than the sign's slots shows
        // only its first needs, and a kind without a sprite keeps the old icon.
        if (i < m_imageType.size() && m_imageType[i] && gm && kind < gm->m_customerTypeSpr.size()) {
            m_imageType[i]->icon = gm->m_customerTypeSpr[kind];
        }
        if (i < m_needNum.size() && m_needNum[i] && i < _need.m_neednums.size()) {
            m_needNum[i]->text = std::string("X").append(std::to_string(_need.m_neednums[i]));
        }
    }
}

void NeedTypeSgin::CheckSpr(WokerType _type) {
    for (size_t i = 0; i < m_need.m_needsType.size(); ++i) {
        // The loop runs on after a match, so a kind listed twice gets both ticks.
        if (m_need.m_needsType[i] != _type) continue;
        if (i < m_needNum.size() && m_needNum[i]) m_needNum[i]->gameObject().SetActive(false);
        if (i < m_finishImage.size() && m_finishImage[i])
            m_finishImage[i]->gameObject().SetActive(true);
    }
}

void NeedTypeSgin::Show(bool isshow) {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    world().Get<eng::Tweens>().Scale(gameObject(), isshow ? m_orgscale : glm::vec3(0.0f), 0.2f);
}

void NeedTypeSgin::Update() {
    if (!target) return;
    if (!m_isworld) {
        SignFollow::PlaceOnScreen(gameObject(), *target);
        return;
    }
    const Gamemanager* gm = Gamemanager::instance.get();
    if (!gm) return;
    transform().SetPosition(target->transform.position() + gm->顾客标志位置偏移);
    const glm::vec3 rot = gm->顾客标志旋转偏移;
    // On level 0 only the x tilt is used; y and z stay zero.
    transform().SetLocalEulerAngles(levelid != 0 ? rot : glm::vec3(rot.x, 0.0f, 0.0f));
}
