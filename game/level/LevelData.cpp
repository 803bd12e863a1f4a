#include "game/level/LevelData.h"

#include <algorithm>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/camera/FollowRig.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/actors/CusNeeds.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/camera/CameraMove.h"
#include "game/flow/Gamemanager.h"
#include "game/level/TaskString.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "game/wallet/SavedRanges.h"

using SaveKeys::Key;

namespace {

// Element i of a price array as a big integer. Level files are checked when they load, so a
// bad entry here means a level built in code; it is logged and counts as 0.
eng::BigInt Price(const std::vector<std::string>& texts, size_t i, const char* field) {
    if (i < texts.size()) {
        if (auto value = eng::BigInt::Parse(texts[i])) return *value;
    }
    eng::Log::Error(std::string("level price ") + field + "[" + std::to_string(i) +
                    "] is missing or not decimal digits");
    return eng::BigInt(0);
}

// A power computed in single precision, truncated to a big integer.
eng::BigInt PowTrunc(float base, int exponent) {
    return eng::BigInt(eng::PowF(base, float(exponent)));
}

int KindNumber(WokerType type) {
    return int(type);
}

}  // namespace

LevelData* LevelData::Find(const eng::World& world) {
    eng::GameObject* go = world.Find("JustLevel");
    return go ? go->GetComponent<LevelData>() : nullptr;
}

void LevelData::Start() {
    InitDoctorIdlePos();
    InitLevelData(Gamemanager::instance.get());
    if (UIManager* ui = UIManager::instance.get()) ui->InitData();
    StartInit();
    if (SaveManager* wallet = SaveManager::instance.get()) {
        wallet->UpdateMoneyText();
        wallet->UpdateDiamondText();
    }
    HandOverCamera();
}

void LevelData::HandOverCamera() {
    const Gamemanager* gm = Gamemanager::instance.get();
    eng::GameObject* gameRig = gm ? gm->m_cinecamera.get() : nullptr;
    eng::GameObject* levelRig = m_cinecamera.get();
    if (!gameRig || !levelRig) return;
    gameRig->SetActive(false);
    const eng::FollowRig* from = gameRig->GetComponent<eng::FollowRig>();
    eng::FollowRig* to = levelRig->GetComponent<eng::FollowRig>();
    if (from && from->follow) from->follow->transform.SetPosition(CameraMove::kFollowedStart);
    if (from && to) {
        to->lookAt = from->lookAt;
        to->follow = from->follow;
    }
    levelRig->SetActive(true);
}

void LevelData::InitLevelData(Gamemanager* instance) {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const int L = 关卡id;
    m_gamemanager = instance;
    for (auto& list : m_machineObjs) list.clear();
    for (int k = 0; k < kStationKindCount; ++k) {
        if (!store.HasKey(Key(SaveKeys::kMachineCurGrade, L, k))) {
            store.SetInt(Key(SaveKeys::kMachineCurGrade, L, k), 1);
            store.SetInt(Key(SaveKeys::kMachineIncomeRate, L, k), 1);
            store.SetInt(Key(SaveKeys::kMachineNeedTimeRate, L, k), 0);
        }
        store.SetInt(Key(SaveKeys::kMachineUpgradeUI, L, k), 0);
    }
    if (!store.HasKey(Key(SaveKeys::kTotalIncomeRate, L))) {
        store.SetInt(Key(SaveKeys::kTotalIncomeRate, L), 1);
        store.SetInt(Key(SaveKeys::kTotalMoveSpeedRate, L), 0);
        store.SetInt(Key(SaveKeys::kTotalWokerNum, L), 0);
        store.SetInt(Key(SaveKeys::kTotalMaxCustomerNum, L), 2);
    }
    // Values a hand-edited save holds outside what play can make are brought back into range.
    SavedRanges::CheckLevel(store, L, TopGrade());
    RegisterUnlocks();
    升级花费增长率 = L == 0 ? 0.26f : 0.2f;
    m_curMaxnum = m_maxCusNum;
    LoadTasks();
    if (!store.HasKey(SaveKeys::kMoney)) {
        store.SetString(SaveKeys::kMoney, "0");
        store.SetString(SaveKeys::kDiamond, "1");
    }
    if (!store.HasKey(Key(SaveKeys::kLevelInitMoney, L))) {
        const std::vector<int>* table = instance ? &instance->初始金额 : nullptr;
        if (table && L >= 0 && size_t(L) < table->size()) {
            store.SetInt(Key(SaveKeys::kLevelInitMoney, L), 1);
            store.SetString(SaveKeys::kMoney, std::to_string((*table)[size_t(L)]));
        } else {
            // The first visit stays unmarked, so that the starting money is paid once it is known.
            eng::Log::Error("no starting money for level " + std::to_string(L));
        }
    }
}

void LevelData::LoadTasks() {
    m_taskData = TaskData{};
    const std::string list = "taskdata" + std::to_string(关卡id);
    const std::string texts = "Data/taskstate_" + std::to_string(关卡id);
    const eng::Assets& assets = world().Get<eng::Assets>();
    if (!assets.Exists(list)) return;
    try {
        TaskData data = TaskData::Load(assets, list);
        const TaskString s = TaskString::Load(assets, texts);
        const size_t n = size_t(data.m_tasknum);
        if (s.任务陈述.size() < n || s.奖励数值.size() < n || s.任务类型id.size() < n ||
            s.涉及机械id.size() < n) {
            throw eng::AssetError(assets.Resolve(texts) + ": every array needs " +
                                  std::to_string(n) + " entries, one per task of " +
                                  assets.Resolve(list));
        }
        // A task that cannot be played is left out alone; the others keep their ids, and so
        // their saved keys.
        std::vector<OneTaskData> kept;
        for (size_t i = 0; i < n; ++i) {
            OneTaskData& task = data.m_task[i];
            if (const std::string problem = s.EntryProblem(i); !problem.empty()) {
                eng::Log::Error(assets.Resolve(texts) + ": task " + std::to_string(i) + " (\"" +
                                task.m_taskName + "\") of level " + std::to_string(关卡id) +
                                " is left out: " + problem);
                continue;
            }
            task.m_taskid = int(i);
            task.m_awardNum = float(s.奖励数值[i]);
            task.m_taskType = TaskType(s.任务类型id[i]);
            task.涉及到的机器种类 = WokerType(s.涉及机械id[i]);
            task.m_taskState = s.任务陈述[i];
            kept.push_back(std::move(task));
        }
        data.m_task = std::move(kept);
        data.m_tasknum = int(data.m_task.size());
        m_taskData = std::move(data);
    } catch (const eng::AssetError& e) {
        // The level plays on without tasks.
        eng::Log::Error(std::string("the tasks of level ") + std::to_string(关卡id) +
                        " cannot be read: " + e.what());
    }
}

void LevelData::RegisterUnlocks() {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const int L = 关卡id;
    for (size_t i = 0; i < m_unlockFisrt.size(); ++i) {
        UnlockFirst* area = m_unlockFisrt[i].get();
        if (!area) continue;
        area->m_itemTypeId = int(i);
        area->InitUpgradeUI();
        if (!store.HasKey(Key(SaveKeys::kFirstLock, L, int(i)))) {
            store.SetInt(Key(SaveKeys::kFirstLockShow, L, int(i)), 1);
            store.SetInt(Key(SaveKeys::kFirstLock, L, int(i)), 0);
        }
    }
    for (size_t i = 0; i < m_allLocks.size(); ++i) {
        UnlockBox* box = m_allLocks[i].get();
        if (!box) continue;
        box->m_unLockSortID = int(i);
        box->gameObject().SetActive(false);
        if (!store.HasKey(Key(SaveKeys::kBoxLock, L, int(i)))) {
            store.SetInt(Key(SaveKeys::kBoxLockShow, L, int(i)), 0);
            store.SetInt(Key(SaveKeys::kBoxLock, L, int(i)), 0);
        }
    }
}

void LevelData::StartInit() {
    if (UIManager* ui = UIManager::instance.get()) {
        ui->CloseUI();
        ui->InitTaskData();
    }
    CopyCameraLimits();
    if (UnlockBox* first = m_firstwoker.get()) first->SelfCreate();
    RestoreUnlocks();
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->InitAllWoker(关卡id);
    CheckIfShowUpgrade();
    UpdateFirstUI();
    UpdateSpeed();
    UpdateMaxCus();
}

void LevelData::CopyCameraLimits() const {
    const Gamemanager* gm = Gamemanager::instance.get();
    CameraMove* pan = gm ? gm->m_camera.get() : nullptr;
    if (!pan) return;
    pan->m_limitmin = m_limitmin;
    pan->m_limitmax = m_limitmax;
    if (m_movespeed) pan->m_movespeed = *m_movespeed;
}

void LevelData::RestoreUnlocks() {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const int L = 关卡id;
    for (size_t i = m_unlockFisrt.size(); i-- > 0;) {
        UnlockFirst* area = m_unlockFisrt[i].get();
        if (!area || store.GetInt(Key(SaveKeys::kFirstLockShow, L, area->m_itemTypeId)) != 1)
            continue;
        area->gameObject().SetActive(true);
        if (store.GetInt(Key(SaveKeys::kFirstLock, L, area->m_itemTypeId)) == 1)
            area->SelfCheck(true);
    }
    for (size_t i = m_allLocks.size(); i-- > 0;) {
        if (i >= m_allLocks.size()) continue;
        UnlockBox* box = m_allLocks[i].get();
        if (!box || store.GetInt(Key(SaveKeys::kBoxLockShow, L, box->m_unLockSortID)) != 1)
            continue;
        box->gameObject().SetActive(true);
        box->SelfCheck();
    }
}

void LevelData::ShowUnlockBox(bool iswoker, WokerType _type) {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    for (const auto& ref : m_allLocks) {
        UnlockBox* box = ref.get();
        if (!box || box->m_isDoctor != iswoker || box->m_objtype != _type) continue;
        const std::string shown = Key(SaveKeys::kBoxLockShow, 关卡id, box->m_unLockSortID);
        if (store.GetInt(shown) != 0) continue;
        store.SetInt(shown, 1);
        box->gameObject().SetActive(true);
        return;
    }
}

void LevelData::UnlockSomething(const UnlockBox* _box) {
    if (_box)
        world().Get<eng::KeyValueStore>().SetInt(
            Key(SaveKeys::kBoxLock, 关卡id, _box->m_unLockSortID), 1);
}

void LevelData::DestroyBox(const UnlockBox* _wokerbox) {
    if (!_wokerbox) return;
    world().Get<eng::KeyValueStore>().SetInt(
        Key(SaveKeys::kAddWokerUnlockBox, 关卡id, _wokerbox->m_addindex), 1);
    auto& list = m_allwokerBox;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [_wokerbox](const eng::Ref<UnlockBox>& b) { return b == _wokerbox; }),
               list.end());
}

void LevelData::UpdateFirstUI() {
    for (const auto& area : m_unlockFisrt) {
        if (area) area->UpdateUI();
    }
}

bool LevelData::IsSceneBox(const UnlockBox* _box) const {
    return _box && std::find(m_allLocks.begin(), m_allLocks.end(), _box) != m_allLocks.end();
}

void LevelData::RemoveLock(const UnlockBox* _box) {
    m_allLocks.erase(std::remove_if(m_allLocks.begin(), m_allLocks.end(),
                                    [_box](const eng::Ref<UnlockBox>& b) { return b == _box; }),
                     m_allLocks.end());
}

int LevelData::Grade(const ItemID* _item) const {
    return world().Get<eng::KeyValueStore>().GetInt(
        Key(SaveKeys::kMachineCurGrade, 关卡id, _item->m_itemTypeId));
}

int LevelData::TopGrade() const {
    const Gamemanager* gm = Gamemanager::instance.get();
    if (gm && 关卡id >= 0 && size_t(关卡id) < gm->机器最高等级.size())
        return gm->机器最高等级[size_t(关卡id)];
    eng::Log::Error("no top station grade for level " + std::to_string(关卡id));
    return 1;
}

eng::BigInt LevelData::GradeValue(const eng::BigInt& base, float rate, int grade) {
    eng::BigInt r = BigPow(rate + 1.0f, grade - 1, base);
    if ((r - base).Sign() <= 0) r += 1;
    return r;
}

float LevelData::ServiceTime(const ItemID* _item) const {
    const float gain = GamemanagerTunables::Or(Gamemanager::instance.get()).看病时间增益率;
    const int steps = world().Get<eng::KeyValueStore>().GetInt(
        Key(SaveKeys::kMachineNeedTimeRate, 关卡id, KindNumber(_item->m_type)));
    const size_t i = size_t(GetIndexByType(_item->m_type));
    const float base = i < 初始治理所需时间.size() ? 初始治理所需时间[i] : 0.0f;
    return eng::PowF(1.0f - gain, float(steps)) * base;
}

eng::BigInt LevelData::GetInfo(const ItemID* _item, Info _info) const {
    const int L = 关卡id;
    const int i = GetIndexByType(_item->m_type);
    switch (_info) {
        case Info::m_level:
            return eng::BigInt(Grade(_item));
        case Info::m_income: {
            const eng::BigInt base = Price(初始售价, 0, "初始售价") * PowTrunc(40.0f, i);
            const eng::BigInt r = GradeValue(base, 单体等级收益涨幅, Grade(_item));
            return r *
                   eng::BigInt(world().Get<eng::KeyValueStore>().GetInt(
                       Key(SaveKeys::kMachineIncomeRate, L, _item->m_itemTypeId))) *
                   eng::BigInt(world().Get<eng::KeyValueStore>().GetInt(
                       Key(SaveKeys::kTotalIncomeRate, L)));
        }
        case Info::m_time:
            return eng::BigInt(ServiceTime(_item));
        case Info::m_upgradeNeedNum:
            return GradeValue(Price(初始升级花费, size_t(i), "初始升级花费"), 升级花费增长率,
                              Grade(_item));
    }
    return eng::BigInt(0);
}

float LevelData::GetInfo2(const ItemID* _item, Info _info) const {
    if (_info == Info::m_level) return float(Grade(_item));
    if (_info == Info::m_time) return ServiceTime(_item);
    return 0.0f;
}

eng::BigInt LevelData::BigPow(float pow1, int times, eng::BigInt startnum) {
    const float hundredfold = pow1 * 100.0f;  // single precision: 1.26f * 100 is 126
    const eng::BigInt p(hundredfold);
    const eng::BigInt share = eng::BigInt(100) * (p - eng::BigInt(100));
    const eng::BigInt least(10000);
    for (int n = 0; n < times; ++n) {
        eng::BigInt t = startnum * share;
        if (t < least) t = least;
        startnum += t / least;
    }
    return startnum;
}

eng::BigInt LevelData::GetRundInt(eng::BigInt _value) {
    eng::BigInt scale(1);
    const eng::BigInt thousand(1000);
    while (_value > thousand) {
        _value /= thousand;
        scale *= thousand;
    }
    return _value * scale;
}

eng::BigInt LevelData::GetMaxNeedNum() const {
    const int kinds = int(本关包含的设备.size());
    const eng::BigInt base = Price(初始升级花费, 0, "初始升级花费") * PowTrunc(50.0f, kinds - 1);
    eng::BigInt r = BigPow(升级花费增长率 + 1.0f, TopGrade() - 1, base);
    r = r * eng::BigInt(130) / eng::BigInt(100);
    return GetRundInt(r);
}

eng::BigInt LevelData::GetUnlockPrice(WokerType _type) const {
    return Price(解锁金额, 0, "解锁金额") * PowTrunc(50.0f, GetIndexByType(_type));
}

int LevelData::GetIndexByType(WokerType _type) const {
    for (size_t i = 0; i < 本关包含的设备.size(); ++i) {
        if (本关包含的设备[i] == _type) return int(i);
    }
    return 0;
}

bool LevelData::CheckIfMax(const ItemID* _item) const {
    return Grade(_item) >= TopGrade();
}

bool LevelData::CheckIfAllMax() const {
    if (!m_allLocks.empty()) return false;
    const int top = TopGrade();
    for (const auto& list : m_machineObjs) {
        if (list.empty()) continue;
        const ItemID* first = list.front().get();
        if (first && Grade(first) < top) return false;
    }
    return true;
}

CusNeeds LevelData::GetRandomCusNeeds() const {
    std::vector<WokerType> candidates;
    for (int k = 0; k < kStationKindCount; ++k) {
        if (!m_machineObjs[size_t(k)].empty() && CheckHaveEmpty(m_machineObjs[size_t(k)])) {
            candidates.push_back(WokerType(k));
        }
    }
    CusNeeds needs;
    const int n = int(candidates.size());
    if (n == 0) {
        // Nothing can be ordered: an empty order, which counts as complete.
        needs.InitData({}, {});
        return needs;
    }
    eng::Random& random = world().Get<eng::Random>();
    const int count = std::min(random.Range(1, n + 1), 3);
    std::vector<int> picks;
    while (int(picks.size()) < count) {
        const int pick = random.Range(0, n);
        if (std::find(picks.begin(), picks.end(), pick) == picks.end()) picks.push_back(pick);
    }
    std::vector<WokerType> kinds;
    std::vector<int32_t> nums;
    for (int pick : picks) {
        const WokerType kind = candidates[size_t(pick)];
        kinds.push_back(kind);
        nums.push_back(random.Range(1, GetMxRand(kind)));
    }
    needs.InitData(std::move(kinds), std::move(nums));
    return needs;
}

int LevelData::GetMxRand(WokerType _type) const {
    const int k = KindNumber(_type);
    const size_t stations = k >= 0 && k < kStationKindCount ? m_machineObjs[size_t(k)].size() : 0;
    if (stations == 2) return 4;
    if (stations == 3) return 5;
    return 3;
}

bool LevelData::CheckHaveEmpty(const std::vector<eng::Ref<ItemID>>& _a) {
    for (const auto& item : _a) {
        if (item && !item->m_customer) return true;
    }
    return false;
}

void LevelData::InitDoctorIdlePos() {
    for (size_t i = 0; i < m_doctorIdlePos.size(); ++i) {
        if (m_doctorIdlePos[i]) m_doctorIdlePos[i]->m_lineindex = int(i);
    }
}

namespace {
Linepos* FirstFree(const std::vector<eng::Ref<Linepos>>& spots) {
    for (const auto& spot : spots) {
        if (spot && !spot->m_haveman) return spot.get();
    }
    return nullptr;
}
}  // namespace

Linepos* LevelData::GetlinePos() const {
    return FirstFree(m_customerLinePos);
}

Linepos* LevelData::GetDoctorIdlePos() const {
    return FirstFree(m_doctorIdlePos);
}

PairPos* LevelData::GetPairPosCus() const {
    for (const auto& pair : m_pairPos) {
        if (pair && !pair->m_curCus) return pair.get();
    }
    return nullptr;
}

PairPos* LevelData::GetPairPosWoker() const {
    for (const auto& pair : m_pairPos) {
        if (pair && pair->m_curCus && pair->m_curCus->m_status == CustomerStatus::m_beDoctoring &&
            !pair->m_curWoker) {
            return pair.get();
        }
    }
    return nullptr;
}

Linepos* LevelData::GetDoctorIdlePos2(int index) const {
    if (m_doctorIdlePos.empty()) return nullptr;
    if (index < 0 || size_t(index) >= m_doctorIdlePos.size()) {
        eng::Log::Error("idle spot " + std::to_string(index) + " does not exist in level " +
                        std::to_string(关卡id));
        return nullptr;
    }
    return m_doctorIdlePos[size_t(index)].get();
}

int LevelData::GetDoctorIdlePos3(const Linepos* _a) const {
    for (size_t i = 0; i < m_doctorIdlePos.size(); ++i) {
        if (_a && m_doctorIdlePos[i] == _a) return int(i);
    }
    return 0;
}

ItemID* LevelData::GetWaitMachine2(const WokerAI* _woker) const {
    if (!_woker) return nullptr;
    for (const auto& list : m_machineObjs) {
        for (const auto& item : list) {
            if (item && !item->m_woker && item->m_type == _woker->m_wokertype &&
                item->CheckHaveCrop()) {
                return item.get();
            }
        }
    }
    return nullptr;
}

ItemID* LevelData::GetWaitMachine(const WokerAI*) const {
    ItemID* found = nullptr;
    for (const auto& list : m_machineObjs) {
        for (const auto& item : list) {
            if (item && item->m_customer &&
                item->m_customer->m_status == CustomerStatus::m_beDoctoring && !item->m_woker) {
                found = item.get();
                break;
            }
        }
    }
    return found;
}

void LevelData::AddMachine(ItemID* _item) {
    if (!_item) return;
    const int k = _item->m_itemTypeId;
    if (k < 0 || k >= kStationKindCount) {
        eng::Log::Error("station \"" + _item->gameObject().name + "\" has kind index " +
                        std::to_string(k) + ", outside 0 to 14; it is not registered");
        return;
    }
    m_machineObjs[size_t(k)].push_back(_item);
    m_havemachine = true;
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->m_canCreate = true;
    const std::string key = Key(SaveKeys::kMachineUpgradeUI, 关卡id, k);
    if (world().Get<eng::KeyValueStore>().GetInt(key) == 0) {
        world().Get<eng::KeyValueStore>().SetInt(key, 1);
        _item->InitUpgradeUI();
    }
}

void LevelData::Update() {
    const eng::Input* input = world().Find<eng::Input>();
    if (!input) return;
    if (input->GetKeyDown(eng::Key::L)) UnlockAll();
    if (input->GetKeyDown(eng::Key::M)) AllMax();
}

namespace {
void ShowInfo(const char* text) {
    if (UIManager* ui = UIManager::instance.get()) ui->UpdateShowInfo(text);
}
}  // namespace

void LevelData::UpGradeItem(ItemID* _item) {
    if (!_item) return;
    const std::string key = Key(SaveKeys::kMachineCurGrade, 关卡id, _item->m_itemTypeId);
    const int g = world().Get<eng::KeyValueStore>().GetInt(key) + 1;
    world().Get<eng::KeyValueStore>().SetInt(key, g);
    if (g == 10 || g == 50 || g == 100) {
        ShowUnlockBox(false, _item->m_type);
        DoubleIncome(_item);
        ShowInfo("+1 Station");
        ShowInfo("Income x2");
    } else if (g == 25 || g == 75 || g == 150) {
        DoubleIncome(_item);
        ShowInfo("Income x2");
    }
    CheckIfShowUpgrade();
    if (UIManager* ui = UIManager::instance.get()) ui->CheckIFNextRed();
}

void LevelData::DoubleIncome(const ItemID* _item) {
    if (!_item) return;
    const std::string key = Key(SaveKeys::kMachineIncomeRate, 关卡id, _item->m_itemTypeId);
    world().Get<eng::KeyValueStore>().SetInt(key,
                                             world().Get<eng::KeyValueStore>().GetInt(key) * 2);
}

void LevelData::TaskUpgrade(const OneTaskData& _taskdata) {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const int L = 关卡id;
    // The reward amount counts in whole units, cut toward zero.
    const int A = int(_taskdata.m_awardNum);
    const int k = KindNumber(_taskdata.涉及到的机器种类);
    switch (_taskdata.m_taskType) {
        case TaskType::m_addWoker: {
            Gamemanager* gm = Gamemanager::instance.get();
            for (int i = 0; gm && i < A; ++i) {
                UnlockBox* box = gm->CreateBox();
                if (!box) break;
                m_allwokerBox.push_back(box);
                const int n = store.GetInt(Key(SaveKeys::kTotalWokerNum, L));
                if (!store.HasKey(Key(SaveKeys::kAddWokerShowBox, L, n))) {
                    store.SetInt(Key(SaveKeys::kAddWokerShowBox, L, n), 1);
                    store.SetInt(Key(SaveKeys::kAddWokerUnlockBox, L, n), 0);
                    box->m_addindex = n;
                    store.SetInt(Key(SaveKeys::kAddWokerShowIndex, L, n), box->m_sitIndex);
                }
                store.SetInt(Key(SaveKeys::kTotalWokerNum, L), n + 1);
            }
            break;
        }
        case TaskType::m_addCustomer: {
            const std::string key = Key(SaveKeys::kTotalMaxCustomerNum, L);
            store.SetInt(key, store.GetInt(key) + A);
            UpdateMaxCus();
            break;
        }
        case TaskType::m_addWokerSpeed: {
            const std::string key = Key(SaveKeys::kTotalMoveSpeedRate, L);
            store.SetInt(key, store.GetInt(key) + 1);
            UpdateSpeed();
            break;
        }
        case TaskType::m_addDoctSpeed: {
            const std::string key = Key(SaveKeys::kMachineNeedTimeRate, L, k);
            store.SetInt(key, store.GetInt(key) + 1);
            UpdateSpeed();
            // The stations standing take the shorter time at once, as the panel shows it.
            for (const auto& list : m_machineObjs) {
                for (const auto& item : list) {
                    if (item) item->UpdateGrowTime();
                }
            }
            break;
        }
        case TaskType::m_addSingleIncome: {
            const std::string key = Key(SaveKeys::kMachineIncomeRate, L, k);
            store.SetInt(key, store.GetInt(key) * A);
            break;
        }
        case TaskType::m_addTotalImcome: {
            const std::string key = Key(SaveKeys::kTotalIncomeRate, L);
            store.SetInt(key, store.GetInt(key) * A);
            break;
        }
    }
}

void LevelData::UnlockAll() {
    // Opening a box that was opened before drops it from the list, so walk a copy.
    const std::vector<eng::Ref<UnlockBox>> boxes = m_allLocks;
    for (const auto& ref : boxes) {
        UnlockBox* box = ref.get();
        if (!box) continue;
        world().Get<eng::KeyValueStore>().SetInt(
            Key(SaveKeys::kBoxLockShow, 关卡id, box->m_unLockSortID), 1);
        box->gameObject().SetActive(true);
        box->SelfCheck();
    }
}

void LevelData::AllMax() {
    const int top = TopGrade();
    for (const auto& list : m_machineObjs) {
        if (list.empty() || !list.front()) continue;
        world().Get<eng::KeyValueStore>().SetInt(
            Key(SaveKeys::kMachineCurGrade, 关卡id, list.front()->m_itemTypeId), top);
    }
}

void LevelData::UpdateSpeed() {
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->SetSpeed(WokerSpeed());
}

float LevelData::WokerSpeed() const {
    const GamemanagerTunables& gm = GamemanagerTunables::Or(Gamemanager::instance.get());
    const int steps =
        world().Get<eng::KeyValueStore>().GetInt(Key(SaveKeys::kTotalMoveSpeedRate, 关卡id));
    return gm.医生初始移动速度 * eng::PowF(gm.店员移速增益率 + 1.0f, float(steps));
}

void LevelData::UpdateMaxCus() {
    m_curMaxnum =
        world().Get<eng::KeyValueStore>().GetInt(Key(SaveKeys::kTotalMaxCustomerNum, 关卡id));
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->m_canCreate = true;
}

void LevelData::CheckIfShowUpgrade() {
    const SaveManager* wallet = SaveManager::instance.get();
    const eng::BigInt money = wallet ? wallet->MyMoney() : eng::BigInt(0);
    for (const auto& list : m_machineObjs) {
        if (list.empty() || !list.front()) continue;
        const ItemID* first = list.front().get();
        const bool affordable = GetInfo(first, Info::m_upgradeNeedNum) <= money;
        const bool top = CheckIfMax(first);
        for (const auto& item : list) {
            if (!item || !item->m_upUI) continue;
            item->Showui(affordable && !top);
        }
    }
}
