#include "game/ui/OneTask.h"

#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"

namespace {

// The task's key: "task" + level id + task id. Without a level there is none: the key of
// another level must never be read or written in its place.
std::optional<std::string> TaskKey(const eng::World& world, int taskid) {
    const LevelData* level = LevelData::Find(world);
    if (!level) return std::nullopt;
    return SaveKeys::Key(SaveKeys::kTask, level->关卡id, taskid);
}

// An index outside the list, negative ones included, gives an empty icon name instead of reading
// past the end.
std::string IconOf(const std::vector<std::string>& icons, int i) {
    return i >= 0 && size_t(i) < icons.size() ? icons[size_t(i)] : std::string();
}

}  // namespace

void OneTask::InitData(TaskType _spr_type, const std::string& _taskname, const std::string& _state,
                       const eng::BigInt& _needmoneynum, int _taskid, float _awardnum,
                       const OneTaskData& _onetaskData) {
    eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    if (const std::optional<std::string> key = TaskKey(world(), _taskid)) {
        if (!store.HasKey(*key)) store.SetInt(*key, 0);
    }
    m_taskType = _spr_type;
    if (const Gamemanager* gm = Gamemanager::instance.get(); gm && m_tyimage) {
        const int kind = int(_onetaskData.涉及到的机器种类);
        if (_spr_type == TaskType::m_addDoctSpeed) {
            m_tyimage->icon = IconOf(gm->m_taskSprAddSpeed, kind);
        } else if (_spr_type == TaskType::m_addSingleIncome) {
            m_tyimage->icon = IconOf(gm->m_taskSprAddIncome, kind);
        } else {
            m_tyimage->icon = IconOf(gm->m_taskSpr, int(_spr_type));
        }
    }
    if (m_taskName) m_taskName->text = _taskname;
    if (m_taskState) m_taskState->text = _state;
    m_needmoneynum = _needmoneynum;
    if (m_taskNeedNum) m_taskNeedNum->text = SaveManager::NumDispose(_needmoneynum, 1);
    if (m_btnimage) m_orgcolor = m_btnimage->color;
    m_award = _awardnum;
    m_taskid = _taskid;
    m_onetaskData = _onetaskData;
    CheckIfCan();
}

bool OneTask::CheckIfCan() {
    const SaveManager* wallet = SaveManager::instance.get();
    // A balance equal to the price is enough; without a wallet the row counts as too dear.
    const bool can = wallet && m_needmoneynum <= wallet->MyMoney();
    if (m_btnimage) m_btnimage->color = can ? m_orgcolor : kDisabled;
    return can;
}

void OneTask::OnTaskBtn() {
    SaveManager* wallet = SaveManager::instance.get();
    if (!wallet || m_needmoneynum > wallet->MyMoney()) return;
    // Outside a level the task could not be marked done: it is refused, and nothing is paid.
    const std::optional<std::string> key = TaskKey(world(), m_taskid);
    if (!key) {
        eng::Log::Error("task " + std::to_string(m_taskid) + " (\"" + m_onetaskData.m_taskName +
                        "\") is refused: no level is open to save it in");
        return;
    }
    // A leaving row still shows for a moment; a second press on it pays nothing.
    if (world().Get<eng::KeyValueStore>().GetInt(*key) == 1) return;
    // Keep what the reward needs: the row may leave the list below.
    const OneTaskData record = m_onetaskData;
    wallet->UpdateMoney(-m_needmoneynum);
    if (UIManager* ui = UIManager::instance.get()) ui->OnTaskBtn(record, record.m_taskid);
    world().Get<eng::KeyValueStore>().SetInt(*key, 1);
}

void OneTask::CheckIfFinish() {
    const std::optional<std::string> key = TaskKey(world(), m_taskid);
    if (!key || world().Get<eng::KeyValueStore>().GetInt(*key) != 1) return;
    if (UIManager* ui = UIManager::instance.get()) ui->RemoveTask(this);
}
