/*
 * Runs one station: its wait bar and upgrade sign, its crops, its display part and the claims on
 * it. InitUI binds the pieces, whose clocks then start CreateObj to fill their slots in m_objs;
 * GetOneCrop empties a slot and restarts clocks, which closes the loop. Pieces do not grow before
 * InitUI, because until then they have no station. Start and DelayInit record the rest pose that
 * later tweens return to.
 */
#include "game/stations/ItemID.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"
#include "game/actors/WokerAI.h"
#include "game/core/Info.h"
#include "game/core/Standpos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/stations/ObjPiece.h"
#include "game/ui/SignUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/Waiting.h"

namespace {
// Kinds whose machines stand tall: their bar and sign sit higher.
bool IsTallKind(WokerType t) {
    return t == WokerType::m_wt3 || t == WokerType::m_wt6 || t == WokerType::m_wt9;
}
constexpr float kTallSignLift = 0.7f;
}  // namespace

void ItemID::InitUI() {
    if (m_init) return;
    m_init = true;
    Gamemanager* gm = Gamemanager::instance.get();
    eng::World& w = world();
    eng::GameObject* bar = gm ? w.Instantiate(gm->m_waitUIPre, transform().position()) : nullptr;
    UIManager* um = UIManager::instance.get();
    m_uimanager = um;
    if (bar) {
        m_uiInfo = bar;
        m_ui = bar->GetComponent<Waiting>();
        if (m_ui) m_ui->Init(&gameObject(), true);
        if (gm->m_worldCanvas) bar->transform.SetParent(&gm->m_worldCanvas->transform, true);
        if (um) um->AddLevelObj(bar);
    }
    // The slots must exist before a clock runs out, since CreateObj makes no crop for an index
    // without a slot. With a service time of 10 a piece starts at 8 and its clock runs out 2
    // seconds later; without level data t is 0 and it runs out at the first update.
    m_objs.assign(m_objPiece.size(), nullptr);
    const LevelData* level = LevelData::Find(world());
    const float t = level ? level->GetInfo2(this, Info::m_time) : 0.0f;
    for (size_t i = 0; i < m_objPiece.size(); ++i) {
        if (m_objPiece[i]) m_objPiece[i]->InitData(this, int(i), t);
    }
    if (IsTallKind(m_type) && m_ui) m_ui->Higher(true);
}

void ItemID::UpdateGrowTime() {
    if (!m_init) return;
    const LevelData* level = LevelData::Find(world());
    if (!level) return;
    const float t = level->GetInfo2(this, Info::m_time);
    // Only the target changes, not the time already grown: a piece at 6 of 10 seconds that is
    // given a new time of 5 finishes at its next update.
    for (const auto& piece : m_objPiece) {
        if (piece) piece->ResetTime(t);
    }
}

void ItemID::InitUpgradeUI() {
    Gamemanager* gm = Gamemanager::instance.get();
    if (!gm) return;
    eng::GameObject* sign = world().Instantiate(gm->m_upgradeUI, transform().position());
    if (!sign) return;
    m_upgradeUI = sign;
    m_upUI = sign->GetComponent<SignUI>();
    glm::vec3 offset = gm->设备升级UI偏移;
    if (IsTallKind(m_type)) offset.y += kTallSignLift;
    if (m_upUI) {
        m_upUI->Init(&gameObject(), true, offset);
        m_upUI->m_thisitem = this;
    }
    if (gm->m_worldCanvas) sign->transform.SetParent(&gm->m_worldCanvas->transform, true);
    if (UIManager* um = UIManager::instance.get()) um->AddLevelObj(sign);
}

void ItemID::Showui(bool isshow) {
    if (m_upgradeUI) m_upgradeUI->SetActive(isshow);
}

eng::GameObject* ItemID::GetOneCrop() {
    size_t i = 0;
    while (i < m_objs.size() && !m_objs[i]) ++i;
    if (i == m_objs.size()) return nullptr;
    eng::GameObject* crop = m_objs[i].get();
    // Emptied before the branches below, because CheckHaveCrop must no longer count this crop. The
    // crop lives on and stays a child of the station until the caller moves it.
    m_objs[i].reset();
    // A restarted piece needs a full growth time again. On a single plant with three ripe crops,
    // the first two takes restart nothing and the third restarts all three pieces.
    if (!是否销毁) {
        RestartPiece(i);
    } else if (!单株) {
        ScalePlant(i, glm::vec3(0.0f), 0.2f);
        RestartPiece(i);
    } else if (!CheckHaveCrop()) {
        // The last crop of the single plant: the plant empties and every piece grows again.
        ScalePlant(0, glm::vec3(0.0f), 0.2f);
        for (size_t k = 0; k < m_objPiece.size(); ++k) RestartPiece(k);
    }
    return crop;
}

bool ItemID::CheckHaveCrop() const {
    for (const auto& crop : m_objs) {
        if (crop) return true;
    }
    return false;
}

eng::Routine ItemID::CreateObj(ObjPiece* _onjtrans) {
    // The Ref lets the check after the wait notice a piece that has gone in the meantime, which
    // the raw pointer could not.
    eng::Ref<ObjPiece> piece = _onjtrans;
    float wait = 0.0f;
    if (是否销毁) {
        const size_t plant = 单株 ? 0 : size_t(piece->m_index);
        // The plant takes 0.2 seconds to regrow, less than either wait, so it is at full size
        // before the crop appears. Without a vanishing plant the wait stays zero.
        wait = 单株 ? 0.5f : 1.0f;
        ScalePlant(plant, m_orgscale, 0.2f);
    }
    co_await eng::Wait{wait};
    Gamemanager* gm = Gamemanager::instance.get();
    if (!piece || !gm) co_return;
    const size_t index = size_t(piece->m_index);
    const int kind = int(m_type);
    if (index >= m_objs.size() || kind < 0 || size_t(kind) >= gm->m_crops.size()) co_return;
    eng::GameObject* crop =
        world().Instantiate(gm->m_crops[size_t(kind)], piece->transform().position());
    if (!crop) co_return;
    // The slot is filled before the crop pops in, so GetOneCrop may hand it out while it is still
    // scaling up.
    m_objs[index] = crop;
    crop->transform.SetParent(&transform(), true);
    crop->transform.SetLocalEulerAngles(piece->transform().localEulerAngles());
    // Read after parenting, because the scale is local to the station, and before it is zeroed, or
    // the sequence would end at nothing.
    const glm::vec3 s = crop->transform.localScale();
    crop->transform.SetLocalScale(glm::vec3(0.0f));
    eng::Tweens& tweens = world().Get<eng::Tweens>();
    tweens.NewSequence(*crop)
        .Append(tweens.Scale(*crop, s * 1.2f, 0.2f).SetEase(eng::Ease::Linear))
        .Append(tweens.Scale(*crop, s, 0.1f).SetEase(eng::Ease::Linear));
}

void ItemID::ShowAni(bool isshow) {
    switch (m_type) {
        case WokerType::m_wt1: {
            if (!m_showObj) return;
            if (m_ani) m_ani->enabled = isshow;
            eng::GameObject& part = *m_showObj;
            eng::Tweens& tweens = world().Get<eng::Tweens>();
            // Ends a turn still running from an earlier call, so that two sequences do not drive
            // the part at once. The turn plays for showing and for hiding alike.
            tweens.Kill(part);
            tweens.NewSequence(part)
                .Append(
                    tweens.LocalRotate(part, {0.0f, 90.0f, 0.0f}, 0.2f).SetEase(eng::Ease::Linear))
                .Append(
                    tweens.LocalRotate(part, {0.0f, 0.0f, 0.0f}, 0.3f).SetEase(eng::Ease::Linear));
            break;
        }
        case WokerType::m_wt2:
        case WokerType::m_wt3:
        case WokerType::m_wt4:
            if (!m_ani) return;
            m_ani->enabled = isshow;
            // A disabled animator leaves the part where it had got to, so the part is slid back to
            // its rest position.
            if (!isshow && m_showObj)
                world().Get<eng::Tweens>().LocalMove(*m_showObj, m_orgpos, 0.2f);
            break;
        case WokerType::m_wt5:
        case WokerType::m_wt7:
        case WokerType::m_wt9:
        case WokerType::m_wt10:
        case WokerType::m_wt11:
            if (!m_ani) return;
            if (isshow) {
                m_ani->enabled = true;
                if (m_ef) m_ef->SetActive(true);
            } else {
                if (m_ef) m_ef->SetActive(false);
                m_ani->enabled = false;
                if (m_showObj) {
                    world().Get<eng::Tweens>().LocalMove(*m_showObj, m_orgpos, 0.2f);
                    world().Get<eng::Tweens>().Scale(*m_showObj, m_orgscale, 0.2f);
                }
            }
            break;
        default:
            break;
    }
}

void ItemID::Phone() {
    const eng::Input* input = world().Find<eng::Input>();
    // GetTouch(0) needs a touch to read, so a tap that comes without one opens nothing.
    if (!input || input->touchCount() == 0) return;
    const eng::Touch touch = input->GetTouch(0);
    const eng::UISystem* ui = world().Find<eng::UISystem>();
    if (ui && ui->IsPointerOverWidget(touch.fingerId)) return;
    if (UIManager* ui = m_uimanager.get()) ui->ShowUpgradePanel(true, this);
}

void ItemID::DelayInit() {
    if (m_zhizhu.empty()) return;
    // Must be read before the loop zeroes it. The scale of plant 0 is used for every plant that
    // regrows, so the plants need to share one rest scale.
    if (m_zhizhu[0]) m_orgscale = m_zhizhu[0]->transform.localScale();
    for (const auto& plant : m_zhizhu) {
        if (plant) plant->transform.SetLocalScale(glm::vec3(0.0f));
    }
}

void ItemID::Start() {
    if (m_showObj) {
        m_orgpos = m_showObj->transform.localPosition();
        m_orgscale = m_showObj->transform.localScale();
    }
    if (m_ani) m_ani->enabled = false;
    if (m_ef) m_ef->SetActive(false);
    Invoke(&ItemID::DelayInit, 0.05f);
}

void ItemID::RestartPiece(size_t index) {
    if (index < m_objPiece.size() && m_objPiece[index]) m_objPiece[index]->ReCreate();
}

void ItemID::ScalePlant(size_t index, const glm::vec3& scale, float seconds) {
    if (index >= m_zhizhu.size() || !m_zhizhu[index]) return;
    world().Get<eng::Tweens>().Scale(*m_zhizhu[index], scale, seconds);
}

void ItemID::ClaimFor(WokerAI* worker) {
    m_woker = worker;
}

void ItemID::ReleaseBy(const WokerAI* worker) {
    // If worker B has claimed the station since, a late release by worker A leaves B's claim
    // alone.
    if (m_woker == worker) m_woker.reset();
}

void ItemID::Free() {
    m_customer.reset();
    m_woker.reset();
}
