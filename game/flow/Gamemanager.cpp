/*
 * Runs the level flow and the two countdowns of a manager that outlives its scenes. The saved
 * level id decides which scene opens: Awake reads it at launch and LoadNextLevel raises it. Update
 * lets the timers trigger CheckAndCreateCustomer2 and TotalCheck2. The live lists are emptied
 * before the next level loads, because the manager would otherwise carry them into it.
 */
#include "game/flow/Gamemanager.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/level/LevelData.h"
#include "game/ui/ClinicOpened.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"

eng::Instance<Gamemanager> Gamemanager::instance;

void Gamemanager::Awake() {
    instance = this;
    world().clock().SetTargetFrameRate(120);
    world().DontDestroyOnLoad(&gameObject());
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    if (!store.HasKey(SaveKeys::kLevel)) store.SetInt(SaveKeys::kLevel, 0);
    // With 0 saved nothing is loaded here and the current scene stays.
    if (store.GetInt(SaveKeys::kLevel) >= 1) LoadCurLevel();
}

void Gamemanager::Update() {
    const float dt = world().clock().deltaTime();
    if (m_canCreate) {
        m_timer -= dt;
        if (m_timer <= 0.0f) {
            // The timer restarts from the full interval, so time overshot in a long frame is
            // dropped and at most one attempt happens per frame.
            m_timer = 顾客产生间隔;
            CheckAndCreateCustomer2();
        }
    }
    m_timer2 -= dt;
    if (m_timer2 <= 0.0f) {
        m_timer2 = 0.05f;
        TotalCheck2();
    }
}

void Gamemanager::LoadCurLevel() {
    const int saved = world().Get<eng::KeyValueStore>().GetInt(SaveKeys::kLevel);
    // A negative saved level (a hand-edited save) opens the first level.
    const int n = std::max(0, std::min(saved, 最大关id));
    world().LoadScene(SceneName(n));
}

void Gamemanager::LoadNextLevel() {
    const LevelData* level = LevelData::Find(world());
    if (!level) return;
    const int c = level->关卡id;
    // There is no level after the last one: nothing is stored, cleared or loaded.
    if (c >= 最大关id) return;
    const int n = c + 1;
    world().Get<eng::KeyValueStore>().SetInt(SaveKeys::kLevel, n);
    ClearData();
    if (UIManager* ui = UIManager::instance.get()) ui->ClearData();
    world().LoadScene(SceneName(n));
    // Shown over the new clinic; players count clinics from 1.
    ClinicOpened::Play(world(), n + 1);
}

namespace {
template <class T>
void DestroyAll(std::vector<eng::Ref<T>>& list) {
    // Testing i before the decrement ends the loop after index 0 without using a wrapped unsigned
    // index; an empty list skips the body.
    for (size_t i = list.size(); i-- > 0;) {
        if (T* item = list[i].get()) {
            if constexpr (std::is_same_v<T, eng::GameObject>) {
                item->world().Destroy(item);
            } else {
                item->world().Destroy(&item->gameObject());
            }
        }
    }
    list.clear();
}
}  // namespace

void Gamemanager::SetSpeed(float _speed) {
    for (const eng::Ref<WokerAI>& woker : m_wokers) {
        // Entries whose worker is gone test false and are skipped.
        if (woker) woker->SetSpeed(_speed);
    }
}

void Gamemanager::ClearData() {
    DestroyAll(m_cusList);
    DestroyAll(m_wokers);
    DestroyAll(m_waitForDoc);
}

// Spawning and dispatch are in GamemanagerSpawn.cpp, creation and effects in GamemanagerCreate.cpp.
