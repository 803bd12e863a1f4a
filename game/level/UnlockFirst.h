#pragma once

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"
#include "game/core/WokerType.h"

// A paid spot with a price sign: buying it reveals the first unlock box of its kind. So far the
// area carries its data; its sign, purchase and restoring arrive with the unlock areas.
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
    // Not read.
    eng::Vec3 m_offset{0.0f};
};
