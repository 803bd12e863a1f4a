#pragma once

#include "engine/scene/Component.h"
#include "game/core/WokerType.h"

// A worker (doctor): takes a customer's order, fetches the crops from the stations and hands
// them over. Only the state the level's lookups read is here so far; the behaviour arrives with
// the worker's own work.
class WokerAI : public eng::Component {
public:
    // The kind of crop the worker is fetching now.
    WokerType m_wokertype = WokerType::m_wt1;
};
