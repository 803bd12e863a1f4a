#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/WokerType.h"

class Customer;
class WokerAI;
class SignUI;

// A station: one service machine of a kind, whose pieces grow crops that workers collect.
class ItemID : public eng::Component {
public:
    // Index into the level's per-kind station lists and per-kind saved keys (the kind number,
    // 0 for m_null).
    int m_itemTypeId = 0;
    // The customer served at the station, as the station lookups see it.
    eng::Ref<Customer> m_customer;
    // The worker that has claimed the station.
    eng::Ref<WokerAI> m_woker;
    // The station's kind.
    WokerType m_type = WokerType::m_wt1;
    // The upgrade sign object and its component; empty while the station has none.
    eng::Ref<eng::GameObject> m_upgradeUI;
    eng::Ref<SignUI> m_upUI;

    // Makes the wait bar and sets up the pieces; runs once.
    void InitUI();
    // Makes the upgrade sign (a new one on every call).
    void InitUpgradeUI();
    // Shows or hides the upgrade sign.
    void Showui(bool isshow);
    // At least one slot holds a live crop.
    bool CheckHaveCrop() const;
};
