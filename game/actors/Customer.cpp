/*
 * Takes a customer from the queue to a service spot and then to the exit, as a state machine.
 * Walks set m_tarpos and a status, and Update ends the walks to the line and to the spot by
 * distance, then moves the status on. Deliveries count towards m_curneedtype, which advances to
 * the next unfinished kind of the order. The coroutines wait across frames, so they check that the
 * customer still exists before touching its members again.
 */
#include "game/actors/Customer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/actors/CarryArc.h"
#include "game/actors/Walking.h"
#include "game/actors/WokerAI.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/stations/ItemID.h"
#include "game/ui/NeedTypeSgin.h"
#include "game/ui/UIManager.h"

namespace {
// A customer this close to its target (3D, target height 0) has arrived; exactly this far has not.
constexpr float kArrive = 0.3f;
constexpr float kTakeOrderSeconds = 1.1f;
constexpr float kRepeatWalkSeconds = 0.4f;
constexpr float kLeaveSeconds = 10.0f;
constexpr float kArcSeconds = 0.3f;

float StackSpacing() {
    return GamemanagerTunables::Or(Gamemanager::instance.get()).堆叠高度;
}

glm::vec3 PositionOf(const eng::Ref<eng::GameObject>& node) {
    return node ? node->transform.position() : glm::vec3(0.0f);
}
}  // namespace

// The scale is remembered before any walk, because StopWalk hands it to Walking::Stop.
void Customer::Awake() {
    m_sclase = transform().localScale();
}

void Customer::OnDestroy() {
    // The sign hangs on the world layer, which outlives the customer. A customer turned away at
    // once or gone 10 s after paying no longer needs it (it has shrunk away by then); keeping
    // every sign until the level is left would grow the scene by one object per customer.
    if (m_signUI) world().Destroy(m_signUI.get());
}

// The order is stored before DefaltInit runs, since the sign is chosen and filled from it.
void Customer::InitCus(CusNeeds _needs) {
    m_cusNeeds = std::move(_needs);
    m_status = CustomerStatus::m_wait;
    m_curneedtype = m_cusNeeds.GetNotFinishType();
    DefaltInit();
}

// Runs its body once per customer. m_init is set before the manager is looked up, so a customer
// set up without a manager gets no speed and no sign later either.
void Customer::DefaltInit() {
    if (m_init) return;
    m_init = true;
    m_nav = gameObject().GetComponent<eng::NavAgent>();
    m_ani = gameObject().GetComponent<eng::Animator>();
    if (m_ani) {
        m_ani->SetBool("idle", true);
        m_ani->SetBool("walk", false);
    }
    Gamemanager* gm = Gamemanager::instance.get();
    if (!gm) return;
    if (m_nav) m_nav->speed = gm->医生初始移动速度;
    const int kinds = int(m_cusNeeds.m_needsType.size());
    if (!gm->m_needTypeUIPre.empty()) {
        // One sign prefab per number of kinds, limited to those there are: with 3 prefabs, 1 kind
        // takes index 0 and 5 kinds take index 2. An empty order gives -1, which becomes 0.
        const int index = std::clamp(kinds - 1, 0, int(gm->m_needTypeUIPre.size()) - 1);
        if (eng::GameObject* sign =
                world().Instantiate(gm->m_needTypeUIPre[size_t(index)], transform().position())) {
            m_signUI = sign;
            m_ui = sign->GetComponent<NeedTypeSgin>();
            if (m_ui) {
                m_ui->Init(&gameObject(), true, glm::vec3(0.0f));
                m_ui->SetSpr2(m_cusNeeds);
            }
            if (gm->m_worldCanvas) sign->transform.SetParent(&gm->m_worldCanvas->transform, true);
            if (UIManager* ui = UIManager::instance.get()) ui->AddLevelObj(sign);
        }
    }
    m_takeObj.clear();
}

// A service spot wins when both are given; with neither, nothing changes. A place in the line is
// taken here and stays taken until LeaveLineToPairpos frees it.
void Customer::SetToLineOrDoc2(PairPos* _pairpos, Linepos* _linepos) {
    if (_pairpos) {
        m_pairpos = _pairpos;
        WalkTo(PositionOf(_pairpos->m_cusPos));
        m_status = CustomerStatus::m_walkTo;
        Invoke(&Customer::DelayCheckTarpo2, kRepeatWalkSeconds);
    } else if (_linepos) {
        m_linepos = _linepos;
        _linepos->Take();
        WalkTo(_linepos->transform().position());
        m_status = CustomerStatus::m_walkToWait;
    }
}

void Customer::LeaveLineToPairpos(PairPos* _pairpos) {
    m_status = CustomerStatus::m_walkTo;
    if (m_linepos) m_linepos->Free();
    m_linepos.reset();
    m_pairpos = _pairpos;
    if (_pairpos) WalkTo(PositionOf(_pairpos->m_cusPos));
    Invoke(&Customer::DelayCheckTarpo2, kRepeatWalkSeconds);
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->RemoveCusFromLine(this);
    if (m_ui) m_ui->Show(true);
}

void Customer::DelayCheckTarpo2() {
    // Only while still on the way: a customer already at its spot keeps its agent off.
    if (m_pairpos && m_status == CustomerStatus::m_walkTo) WalkTo(PositionOf(m_pairpos->m_cusPos));
}

// The worker is kept in m_woker for the later steps of the service. After the wait both the
// customer and the worker may be gone, so self is tested first and the worker is reached through
// m_woker, not through the raw pointer.
eng::Routine Customer::CheckWait(WokerAI* _woker) {
    const eng::Ref<Customer> self = this;
    if (!_woker) co_return;
    m_woker = _woker;
    _woker->TakeOrderOf(this);
    co_await eng::Wait{kTakeOrderSeconds};
    if (!self || !m_woker) co_return;
    m_woker->OrderTaken();
}

// True only at the moment the count equals the wanted number: with 2 wanted, the first call
// returns false and the second true. The current kind stays as it is; GetObj moves it on.
bool Customer::AddAndCheckOne(int num) {
    (void)num;  // every collected crop is one unit
    m_cusNeeds.AddOne(m_curneedtype, 1);
    return m_cusNeeds.CheckOneFinish(m_curneedtype);
}

bool Customer::CheckAllFinish() const {
    return m_cusNeeds.CheckAllFinish();
}

void Customer::GetObj(const std::shared_ptr<CropList>& obj) {
    if (!m_cusNeeds.CheckAllFinish()) {
        // The sign is given the kind just served, so this comes before m_curneedtype moves on.
        if (m_ui) m_ui->CheckSpr(m_curneedtype);
        m_curneedtype = m_cusNeeds.GetNotFinishType();
    }
    if (obj && !obj->empty()) StartCoroutine(FlyTohand(obj));
}

eng::Routine Customer::CheckWaitForNext() {
    const eng::Ref<Customer> self = this;
    if (!m_woker) co_return;
    m_woker->TakeNextOrder();
    co_await eng::Wait{kTakeOrderSeconds};
    if (!self || !m_woker) co_return;
    m_woker->OrderTaken();
}

void Customer::ServedFrom(ItemID* station) {
    m_tarItem = station;
}

void Customer::Godie() {
    if (m_ui) m_ui->Show(false);
    m_status = CustomerStatus::m_finish;
    // WaitForDoctoring switched the agent off, so it has to be on again before the walk to the
    // exit.
    if (m_nav) m_nav->SetEnabled(true);
    m_tarItem.reset();
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->RemoveCus(&gameObject());
    const LevelData* level = LevelData::Find(world());
    if (level) WalkTo(PositionOf(level->m_cusEndpos));
    // In m_finish Update no longer checks for arrival, so the customer is removed by time,
    // wherever it is by then.
    world().Destroy(&gameObject(), kLeaveSeconds);
}

// Counts one unit and decides what the worker does next. For an order of 2 of one kind and 1 of
// another, the first call starts another round of service, the second switches kind and has the
// worker fetch it, and the third hides the sign and returns true.
bool Customer::AddAndCheckFinsh(int num) {
    (void)num;
    m_cusNeeds.AddOne(m_curneedtype, 1);
    if (m_cusNeeds.CheckOneFinish(m_curneedtype)) {
        if (m_cusNeeds.CheckAllFinish()) {
            if (m_ui) m_ui->Show(false);
            return true;
        }
        m_curneedtype = m_cusNeeds.GetNotFinishType();
        if (m_woker) m_woker->FetchNextKind();
        return false;
    }
    if (m_woker) StartCoroutine(m_woker->StartDoctoring());
    return false;
}

void Customer::WalkTo(const glm::vec3& tarpos) {
    // The target is flattened to height 0 while Arrived measures in 3D, so a customer standing 0.3
    // or more above the ground would never arrive.
    m_tarpos = glm::vec3(tarpos.x, 0.0f, tarpos.z);
    Walking::Start(m_nav, m_ani, m_tarpos);
}

void Customer::StopWalk() {
    Walking::Stop(gameObject(), m_nav, m_ani, m_sclase);
}

void Customer::WaitForDoctoring() {
    if (m_ui) m_ui->Show(true);
    m_status = CustomerStatus::m_beDoctoring;
    // With the agent off, the customer stays at its spot; Update then slides it over the last
    // stretch with a tween.
    if (m_nav) m_nav->SetEnabled(false);
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->CheckDoctor2(m_pairpos.get());
}

bool Customer::Arrived() const {
    // Offsets of 0.2 on both x and z give about 0.28, which has arrived; 0.2 and 0.25 give about
    // 0.32, which has not.
    return glm::distance(transform().position(), m_tarpos) < kArrive;
}

void Customer::Update() {
    switch (m_status) {
        case CustomerStatus::m_walkToWait:
            if (!Arrived()) break;
            StopWalk();
            m_status = CustomerStatus::m_wait;
            if (const LevelData* level = LevelData::Find(world()); level && level->关卡id == 0) {
                // In level 0 a waiting customer faces along negative z.
                transform().LookAt(transform().position() - glm::vec3(0.0f, 0.0f, 1.0f));
            }
            break;
        case CustomerStatus::m_walkTo:
            if (!Arrived()) break;
            StopWalk();
            WaitForDoctoring();
            world().Get<eng::Tweens>().Move(gameObject(), m_tarpos, 0.2f);
            break;
        case CustomerStatus::m_beDoctoring:
            if (m_pairpos && m_pairpos->m_wokerPos)
                transform().LookAt(m_pairpos->m_wokerPos->transform.position());
            break;
        case CustomerStatus::m_wait:
        case CustomerStatus::m_finish:
            break;
    }
}

// Takes the crops from the back of the list, one per step: a list of 3 goes 2, 1, 0. The list is
// shared, so it outlives the caller, but its length must not change before the clear at the end,
// or the indices shift.
eng::Routine Customer::FlyTohand(std::shared_ptr<CropList> go) {
    const eng::Ref<Customer> self = this;
    const float spacing = StackSpacing();
    for (size_t i = 0; i < go->size(); ++i) {
        eng::GameObject* crop = (*go)[go->size() - 1 - i].get();
        if (crop) {
            // The slot counts everything already held, so a second batch lands on top of the
            // first: with 2 in hand, the next crop takes slot 2.
            const int k = int(m_takeObj.size());
            m_takeObj.push_back(crop);
            eng::Transform* anchor = m_holdpos ? &m_holdpos->transform : &transform();
            crop->transform.SetParent(anchor, true);
            ThrowAnim(crop, CarryArc::StackSlot(k, spacing), kArcSeconds);
        }
        co_await eng::Wait{Customer::kHandOverStep};
        if (!self) co_return;
    }
    go->clear();
}

void Customer::ThrowAnim(eng::GameObject* tar, const glm::vec3& target, float time) {
    CarryArc::ThrowAnim(tar, target, time);
}

glm::vec3 Customer::Throw(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    return CarryArc::Throw(start, end, height, t);
}
