#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/WokerType.h"

namespace eng {
class Animator;
}
class Customer;
class WokerAI;
class SignUI;
class Waiting;
class Standpos;
class UIManager;
class ObjPiece;

// A station: one service machine of a kind. Its pieces grow one crop each on their own clock;
// workers take the ripe crops from the lowest slot up while the station's wait bar fills. Plants
// may hold the crops, vanish when harvested and grow back. A tap opens the upgrade panel.
class ItemID : public eng::Component {
public:
    // Index into the level's per-kind station lists and per-kind saved keys (the kind number,
    // 0 for m_null).
    int m_itemTypeId = 0;
    // The customer served at the station, as the station lookups see it.
    eng::Ref<Customer> m_customer;
    // The worker that has claimed the station.
    eng::Ref<WokerAI> m_woker;
    eng::Ref<Standpos> m_standOrDespos;
    // Where the serving worker stands.
    eng::Ref<Standpos> m_doctoringpos;
    // The station's kind.
    WokerType m_type = WokerType::m_wt1;
    eng::Ref<eng::GameObject> m_lyingpos;
    eng::Ref<eng::GameObject> m_lineposWoker;
    glm::vec3 _offset{0.0f};
    // The wait bar object (made by InitUI).
    eng::Ref<eng::GameObject> m_uiInfo;
    // The upgrade sign object and its component; empty while the station has none.
    eng::Ref<eng::GameObject> m_upgradeUI;
    bool m_init = false;
    eng::Ref<Waiting> m_ui;
    eng::Ref<SignUI> m_upUI;
    // Optional display part, its effect and its controller (see ShowAni).
    eng::Ref<eng::GameObject> m_showObj;
    eng::Ref<eng::GameObject> m_ef;
    eng::Ref<eng::Animator> m_ani;
    // The plants: one carrying every piece (单株) or one per piece at the same index.
    std::vector<eng::Ref<eng::GameObject>> m_zhizhu;
    // The pieces, at whose nodes the crops grow.
    std::vector<eng::Ref<ObjPiece>> m_objPiece;
    // Harvesting makes the plant vanish; it grows back before the next crop.
    bool 是否销毁 = false;
    // With 是否销毁: the one plant m_zhizhu[0] is emptied and regrown as a whole.
    bool 单株 = false;
    // One slot per piece: its ripe crop or nothing.
    std::vector<eng::Ref<eng::GameObject>> m_objs;
    eng::Ref<UIManager> m_uimanager;
    // Rest local position and scale of the display part; the scale is replaced by the plants'
    // rest scale when the station has plants.
    glm::vec3 m_orgpos{0.0f};
    glm::vec3 m_orgscale{1.0f};

    // Makes the wait bar and sets up the pieces; runs once.
    void InitUI();
    // The pieces of a station already set up take the level's service time now in force: a
    // crop growing ends at the new time, and every later crop takes it.
    void UpdateGrowTime();
    // Makes the upgrade sign (a new one on every call).
    void InitUpgradeUI();
    // Shows or hides the upgrade sign.
    void Showui(bool isshow);
    // Takes the ripe crop of the lowest slot out of the station, or nothing.
    eng::GameObject* GetOneCrop();
    // At least one slot holds a live crop.
    bool CheckHaveCrop() const;
    // Regrows the piece's plant and makes its crop; started by the piece.
    eng::Routine CreateObj(ObjPiece* _onjtrans);
    // Plays or stops the display part.
    void ShowAni(bool isshow);
    // Tap on the station: opens the upgrade panel unless the touch lies over a widget.
    void Phone();
    // Records the plants' rest scale and hides them until their first crop.
    void DelayInit();
    // A worker claims the station for its customer; it lets go when it claims another one
    // (only if the station is still its own), and the station is free for anyone once the
    // order's current kind is complete.
    void ClaimFor(WokerAI* worker);
    void ReleaseBy(const WokerAI* worker);
    void Free();

    void Start() override;
    void OnTap() override { Phone(); }

private:
    void RestartPiece(size_t index);
    void ScalePlant(size_t index, const glm::vec3& scale, float seconds);
};
