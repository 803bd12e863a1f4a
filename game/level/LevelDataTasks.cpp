// The level's task list: loading it and the upgrades a finished task grants.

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
#include "game/level/LevelTasks.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "game/wallet/SavedRanges.h"

using SaveKeys::Key;

// The list is emptied before the load, and the loaded data is assigned only once LevelTasks::Load
// returns, so a load that throws leaves an empty TaskData and not the tasks of an earlier load.
// Entries in leftOut are logged as errors but do not stop the rest from being used.
void LevelData::LoadTasks() {
    m_taskData = TaskData{};
    try {
        std::vector<std::string> leftOut;
        m_taskData = LevelTasks::Load(world().Get<eng::Assets>(), 关卡id, leftOut);
        for (const std::string& why : leftOut) eng::Log::Error(why);
    } catch (const eng::AssetError& e) {
        // The start checks every level's tasks, so this is content changed since: the level
        // plays on without tasks.
        eng::Log::Error(std::string("the tasks of level ") + std::to_string(关卡id) +
                        " cannot be read: " + e.what());
    }
}

// Each case changes a saved value under this level's id and then, where the change must show at
// once, refreshes the live state. Nothing here remembers that a task was granted, so calling it
// twice for one task grants the upgrade twice.
void LevelData::TaskUpgrade(const OneTaskData& _taskdata) {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const int L = 关卡id;
    // The reward amount counts in whole units, cut toward zero.
    const int A = int(_taskdata.m_awardNum);
    const int k = level_data::KindNumber(_taskdata.涉及到的机器种类);
    switch (_taskdata.m_taskType) {
        case TaskType::m_addWoker: {
            Gamemanager* gm = Gamemanager::instance.get();
            // Without a Gamemanager the loop does not run at all. A null box ends it early, and
            // the boxes made before that stay granted and counted.
            for (int i = 0; gm && i < A; ++i) {
                UnlockBox* box = gm->CreateBox();
                if (!box) break;
                m_allwokerBox.push_back(box);
                // The total before this box serves as the box's own index. With a saved total of 3
                // and an award of 2, the boxes take indexes 3 and 4 and the total ends at 5.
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
            // Speed rises by one step per task, whatever the award amount says.
            store.SetInt(key, store.GetInt(key) + 1);
            UpdateSpeed();
            break;
        }
        case TaskType::m_addDoctSpeed: {
            // This rate is kept per station kind, so k is part of the key, unlike the worker speed
            // above.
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
            // The award is a factor, not an addend: a saved rate of 2 with an award of 3 becomes
            // 6, and a second such task makes it 18. A saved 0 would stay 0, so a starting rate
            // has to be in the store first.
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
