#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class Customer;
class WokerAI;

// A service pair: the spot where a customer stands facing the spot of the worker who serves it.
class PairPos : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_cusPos;
    eng::Ref<eng::GameObject> m_wokerPos;
    // The customer that owns the pair and the worker serving it; both empty means free.
    eng::Ref<Customer> m_curCus;
    eng::Ref<WokerAI> m_curWoker;
    // Editor marker only.
    eng::Color color{1.0f, 0.0f, 0.0f, 1.0f};
    eng::Color color2{0.0f, 0.0f, 1.0f, 1.0f};
    float radius = 0.2f;

    // The customer that takes the pair, the worker sent to serve it, and both leaving it once
    // the customer has paid.
    void SeatCustomer(Customer* customer);
    void AssignWorker(WokerAI* worker);
    void Free();
};
