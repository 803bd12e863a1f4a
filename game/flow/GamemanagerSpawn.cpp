// Customer spawning and the matching of workers, customers and service pairs.

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/stations/ItemID.h"

namespace {
// Drops the entries whose object is gone.
template <class T>
void DropGone(std::vector<eng::Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const eng::Ref<T>& r) { return !r; }),
               list.end());
}
}  // namespace

void Gamemanager::CheckAndCreateCustomer2() {
    ++spawnAttempts;
    // A customer made in the frame a level was left went with that level's scene; it no longer
    // counts against the cap, nor waits for a pair.
    DropGone(m_cusList);
    DropGone(m_waitForDoc);
    LevelData* level = LevelData::Find(world());
    if (!level || int(m_cusList.size()) >= level->m_curMaxnum || !level->m_havemachine) {
        m_canCreate = false;
        return;
    }
    // The order is drawn before the template and the position.
    CusNeeds needs = level->GetRandomCusNeeds();
    if (m_customerPrefabs.empty()) return;
    // Every template but the last can be chosen; with one template that one.
    eng::Random& random = world().Get<eng::Random>();
    const int r = random.Range(0, int(m_customerPrefabs.size()) - 1);
    eng::GameObject* go = world().Instantiate(m_customerPrefabs[size_t(r)]);
    if (!go) return;
    const glm::vec3 entrance =
        level->m_cusInitPos ? level->m_cusInitPos->transform.position() : glm::vec3(0.0f);
    const float dx = random.Range(-2.0f, 2.0f);
    const float dz = random.Range(-2.0f, 2.0f);
    go->transform.SetPosition(entrance + glm::vec3(dx, 0.0f, dz));
    Customer* customer = go->GetComponent<Customer>();
    if (!customer) {
        world().Destroy(go);
        return;
    }
    customer->InitCus(std::move(needs));

    if (PairPos* pair = level->GetPairPosCus()) {
        pair->SeatCustomer(customer);
        customer->SetToLineOrDoc2(pair, nullptr);
        m_cusList.push_back(go);
        return;
    }
    Linepos* line = level->GetlinePos();
    if (!line) {
        // No pair and no queue spot: the customer goes at once; the next try comes one spawn
        // interval later.
        world().Destroy(go);
        return;
    }
    customer->SetToLineOrDoc2(nullptr, line);
    m_cusList.push_back(go);
    m_waitForDoc.push_back(customer);
}

void Gamemanager::TotalCheck2() {
    ++matchingPasses;
    const LevelData* level = LevelData::Find(world());
    // The count is read again before each step: a call below may change the list.
    for (size_t i = 0; i < m_wokers.size(); ++i) {
        WokerAI* w = m_wokers[i].get();
        if (!w) continue;
        if (!w->m_pairpos) {
            PairPos* pair = level ? level->GetPairPosWoker() : nullptr;
            if (pair) {
                pair->AssignWorker(w);
                w->SetToGetObj(pair);
            }
        } else if (w->m_customer && w->m_status == WokerStatus::m_wait) {
            w->SetToMachine();
        }
    }
}

void Gamemanager::CheckDoctor2(PairPos* _pair) {
    if (!_pair) return;
    for (size_t i = 0; i < m_wokers.size(); ++i) {
        WokerAI* w = m_wokers[i].get();
        if (w && !w->m_pairpos) {
            w->SetToGetObj(_pair);
            return;
        }
    }
}

void Gamemanager::CheckCustomerToPairpos(PairPos* _pairpos) {
    if (!_pairpos) return;
    // The earliest spawned queued customer moves in; the others keep their spots. A queued
    // customer that no longer exists gives its turn to the next one.
    while (!m_waitForDoc.empty() && !_pairpos->m_curCus) {
        Customer* c = m_waitForDoc.front().get();
        m_waitForDoc.erase(m_waitForDoc.begin());
        if (!c) continue;
        _pairpos->SeatCustomer(c);
        c->LeaveLineToPairpos(_pairpos);
    }
}

void Gamemanager::RemoveCus(eng::GameObject* cus) {
    auto it = std::find_if(m_cusList.begin(), m_cusList.end(),
                           [cus](const auto& r) { return r.raw() == cus; });
    if (it != m_cusList.end()) m_cusList.erase(it);
    m_canCreate = true;
}

void Gamemanager::RemoveCusFromLine(Customer* cus) {
    auto it = std::find_if(m_waitForDoc.begin(), m_waitForDoc.end(),
                           [cus](const auto& r) { return r.raw() == cus; });
    if (it != m_waitForDoc.end()) m_waitForDoc.erase(it);
}

void Gamemanager::TotalCheck() {
    const LevelData* level = LevelData::Find(world());
    if (m_wokers.empty() || !level || !level->m_havemachine) return;
    for (size_t i = 0; i < m_wokers.size(); ++i) {
        WokerAI* w = m_wokers[i].get();
        if (!w || w->m_tarItem) continue;
        if (ItemID* s = level->GetWaitMachine(w)) s->ClaimFor(w);
    }
}
