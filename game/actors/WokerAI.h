#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/math/BigInt.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/actors/Customer.h"
#include "game/core/WokerStatus.h"
#include "game/core/WokerType.h"

namespace eng {
class Animator;
class NavAgent;
}  // namespace eng
class ItemID;
class Linepos;
class PairPos;

// A worker (doctor): waits at an idle spot until it is given a service pair whose customer has
// arrived, takes the order, fetches the crops kind by kind from free stations of that kind
// (one crop per collection time while the station's wait bar fills), hands them over at the
// pair and, when the order is complete, pays the income of every crop it collected for that
// customer, sends the customer off and walks back to an idle spot.
class WokerAI : public eng::Component {
public:
    eng::Ref<eng::NavAgent> m_nav;
    eng::Ref<eng::Animator> m_ani;
    // The hand anchor under which carried crops stack.
    eng::Ref<eng::GameObject> m_holdpos;
    // The customer this worker took the order from; never cleared.
    eng::Ref<Customer> m_customer;
    WokerStatus m_status = WokerStatus::m_idle;
    // The kind of crop the worker is fetching now.
    WokerType m_wokertype = WokerType::m_wt1;
    // The station claimed or last worked at.
    eng::Ref<ItemID> m_tarItem;
    // The idle spot held while idle.
    eng::Ref<Linepos> m_idlePos;
    // The pair being served.
    eng::Ref<PairPos> m_pairpos;
    // The crops carried now, in order of pick-up; emptied by the customer's hand-over.
    std::shared_ptr<CropList> m_takeObj = std::make_shared<CropList>();

    void Awake() override;
    void Start() override;
    void Update() override;

    // Creation: takes the idle spot (marking it taken) and walks to it.
    void InitWoker(WokerType _wokertype, Linepos* _idlepos);
    // Dispatch: takes the pair and walks to its worker spot.
    void SetToGetObj(PairPos* _pair);
    // Looks for a free station of the customer's current kind with a crop ready and walks to
    // it; with none the worker stays as it is.
    void SetToMachine();
    void CheckToMachine();
    void SetSpeed(float _speed);
    // Does nothing: a worker is sent to a customer's pair (SetToGetObj), not to a station.
    void SetToDoc(ItemID* _itemid) { (void)_itemid; }

    // The customer at the pair paces the worker: the order is being taken from it (the first
    // kind, or the next one), the order is taken and the worker looks for a station, or the
    // kind is complete and the worker looks for a station of the next one.
    void TakeOrderOf(Customer* customer);
    void TakeNextOrder();
    void OrderTaken();
    void FetchNextKind();

    // One collection cycle at the claimed station.
    eng::Routine StartDoctoring();
    // At the pair after a batch: hand-over, then the next kind or the payment and departure.
    eng::Routine WokeFinish();

    void DefaltInit();
    void WalkTo(const glm::vec3& tarpos);
    void StopWalk();
    // Picks up one crop onto the stack in the hands.
    void FlyTohand(eng::GameObject* go);

    // What tests may look at: the income collected for the current customer, not yet paid.
    const eng::BigInt& moneyPending() const { return moneynum; }
    const glm::vec3& tarpos() const { return m_tarpos; }

private:
    void ThrowAnim(eng::GameObject* tar, const glm::vec3& target, float time);
    static glm::vec3 Throw(const glm::vec3& start, const glm::vec3& end, float height, float t);
    bool Arrived() const;
    // Claims a station for the current customer and walks to its work spot.
    void Claim(ItemID* item);
    void ReleaseIdleSpot();
    // Takes the first free idle spot and walks to it; with none free the worker walks back to
    // where it first stood idle.
    void GoIdle();

    glm::vec3 m_sclase{1.0f};
    glm::vec3 m_tarpos{0.0f};
    glm::vec3 m_idlepos{0.0f};
    bool m_init = false;
    glm::vec3 lookdir{0.0f};
    eng::BigInt moneynum;
};
