// Unlock areas and boxes: registering, restoring, showing and opening them.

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
#include "game/level/TaskString.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "game/wallet/SavedRanges.h"

using SaveKeys::Key;

// Gives each area and box its list index as its id, and the save keys are built from that id. The
// order of both lists is therefore part of the save format. This has to run before RestoreUnlocks,
// ShowUnlockBox or UnlockAll, which read the ids, and before RemoveLock shortens the list and
// shifts the positions.
void LevelData::RegisterUnlocks() {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const int L = 关卡id;
    for (size_t i = 0; i < m_unlockFisrt.size(); ++i) {
        UnlockFirst* area = m_unlockFisrt[i].get();
        if (!area) continue;
        area->m_itemTypeId = int(i);
        area->InitUpgradeUI();
        // Defaults are written only when the level has no entry yet, so saved progress survives.
        // Areas start shown and locked, while the boxes below start hidden and locked.
        if (!store.HasKey(Key(SaveKeys::kFirstLock, L, int(i)))) {
            store.SetInt(Key(SaveKeys::kFirstLockShow, L, int(i)), 1);
            store.SetInt(Key(SaveKeys::kFirstLock, L, int(i)), 0);
        }
    }
    for (size_t i = 0; i < m_allLocks.size(); ++i) {
        UnlockBox* box = m_allLocks[i].get();
        if (!box) continue;
        box->m_unLockSortID = int(i);
        // Every box is hidden here, whatever its saved state; RestoreUnlocks switches the shown
        // ones back on.
        box->gameObject().SetActive(false);
        if (!store.HasKey(Key(SaveKeys::kBoxLock, L, int(i)))) {
            store.SetInt(Key(SaveKeys::kBoxLockShow, L, int(i)), 0);
            store.SetInt(Key(SaveKeys::kBoxLock, L, int(i)), 0);
        }
    }
}

void LevelData::RestoreUnlocks() {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const int L = 关卡id;
    // The test comes before the decrement, so the body sees the last index down to 0, and an empty
    // list is skipped without the unsigned index wrapping.
    for (size_t i = m_unlockFisrt.size(); i-- > 0;) {
        UnlockFirst* area = m_unlockFisrt[i].get();
        if (!area || store.GetInt(Key(SaveKeys::kFirstLockShow, L, area->m_itemTypeId)) != 1)
            continue;
        area->gameObject().SetActive(true);
        if (store.GetInt(Key(SaveKeys::kFirstLock, L, area->m_itemTypeId)) == 1)
            area->SelfCheck(true);
    }
    for (size_t i = m_allLocks.size(); i-- > 0;) {
        // SelfCheck can drop boxes from m_allLocks during this walk. Going backwards keeps the
        // unvisited indexes valid when a box removes itself, and this test covers a larger shrink:
        // if four boxes become two during i = 3, then i = 2 is skipped.
        if (i >= m_allLocks.size()) continue;
        UnlockBox* box = m_allLocks[i].get();
        if (!box || store.GetInt(Key(SaveKeys::kBoxLockShow, L, box->m_unLockSortID)) != 1)
            continue;
        box->gameObject().SetActive(true);
        box->SelfCheck();
    }
}

// Reveals at most one box per call: the first in list order that matches both arguments and is
// still saved as hidden. Repeated calls reveal the matching boxes one after another, and a call
// with none left changes nothing.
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

// Only the saved state changes; the box stays in m_allLocks until RemoveLock takes it out.
void LevelData::UnlockSomething(const UnlockBox* _box) {
    if (_box)
        world().Get<eng::KeyValueStore>().SetInt(
            Key(SaveKeys::kBoxLock, 关卡id, _box->m_unLockSortID), 1);
}

// Handles the boxes that TaskUpgrade added, which are saved under m_addindex and not under the
// m_unLockSortID of scene boxes. The box's game object is not touched here.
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

// The remaining boxes keep their m_unLockSortID, so their save keys still fit after the positions
// shift: once box 1 is removed, the box with id 2 sits at position 1 and still saves as 2.
void LevelData::RemoveLock(const UnlockBox* _box) {
    m_allLocks.erase(std::remove_if(m_allLocks.begin(), m_allLocks.end(),
                                    [_box](const eng::Ref<UnlockBox>& b) { return b == _box; }),
                     m_allLocks.end());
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
