#include "game/level/UnlockBox.h"

#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/wallet/SaveKeys.h"

namespace {
constexpr float kOpenSeconds = 0.2f;
constexpr float kFirstWorkerSeconds = 0.1f;
}  // namespace

void UnlockBox::OnTap() {
    if (m_create) return;
    LevelData* level = LevelData::Find(world());
    m_create = true;
    StartCoroutine(Create());
    if (!level) return;
    // The opening is saved at the tap, before the routine ends.
    if (m_isDoctor) {
        if (m_linepos) m_linepos->Free();
        if (level->IsSceneBox(this)) {
            // A scene worker box is recorded like a station box, so that its worker comes back
            // on the next load.
            level->UnlockSomething(this);
        } else {
            level->DestroyBox(this);
        }
    } else {
        level->UnlockSomething(this);
    }
}

eng::Routine UnlockBox::Create() {
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->ShakeScale(&gameObject(), 2);
    co_await eng::Wait{kOpenSeconds};
    CreateContent();
    Remove();
}

eng::Routine UnlockBox::SelfCreate() {
    // Taps during the wait are ignored: the first worker is made once.
    m_create = true;
    co_await eng::Wait{kFirstWorkerSeconds};
    if (Gamemanager* gm = Gamemanager::instance.get())
        gm->CreateWoker(m_objtype, transform().position());
    world().Destroy(&gameObject());
}

void UnlockBox::SelfCheck() {
    const LevelData* level = LevelData::Find(world());
    if (!level) return;
    const std::string key = SaveKeys::Key(SaveKeys::kBoxLock, level->关卡id, m_unLockSortID);
    if (world().Get<eng::KeyValueStore>().GetInt(key) != 1) return;
    m_create = true;
    if (m_isDoctor && m_linepos) m_linepos->Free();
    CreateContent();
    Remove();
}

void UnlockBox::CreateContent() {
    Gamemanager* gm = Gamemanager::instance.get();
    if (!gm) return;
    const eng::Vec3 at = transform().position();
    if (m_isDoctor) {
        gm->CreateWoker(m_objtype, at);
    } else {
        gm->CreateMachine(m_objtype, at, m_dir);
    }
    gm->CreateBoxEF(at);
}

void UnlockBox::Remove() {
    if (LevelData* level = LevelData::Find(world())) level->RemoveLock(this);
    world().Destroy(&gameObject());
}
