/*
 * Hangs a sign on a target and re-places it every frame, in the world or on the screen; Init has
 * to come first, as Update does nothing without a target.
 */
#include "game/ui/SignUI.h"

#include "engine/ui/Text.h"
#include "game/flow/Gamemanager.h"
#include "game/stations/ItemID.h"
#include "game/ui/SignFollow.h"
#include "game/ui/UIManager.h"

void SignUI::Init(eng::GameObject* tar, bool isworld, const glm::vec3& _offset) {
    m_isworld = isworld;
    target = tar;
    gameObject().SetActive(false);
    m_orgscale = transform().localScale();
    m_offset = _offset;
    // Read only here, so the level must exist by now; with none the id is 0 and Update uses the
    // level0 rotation.
    levelid = SignFollow::CurrentLevelId(world());
}

void SignUI::SetNUm(const std::string& str) {
    if (m_text) m_text->text = str;
}

void SignUI::Show(bool isshow) {
    gameObject().SetActive(isshow);
}

void SignUI::OnUpgradeBtnPress() {
    if (UIManager* ui = UIManager::instance.get()) ui->ShowUpgradePanel(true, m_thisitem.get());
}

void SignUI::Update() {
    if (!target) return;
    if (!m_isworld) {
        SignFollow::PlaceOnScreen(gameObject(), *target);
        return;
    }
    // m_offset counts in world mode only; PlaceOnScreen has its own lift.
    transform().SetPosition(target->transform.position() + m_offset);
    if (const Gamemanager* gm = Gamemanager::instance.get()) {
        transform().SetLocalEulerAngles(levelid != 0 ? gm->升级标志旋转偏移
                                                     : gm->升级标志旋转偏移_level0);
    }
}
