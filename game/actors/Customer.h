#pragma once

#include "engine/scene/Component.h"
#include "game/core/CustomerStatus.h"

// A customer (patient) of the shop: walks in with an order, waits at a service pair or in the
// queue, receives its crops and leaves. Only the state the level's lookups read is here so far;
// the behaviour arrives with the customer's own work.
class Customer : public eng::Component {
public:
    CustomerStatus m_status = CustomerStatus::m_walkTo;
};
