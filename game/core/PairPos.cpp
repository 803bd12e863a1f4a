/*
 * Records which customer and which worker hold a service pair; Free empties both references
 * together.
 */
#include "game/core/PairPos.h"

#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"

void PairPos::SeatCustomer(Customer* customer) {
    m_curCus = customer;
}

void PairPos::AssignWorker(WokerAI* worker) {
    m_curWoker = worker;
}

void PairPos::Free() {
    m_curCus.reset();
    m_curWoker.reset();
}
