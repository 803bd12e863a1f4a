// Orders and places: a new customer's order, queue and idle spots, service pairs, stations.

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
#include "game/level/LevelData.h"
#include "game/level/LevelDataShared.h"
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

// The order of the list is the priority. The spot is not reserved: until the caller sets
// m_haveman, a second call returns the same one. Null means that no listed spot is free.
Linepos* FirstFree(const std::vector<eng::Ref<Linepos>>& spots) {
    for (const auto& spot : spots) {
        if (spot && !spot->m_haveman) return spot.get();
    }
    return nullptr;
}

}  // namespace

// Draws from the kinds that have a station without a customer at this moment, so an order can
// start with a free station for each kind in it. Stations that are all taken leave their kind out.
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
    // The upper end of Range is excluded, so this draws 1 to n and then caps it at three kinds.
    // With five candidates, draws of 3, 4 and 5 all give three.
    const int count = std::min(random.Range(1, n + 1), 3);
    std::vector<int> picks;
    // Repeated picks are drawn again, so that no kind appears twice in an order. The loop can end
    // because count is at most n.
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

// Gives the excluded upper end for the quantity of one kind: two stations give 4, so 1 to 3 items,
// three stations give 5, so 1 to 4, and any other number gives 3, so 1 or 2.
int LevelData::GetMxRand(WokerType _type) const {
    const int k = level_data::KindNumber(_type);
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

// The number is the position in the list, with empty entries counted: in {A, empty, B}, A gets 0
// and B gets 2. It therefore fits the index that GetDoctorIdlePos2 takes.
void LevelData::InitDoctorIdlePos() {
    for (size_t i = 0; i < m_doctorIdlePos.size(); ++i) {
        if (m_doctorIdlePos[i]) m_doctorIdlePos[i]->m_lineindex = int(i);
    }
}

Linepos* LevelData::GetlinePos() const {
    return FirstFree(m_customerLinePos);
}

Linepos* LevelData::GetDoctorIdlePos() const {
    return FirstFree(m_doctorIdlePos);
}

// Looks at the customer's side only; a pair whose worker is still set counts as free here.
PairPos* LevelData::GetPairPosCus() const {
    for (const auto& pair : m_pairPos) {
        if (pair && !pair->m_curCus) return pair.get();
    }
    return nullptr;
}

// The counterpart of GetPairPosCus: a worker is sent only to a pair whose customer has reached
// m_beDoctoring and has no worker yet. The pair stays on offer until m_curWoker is set.
PairPos* LevelData::GetPairPosWoker() const {
    for (const auto& pair : m_pairPos) {
        if (pair && pair->m_curCus && pair->m_curCus->m_status == CustomerStatus::m_beDoctoring &&
            !pair->m_curWoker) {
            return pair.get();
        }
    }
    return nullptr;
}

// A level without idle spots gives null silently, while an index outside the list is logged. An
// empty entry also gives null, so the result needs a check in every case.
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
    // An unknown or null spot gives 0, the same answer as the first spot.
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

// The worker plays no part in the choice. The break leaves only the inner loop, so a match in a
// later list replaces an earlier one: with stations waiting in kinds 2 and 7, the one of kind 7 is
// returned.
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
    // The lists are indexed by the kind number, not by the kind's position in 本关包含的设备, which the
    // prices use.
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
    // InitLevelData sets this flag to 0 at start-up, so only the first station of a kind in a
    // visit gets InitUpgradeUI; later ones find 1.
    if (world().Get<eng::KeyValueStore>().GetInt(key) == 0) {
        world().Get<eng::KeyValueStore>().SetInt(key, 1);
        _item->InitUpgradeUI();
    }
}
