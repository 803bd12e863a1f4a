// The level's start-up (its numbers, camera, tasks and saved state) and its frame.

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

// Looks the object up by name at each call, so after a level change the caller gets the new
// level's data. The result is null when the object or its component is absent.
LevelData* LevelData::Find(const eng::World& world) {
    eng::GameObject* go = world.Find("JustLevel");
    return go ? go->GetComponent<LevelData>() : nullptr;
}

// The order matters: idle spots get their numbers before StartInit brings the workers in,
// InitLevelData writes the saved defaults that StartInit reads, and the wallet texts come after
// both because a first visit may have replaced the money.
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
    // Unless both rigs exist nothing is switched, so the rig that is on stays on.
    if (!gameRig || !levelRig) return;
    gameRig->SetActive(false);
    const eng::FollowRig* from = gameRig->GetComponent<eng::FollowRig>();
    eng::FollowRig* to = levelRig->GetComponent<eng::FollowRig>();
    if (from && from->follow) from->follow->transform.SetPosition(CameraMove::kFollowedStart);
    // The targets are passed on before the level's rig is switched on, so it already has them when
    // it becomes active.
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
        // The grade key stands for all three values: a kind without it starts at grade 1 with
        // income x1 and no time steps, while a kind that has it keeps what is saved.
        if (!store.HasKey(Key(SaveKeys::kMachineCurGrade, L, k))) {
            store.SetInt(Key(SaveKeys::kMachineCurGrade, L, k), 1);
            store.SetInt(Key(SaveKeys::kMachineIncomeRate, L, k), 1);
            store.SetInt(Key(SaveKeys::kMachineNeedTimeRate, L, k), 0);
        }
        // Reset on every start, not just the first, so that AddMachine calls InitUpgradeUI again
        // for the first station of each kind.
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
    // With a base cost of 100, the upgrade at grade 2 costs 126 in level 0 and 120 in the others.
    升级花费增长率 = L == 0 ? 0.26f : 0.2f;
    // Provisional: UpdateMaxCus, at the end of StartInit, puts the saved cap in its place.
    m_curMaxnum = m_maxCusNum;
    LoadTasks();
    // These two keys carry no level number, so money and diamonds are shared by all levels.
    if (!store.HasKey(SaveKeys::kMoney)) {
        store.SetString(SaveKeys::kMoney, "0");
        store.SetString(SaveKeys::kDiamond, "1");
    }
    if (!store.HasKey(Key(SaveKeys::kLevelInitMoney, L))) {
        const std::vector<int>* table = instance ? &instance->初始金额 : nullptr;
        if (table && L >= 0 && size_t(L) < table->size()) {
            store.SetInt(Key(SaveKeys::kLevelInitMoney, L), 1);
            // Replaces the money held instead of adding to it: with 初始金额 {100, 500}, the first
            // visit to level 1 leaves exactly 500.
            store.SetString(SaveKeys::kMoney, std::to_string((*table)[size_t(L)]));
        } else {
            // The first visit stays unmarked, so that the starting money is paid once it is known.
            eng::Log::Error("no starting money for level " + std::to_string(L));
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
    // Workers are brought in before UpdateSpeed, which applies the saved speed to those present.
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

void LevelData::Update() {
    const eng::Input* input = world().Find<eng::Input>();
    if (!input) return;
    if (input->GetKeyDown(eng::Key::L)) UnlockAll();
    if (input->GetKeyDown(eng::Key::M)) AllMax();
}
