/*
 * Steps a worker through serving one customer: Update acts on the status, mostly waiting for
 * arrivals, while two routines cover the timed parts. SetToGetObj must come first, because the
 * station search, the collecting and the hand-over all reach the customer through m_pairpos.
 * StartDoctoring gathers crops in m_takeObj and their income in moneynum; WokeFinish gives the
 * crops to the customer, pays the sum when the whole order is complete and frees the pair. In
 * between, the customer's order-taking routines pace the worker by changing its status.
 */
#include "game/actors/WokerAI.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/actors/CarryArc.h"
#include "game/actors/Customer.h"
#include "game/actors/Walking.h"
#include "game/core/Info.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/core/Standpos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/stations/ItemID.h"
#include "game/ui/Waiting.h"

namespace {
// A worker this close to its target (3D, target height 0) has arrived; exactly this far has not.
constexpr float kArrive = 0.4f;
constexpr float kArcSeconds = 0.3f;

const Gamemanager* Manager() {
    return Gamemanager::instance.get();
}

glm::vec3 WorkSpot(const ItemID& item) {
    return item.m_doctoringpos ? item.m_doctoringpos->transform().position()
                               : item.transform().position();
}

glm::vec3 WorkerSpot(const PairPos& pair) {
    return pair.m_wokerPos ? pair.m_wokerPos->transform.position() : pair.transform().position();
}
}  // namespace

void WokerAI::Awake() {
    m_sclase = transform().localScale();
}

void WokerAI::Start() {
    DefaltInit();
    if (!m_takeObj) m_takeObj = std::make_shared<CropList>();
}

// Reached from both Start and InitWoker, whichever runs first; m_init makes the second call a
// no-op, so a speed set through SetSpeed in between is not overwritten.
void WokerAI::DefaltInit() {
    if (m_init) return;
    m_init = true;
    m_nav = gameObject().GetComponent<eng::NavAgent>();
    m_ani = gameObject().GetComponent<eng::Animator>();
    if (m_ani) {
        m_ani->SetBool("idle", true);
        m_ani->SetBool("walk", false);
    }
    if (m_nav && Manager()) m_nav->speed = Manager()->医生初始移动速度;
}

void WokerAI::InitWoker(WokerType _wokertype, Linepos* _idlepos) {
    DefaltInit();
    m_idlePos = _idlepos;
    m_status = WokerStatus::m_idle;
    m_wokertype = _wokertype;
    // Without a free idle spot the worker stays where it was made, ready for work.
    const glm::vec3 at = _idlepos ? _idlepos->transform().position() : transform().position();
    m_idlepos = glm::vec3(at.x, 0.0f, at.z);
    if (_idlepos) _idlepos->Take();
    WalkTo(m_idlepos);
}

void WokerAI::SetToGetObj(PairPos* _pair) {
    if (!_pair) return;
    m_pairpos = _pair;
    // With no customer at the pair the worker keeps its previous kind; SetToMachine reads the kind
    // again before searching.
    if (_pair->m_curCus) m_wokertype = _pair->m_curCus->m_curneedtype;
    _pair->AssignWorker(this);
    WalkTo(WorkerSpot(*_pair));
    ReleaseIdleSpot();
    m_status = WokerStatus::m_walkToTake;
}

// The status changes only once a station is claimed, so on failure the caller's status decides
// what happens next. The kind is copied from the customer before the search, which is given
// nothing but this worker.
void WokerAI::SetToMachine() {
    Customer* customer = m_pairpos ? m_pairpos->m_curCus.get() : nullptr;
    if (!customer) return;
    m_wokertype = customer->m_curneedtype;
    const LevelData* level = LevelData::Find(world());
    ItemID* item = level ? level->GetWaitMachine2(this) : nullptr;
    if (!item) return;
    Claim(item);
    m_status = WokerStatus::m_walkTo;
}

void WokerAI::Claim(ItemID* item) {
    // The old station is given up before the new one is claimed; in the reverse order, getting the
    // same station again would release the fresh claim.
    if (m_tarItem) m_tarItem->ReleaseBy(this);
    m_tarItem = item;
    if (m_pairpos && m_pairpos->m_curCus) m_pairpos->m_curCus->ServedFrom(item);
    item->ClaimFor(this);
    WalkTo(WorkSpot(*item));
}

void WokerAI::TakeOrderOf(Customer* customer) {
    m_status = WokerStatus::m_taking;
    m_customer = customer;
}

void WokerAI::TakeNextOrder() {
    m_status = WokerStatus::m_taking;
}

void WokerAI::OrderTaken() {
    // If no station is found the worker stays in m_wait, where Update does nothing; another
    // CheckToMachine call is needed to search again.
    m_status = WokerStatus::m_wait;
    SetToMachine();
}

void WokerAI::FetchNextKind() {
    // Unlike m_wait, this status makes Update repeat the search each frame until a station is
    // claimed.
    m_status = WokerStatus::m_stopwait;
    SetToMachine();
}

void WokerAI::CheckToMachine() {
    if (m_status == WokerStatus::m_wait) SetToMachine();
}

void WokerAI::SetSpeed(float _speed) {
    if (m_nav) m_nav->speed = _speed;
}

void WokerAI::ReleaseIdleSpot() {
    if (m_idlePos) m_idlePos->Free();
    m_idlePos.reset();
}

void WokerAI::WalkTo(const glm::vec3& tarpos) {
    // Arrival is measured against this flattened copy, while the agent receives the destination
    // with its height.
    m_tarpos = glm::vec3(tarpos.x, 0.0f, tarpos.z);
    Walking::Start(m_nav, m_ani, tarpos);
}

void WokerAI::StopWalk() {
    Walking::Stop(gameObject(), m_nav, m_ani, m_sclase);
}

bool WokerAI::Arrived() const {
    // Height uses up part of the radius: standing 0.3 above the ground, the worker must come
    // within about 0.26 horizontally, since 0.4² - 0.3² = 0.07.
    return glm::distance(transform().position(), m_tarpos) < kArrive;
}

void WokerAI::Update() {
    switch (m_status) {
        case WokerStatus::m_walkTo:
            if (!Arrived()) break;
            StopWalk();
            StartDoctoring();
            break;
        case WokerStatus::m_walkToTake:
            if (m_nav) m_nav->isStopped = false;
            if (!Arrived()) break;
            StopWalk();
            if (m_pairpos && m_pairpos->m_curCus)
                StartCoroutine(m_pairpos->m_curCus->CheckWait(this));
            break;
        case WokerStatus::m_doctoring:
            if (m_tarItem) {
                const glm::vec3 at = transform().position();
                const glm::vec3 item = m_tarItem->transform().position();
                // Dropping the height difference turns the worker towards the station without
                // tilting it up or down.
                lookdir = glm::vec3(item.x - at.x, 0.0f, item.z - at.z);
                transform().LookAt(at + lookdir);
            }
            break;
        case WokerStatus::m_waitForCrop:
            if (m_tarItem && m_tarItem->CheckHaveCrop()) StartDoctoring();
            // An empty station is left only if another one is found; otherwise the worker keeps
            // its claim and looks at both again next frame.
            if (m_tarItem && !m_tarItem->CheckHaveCrop()) {
                const LevelData* level = LevelData::Find(world());
                if (ItemID* other = level ? level->GetWaitMachine2(this) : nullptr) {
                    Claim(other);
                    ReleaseIdleSpot();
                    m_status = WokerStatus::m_walkTo;
                }
            }
            break;
        case WokerStatus::m_stopwait:
            SetToMachine();
            break;
        case WokerStatus::m_walkBack:
            if (m_nav) m_nav->isStopped = false;
            if (!Arrived()) break;
            StopWalk();
            WokeFinish();
            break;
        case WokerStatus::m_finish:
            if (!Arrived()) break;
            StopWalk();
            m_status = WokerStatus::m_idle;
            break;
        case WokerStatus::m_idle:
            // The walk to the idle spot ends on arrival, so an idle worker stands still. No
            // scale tween here: a worker that has just popped in keeps its pop-in.
            if (m_nav && !m_nav->isStopped && Arrived()) {
                m_nav->isStopped = true;
                if (m_ani) {
                    m_ani->SetBool("idle", true);
                    m_ani->SetBool("walk", false);
                }
            }
            break;
        case WokerStatus::m_wait:
        case WokerStatus::m_taking:
            break;
    }
}

// Each run collects at most one crop. For a need of three, the first two runs end in
// m_waitForCrop, from which Update starts another once a crop is ready; the third makes
// AddAndCheckOne return true and sends the worker back to the pair.
eng::Routine WokerAI::StartDoctoring() {
    const eng::Ref<WokerAI> self = this;
    m_status = WokerStatus::m_doctoring;
    const eng::Ref<Customer> customer = m_pairpos ? m_pairpos->m_curCus : nullptr;
    if (m_nav) m_nav->SetEnabled(false);
    const float t = GamemanagerTunables::Or(Manager()).收取庄家的速度;
    if (m_tarItem && m_tarItem->m_ui) m_tarItem->m_ui->LoadNow(t);
    co_await eng::Wait{t};
    // The worker may have been destroyed during the wait, so members must not be touched before
    // this test.
    if (!self) co_return;
    // The crop is taken after the wait, not reserved before it; if none is there by then, nothing
    // is counted or earned.
    eng::GameObject* crop = m_tarItem ? m_tarItem->GetOneCrop() : nullptr;
    if (!crop) {
        m_status = WokerStatus::m_waitForCrop;
        co_return;
    }
    FlyTohand(crop);
    if (const LevelData* level = LevelData::Find(world()))
        moneynum += level->GetInfo(m_tarItem.get(), Info::m_income);
    if (customer && customer->AddAndCheckOne(1)) {
        // The agent was switched off for the collecting and has to be on again for the walk back.
        if (m_nav) m_nav->SetEnabled(true);
        m_status = WokerStatus::m_walkBack;
        if (m_pairpos) WalkTo(WorkerSpot(*m_pairpos));
        if (m_tarItem) m_tarItem->Free();
        co_return;
    }
    m_status = WokerStatus::m_waitForCrop;
}

eng::Routine WokerAI::WokeFinish() {
    const eng::Ref<WokerAI> self = this;
    const eng::Ref<Customer> customer = m_pairpos ? m_pairpos->m_curCus : nullptr;
    if (!customer) {
        // The customer is gone (only when the level is being cleared): nothing to hand over.
        m_status = WokerStatus::m_idle;
        m_pairpos.reset();
        GoIdle();
        co_return;
    }
    customer->GetObj(m_takeObj);
    // With kinds still open, the pair, the customer and the unpaid income are kept, and the
    // customer's routine leads on to the next kind.
    if (!customer->CheckAllFinish()) {
        StartCoroutine(customer->CheckWaitForNext());
        co_return;
    }
    m_status = WokerStatus::m_finish;
    if (Gamemanager* gm = Gamemanager::instance.get()) {
        StartCoroutine(gm->PayEffect(customer->transform().position(), moneynum));
    }
    moneynum = 0;
    m_tarItem.reset();
    // The hand-over empties the list only after the last crop has flown, so its size still gives
    // the full count here: three crops make 3 * 0.1 + 0.5 = 0.8 s before the customer leaves.
    const float wait = float(m_takeObj->size()) * Customer::kHandOverStep + 0.5f;
    co_await eng::Wait{wait};
    if (!self) co_return;
    if (customer) customer->Godie();
    GoIdle();
    const eng::Ref<PairPos> pair = m_pairpos;
    if (pair) {
        // The pair is freed before the manager is asked to fill it, so the check finds it vacant.
        pair->Free();
        if (Gamemanager* gm = Gamemanager::instance.get()) gm->CheckCustomerToPairpos(pair.get());
    }
    m_pairpos.reset();
}

void WokerAI::GoIdle() {
    const LevelData* level = LevelData::Find(world());
    Linepos* idle = level ? level->GetDoctorIdlePos() : nullptr;
    if (!idle) {
        // Every idle spot is taken: back to where this worker first stood idle, holding none.
        WalkTo(m_idlepos);
        return;
    }
    m_idlePos = idle;
    idle->Take();
    WalkTo(idle->transform().position());
}

void WokerAI::FlyTohand(eng::GameObject* go) {
    if (!go) return;
    // Read before the push, so the first crop gets slot 0 and the third slot 2.
    const int k = int(m_takeObj->size());
    m_takeObj->push_back(go);
    go->transform.SetParent(m_holdpos ? &m_holdpos->transform : &transform(), true);
    ThrowAnim(go, CarryArc::StackSlot(k, GamemanagerTunables::Or(Manager()).堆叠高度), kArcSeconds);
}

void WokerAI::ThrowAnim(eng::GameObject* tar, const glm::vec3& target, float time) {
    CarryArc::ThrowAnim(tar, target, time);
}

glm::vec3 WokerAI::Throw(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    return CarryArc::Throw(start, end, height, t);
}
