#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/actors/CusNeeds.h"
#include "game/core/CustomerStatus.h"
#include "game/core/WokerType.h"

namespace eng {
class Animator;
class NavAgent;
}  // namespace eng
class ItemID;
class Linepos;
class NeedTypeSgin;
class PairPos;
class WokerAI;

// The crops a worker carries: shared, so that a hand-over under way keeps its list even if the
// worker is gone before the last crop has left.
using CropList = std::vector<eng::Ref<eng::GameObject>>;

// A customer (patient) of the shop: walks in with an order, waits at a service pair or in the
// queue, receives its crops kind by kind from the worker who serves it and walks out. It also
// holds the two short routines that pace its worker at the pair (order taking before the first
// kind and between kinds); the worker starts them and owns them.
class Customer : public eng::Component {
public:
    // Seconds between two crops flying into a customer's hands.
    static constexpr float kHandOverStep = 0.1f;

    eng::Ref<eng::NavAgent> m_nav;
    eng::Ref<eng::Animator> m_ani;
    CustomerStatus m_status = CustomerStatus::m_walkTo;
    // The kind served now; after the last hand-over it keeps the last kind.
    WokerType m_curneedtype = WokerType::m_null;
    CusNeeds m_cusNeeds;
    // The station working for this customer now (set by its worker through ServedFrom; nothing
    // reads it back).
    eng::Ref<ItemID> m_tarItem;
    // The queue spot held while queueing.
    eng::Ref<Linepos> m_linepos;
    // The service pair the customer walks to or stands at.
    eng::Ref<PairPos> m_pairpos;
    // The worker serving this customer, from its arrival at the pair.
    eng::Ref<WokerAI> m_woker;
    // Set by the scene; read by nothing.
    eng::Ref<eng::GameObject> m_beingPos;
    // The hand anchor under which received crops stack.
    eng::Ref<eng::GameObject> m_holdpos;

    void Awake() override;
    void Update() override;
    // The need sign goes with its customer (see Customer.cpp).
    void OnDestroy() override;

    // Takes the order and makes the need sign. Called once, right after creation.
    void InitCus(CusNeeds _needs);
    // Sends the new customer to the pair when one is given, otherwise to the queue spot.
    void SetToLineOrDoc2(PairPos* _pairpos, Linepos* _linepos);
    // A pair has freed up for this queued customer: it gives up its spot and walks there.
    void LeaveLineToPairpos(PairPos* _pairpos);
    // Repeats the walk order to the pair's customer spot.
    void DelayCheckTarpo2();
    // Does nothing: a new customer goes to a service pair or a queue spot (SetToLineOrDoc2).
    void SetToLineOrDoc(ItemID* _itemid, Linepos* _linepos) {
        (void)_itemid;
        (void)_linepos;
    }
    // Does nothing: the walk to a pair is repeated by DelayCheckTarpo2.
    void DelayCheckTarpo() {}
    // Does nothing: a queued customer leaves for a freed pair by LeaveLineToPairpos.
    void LeaveLineToDoc(ItemID* _itemid) { (void)_itemid; }

    // Order taking before the first kind: 1.1 s of m_taking, then the worker looks for a
    // station. Started (and owned) by the worker.
    eng::Routine CheckWait(WokerAI* _woker);
    // One unit of the current kind was collected; true when that kind is now exactly complete.
    bool AddAndCheckOne(int num);
    bool CheckAllFinish() const;
    // The worker hands over the crops it carries; the list is emptied once all have flown.
    void GetObj(const std::shared_ptr<CropList>& obj);
    // Order taking between kinds. Started (and owned) by the worker.
    eng::Routine CheckWaitForNext();
    // The station the worker has claimed for this customer.
    void ServedFrom(ItemID* station);
    // Paid: hide the sign, leave for the exit, disappear 10 s later.
    void Godie();
    // A one-call variant of serving that the shop's flow does not use.
    bool AddAndCheckFinsh(int num);

    void DefaltInit();
    void WalkTo(const glm::vec3& tarpos);
    void StopWalk();
    // Arrival at the pair: sign shown, agent off, a worker asked for.
    void WaitForDoctoring();
    // The hand-over: the top of the worker's stack first, one crop every 0.1 s.
    eng::Routine FlyTohand(std::shared_ptr<CropList> go);

    // What tests and the renderer may look at.
    const glm::vec3& tarpos() const { return m_tarpos; }
    const CropList& takeObj() const { return m_takeObj; }
    eng::GameObject* signUI() const { return m_signUI.get(); }

private:
    void ThrowAnim(eng::GameObject* tar, const glm::vec3& target, float time);
    static glm::vec3 Throw(const glm::vec3& start, const glm::vec3& end, float height, float t);
    bool Arrived() const;

    glm::vec3 m_sclase{1.0f};
    glm::vec3 m_tarpos{0.0f};
    glm::vec3 m_idlepos{0.0f};
    bool m_init = false;
    eng::Ref<eng::GameObject> m_signUI;
    CropList m_takeObj;
    eng::Ref<NeedTypeSgin> m_ui;
};
