#pragma once

#include <utility>
#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/WokerType.h"

class SignUI;

// A paid spot on the floor with a price sign: buying it (a tap with enough money) reveals the
// first hidden unlock box of its kind. The sign shows the price only while the wallet can pay.
class UnlockFirst : public eng::Component {
public:
    // Buying reveals a worker box instead of a station box.
    bool m_isWoker = false;
    // Designer flag: the sign would be covered (the sign is placed the same way either way).
    bool 解锁UI会被挡 = false;
    // The kind the area unlocks; its kind index sets the price.
    WokerType m_wokerType = WokerType::m_wt1;
    // The area's position in the level's list of areas, set at level start; names its keys.
    int m_itemTypeId = 0;
    // The price sign's component.
    eng::Ref<SignUI> m_upUI;
    // Not read.
    eng::Vec3 m_offset{0.0f};

    void Start() override;
    void OnTap() override;

    // Makes the price sign; only the first call acts.
    void InitUpgradeUI();
    // Shows the sign exactly while the price is affordable and writes the price into it.
    void UpdateUI();
    // Restoring: a bought area disappears with its sign.
    void SelfCheck(bool unlocked);

    bool bought() const { return m_create; }
    // Whether the area looks buyable now (bright and glowing) or greyed out.
    bool looksBuyable() const { return m_looksBuyable; }

private:
    bool m_create = false;
    bool m_init = false;
    eng::Ref<eng::GameObject> m_upgradeUI;

    // Destroys the sign and the area.
    bool m_looksBuyable = true;
    // The look's materials as the template made them: the buyable look.
    std::vector<std::pair<eng::Ref<eng::MeshRenderer>, eng::Material>> m_look;

    void Remove();
    // Bright and glowing while the player can pay, grey otherwise.
    void ShowBuyable(bool buyable);
};

// On an area's price sign, which floats above the tile and partly beyond it: a tap on the sign
// is a tap on the area.
class AreaPrice : public eng::Component {
public:
    eng::Ref<UnlockFirst> area;
    void OnTap() override;
};
