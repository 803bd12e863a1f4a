// Creation of workers, stations and worker boxes at run time, and the feedback effects.

#include "engine/camera/BoxCollider.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/math/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/actors/WokerAI.h"
#include "game/core/Linepos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/platform/GameSounds.h"
#include "game/platform/MultiHaptic.h"
#include "game/stations/ItemID.h"
#include "game/wallet/PlayStats.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"

namespace {

constexpr float kCreateWaitSeconds = 0.5f;
constexpr float kEffectSeconds = 1.2f;
// Matches the three tweens of the money text, 0.2 + 0.9 + 0.2 = 1.3 seconds, so the text is
// destroyed as the last one ends. Change them together.
constexpr float kMoneyTextSeconds = 1.3f;

// The forward axis of a facing; false for a value outside the four.
bool FacingOf(MachineDir dir, glm::vec3& forward) {
    switch (dir) {
        case MachineDir::up:
            forward = {0.0f, 0.0f, 1.0f};
            return true;
        case MachineDir::down:
            forward = {0.0f, 0.0f, -1.0f};
            return true;
        case MachineDir::right:
            forward = {1.0f, 0.0f, 0.0f};
            return true;
        case MachineDir::left:
            forward = {-1.0f, 0.0f, 0.0f};
            return true;
    }
    // Reached only by a number cast to MachineDir that names no facing; forward is then left
    // unset, so the caller must test the result before using it.
    return false;
}

// A station stands in the way of walking characters: its collider's box becomes an obstacle of
// the level's walkable mesh, so workers and customers walk round it.
void BlockWalking(eng::GameObject& station) {
    // A level without a walkable mesh, or a station without a collider, simply gets no obstacle.
    eng::NavWorld* nav = station.world().Find<eng::NavWorld>();
    const eng::BoxCollider* box = station.GetComponent<eng::BoxCollider>();
    if (!nav || !box) return;
    const eng::Transform& t = station.transform;
    // Half extents in world units: a size of 2 at scale 1.5 gives 2 * 1.5 * 0.5 = 1.5. The station
    // must already have its final position, facing and scale, since the box is worked out once
    // from the transform as it is now.
    const glm::vec3 half = box->size * t.lossyScale() * 0.5f;
    nav->AddObstacleBox(t.TransformPoint(box->center), half, t.eulerAngles().y);
}

// Puts a box or a worker on an idle spot's x and z, keeping its own height.
void StandOn(eng::GameObject& go, const Linepos& spot) {
    const glm::vec3 at = spot.transform().position();
    const glm::vec3 own = go.transform.position();
    go.transform.SetPosition({at.x, own.y, at.z});
}

}  // namespace

WokerAI* Gamemanager::MakeWoker() {
    if (m_wokerPrefabs.empty()) return nullptr;
    // Every worker template can be chosen.
    const int r = world().Get<eng::Random>().Range(0, int(m_wokerPrefabs.size()));
    eng::GameObject* go = world().Instantiate(m_wokerPrefabs[size_t(r)]);
    if (!go) return nullptr;
    WokerAI* w = go->GetComponent<WokerAI>();
    if (!w) world().Destroy(go);
    return w;
}

void Gamemanager::CreateWoker(WokerType _type, const eng::Vec3& pos) {
    WokerAI* w = MakeWoker();
    if (!w) return;
    const LevelData* level = LevelData::Find(world());
    Linepos* idle = level ? level->GetDoctorIdlePos() : nullptr;
    w->transform().SetPosition(pos);
    w->InitWoker(_type, idle);
    // A new worker walks at the speed bought so far, not only from the next speed bonus.
    if (level) w->SetSpeed(level->WokerSpeed());
    ShakeScale(&w->gameObject(), 1);
    m_wokers.push_back(w);
}

eng::Routine Gamemanager::CreateWoker2(WokerType _type) {
    const eng::Ref<Gamemanager> self = this;
    co_await eng::Wait{kCreateWaitSeconds};
    if (!self) co_return;
    WokerAI* w = MakeWoker();
    if (!w) co_return;
    const LevelData* level = LevelData::Find(world());
    Linepos* idle = level ? level->GetDoctorIdlePos() : nullptr;
    if (idle) {
        w->transform().SetPosition(idle->transform().position());
        idle->Take();
    } else if (Linepos* first = level ? level->GetDoctorIdlePos2(0) : nullptr) {
        // Every idle spot is taken: the worker appears by the first one and holds none.
        w->transform().SetPosition(first->transform().position());
    }
    w->InitWoker(_type, idle);
    if (level) w->SetSpeed(level->WokerSpeed());
    ShakeScale(&w->gameObject(), 1);
    m_wokers.push_back(w);
}

void Gamemanager::InitAllWoker(int levelid) {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    const LevelData* level = LevelData::Find(world());
    const int n = store.GetInt(SaveKeys::Key(SaveKeys::kTotalWokerNum, levelid));
    for (int j = 0; j < n; ++j) {
        const std::string unlocked = SaveKeys::Key(SaveKeys::kAddWokerUnlockBox, levelid, j);
        if (!store.HasKey(unlocked) || store.GetInt(unlocked) != 0 || !level) continue;
        const int index = store.GetInt(SaveKeys::Key(SaveKeys::kAddWokerShowIndex, levelid, j));
        Linepos* p = level->GetDoctorIdlePos2(index);
        // A saved spot the level does not have: the box takes the first free one instead, and
        // with every spot taken it stands by the first one and holds none (as a new box does),
        // so that the granted worker is never lost.
        if (!p) p = level->GetDoctorIdlePos();
        Linepos* standBy = p ? p : level->GetDoctorIdlePos2(0);
        if (!standBy) continue;
        eng::GameObject* go = world().Instantiate(m_boxpre);
        UnlockBox* box = go ? go->GetComponent<UnlockBox>() : nullptr;
        if (!box) continue;
        StandOn(*go, *standBy);
        if (p) p->Take();
        box->m_linepos = p;
        box->m_isDoctor = true;
        box->m_addindex = j;
        ShakeScale(go, 1);
    }
    for (int j = 0; j < n; ++j) {
        if (store.GetInt(SaveKeys::Key(SaveKeys::kAddWokerUnlockBox, levelid, j)) == 1) {
            StartCoroutine(CreateWoker2(WokerType::m_wt1));
        }
    }
}

void Gamemanager::CreateMachine(WokerType _type, const eng::Vec3& pos, MachineDir _dir) {
    const int kind = int(_type);
    // A kind outside 0 to 14 falls back to the first template, so m_null, number 15, gives index
    // 0. m_type below still receives the kind as passed.
    const int index = kind >= 0 && kind < kStationKindCount ? kind : 0;
    if (size_t(index) >= m_machinePrefabs.size()) return;
    eng::GameObject* go = world().Instantiate(m_machinePrefabs[size_t(index)]);
    ItemID* item = go ? go->GetComponent<ItemID>() : nullptr;
    if (!item) {
        if (go) world().Destroy(go);
        return;
    }
    // Stations stand on the ground: the height in pos is ignored.
    go->transform.SetPosition({pos.x, 0.0f, pos.z});
    if (glm::vec3 forward; FacingOf(_dir, forward)) go->transform.SetForward(forward);
    // Has to come after the position and facing are set and before ShakeScale, whose mode 1 sets
    // the scale to zero; measured after that, the obstacle would have no size.
    BlockWalking(*go);
    ShakeScale(go, 1);
    // The kind is filled in before the level and InitUI receive the station.
    item->m_type = _type;
    item->m_itemTypeId = index;
    if (LevelData* level = LevelData::Find(world())) level->AddMachine(item);
    item->InitUI();
}

UnlockBox* Gamemanager::CreateBox() {
    eng::GameObject* go = world().Instantiate(m_boxpre);
    UnlockBox* box = go ? go->GetComponent<UnlockBox>() : nullptr;
    if (!box) {
        if (go) world().Destroy(go);
        return nullptr;
    }
    const LevelData* level = LevelData::Find(world());
    Linepos* idle = level ? level->GetDoctorIdlePos() : nullptr;
    if (idle) {
        StandOn(*go, *idle);
        idle->Take();
    } else if (Linepos* first = level ? level->GetDoctorIdlePos2(0) : nullptr) {
        // Every idle spot is taken: the box stands by the first one and holds none.
        StandOn(*go, *first);
    }
    box->m_linepos = idle;
    box->m_sitIndex = level && idle ? level->GetDoctorIdlePos3(idle) : 0;
    box->m_isDoctor = true;
    ShakeScale(go, 1);
    return box;
}

void Gamemanager::CreateBoxEF(const eng::Vec3& pos) {
    eng::GameObject* ef = world().Instantiate(m_createEf, pos);
    // Played before the null check, so the unlock is heard even when the effect could not be made.
    GameSounds::Play(world(), GameSounds::kUnlock);
    if (!ef) return;
    if (eng::ParticleBurst* burst = ef->GetComponentInChildren<eng::ParticleBurst>()) burst->Play();
    world().Destroy(ef, kEffectSeconds);
}

void Gamemanager::ShakeScale(eng::GameObject* go, int mode) {
    if (go && (mode == 1 || mode == 2)) {
        eng::Tweens& tweens = world().Get<eng::Tweens>();
        // Read before the scale is zeroed, because this is the size the animation returns to. From
        // scale 2, mode 1 grows from 0 to 2.2 in 0.1 seconds and settles to 2 in 0.08; mode 2 goes
        // from 2 to 2.2 and back, 0.08 seconds each way.
        const glm::vec3 s = go->transform.localScale();
        const float up = mode == 1 ? 0.1f : 0.08f;
        if (mode == 1) go->transform.SetLocalScale(glm::vec3(0.0f));
        tweens.NewSequence(*go)
            .Append(tweens.Scale(*go, s * 1.1f, up).SetEase(eng::Ease::Linear))
            .Append(tweens.Scale(*go, s, 0.08f).SetEase(eng::Ease::Linear));
    }
    if (mode == 1) GameSounds::Play(world(), GameSounds::kPop);
    MultiHaptic::HapTic(world(), 1);
}

eng::Routine Gamemanager::PayEffect(eng::Vec3 showworldpos, eng::BigInt num) {
    eng::GameObject* coin =
        world().Instantiate(m_coinPre, m_coinroot ? &m_coinroot->transform : nullptr);
    if (coin) {
        if (eng::Transform* first = coin->transform.GetChild(0)) {
            if (eng::Text* text = first->gameObject().GetComponent<eng::Text>()) {
                text->text = std::string("+").append(SaveManager::NumDispose(num, 1));
            }
        }
        const eng::Camera* camera = world().Get<eng::CameraSystem>().mainCamera();
        glm::vec3 at = camera ? camera->WorldToScreenPoint(showworldpos) : glm::vec3(0.0f);
        at.z = 0.0f;  // a screen point's depth means nothing to a widget
        at += 钱ui偏移;
        coin->transform.SetPosition(at);
        coin->transform.SetLocalScale(glm::vec3(0.0f));
        eng::Tweens& tweens = world().Get<eng::Tweens>();
        tweens.NewSequence(*coin)
            .Append(tweens.Scale(*coin, 1.0f, 0.2f).SetEase(eng::Ease::Linear))
            .Append(tweens.MoveY(*coin, at.y + 钱ui移动高度, 0.9f).SetEase(eng::Ease::Linear))
            .Append(tweens.Scale(*coin, 0.0f, 0.2f).SetEase(eng::Ease::Linear));
        world().Destroy(coin, kMoneyTextSeconds);
    }
    GameSounds::Play(world(), GameSounds::kPay);
    PlayStats::CountPayment(world(), num);
    if (SaveManager* wallet = SaveManager::instance.get()) wallet->UpdateMoney(num);
    co_await eng::Wait{kMoneyTextSeconds};
}
