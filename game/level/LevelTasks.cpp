/*
 * Joins a level's task list and its texts into finished task records. Both are read by the same
 * index, so entry i of every array describes task i. Load takes the list first, because its count
 * decides whether the texts are needed and how long their arrays must be, then copies the reward
 * fields into the tasks it keeps.
 */
#include "game/level/LevelTasks.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "game/core/TaskType.h"
#include "game/core/WokerType.h"
#include "game/level/TaskString.h"

std::string LevelTasks::ListFile(int levelId) {
    return "taskdata" + std::to_string(levelId);
}

std::string LevelTasks::TextsFile(int levelId) {
    return "Data/taskstate_" + std::to_string(levelId);
}

TaskData LevelTasks::Load(const eng::Assets& assets, int levelId,
                          std::vector<std::string>& leftOut) {
    const std::string list = ListFile(levelId);
    const std::string texts = TextsFile(levelId);
    // A level meant to have no tasks says so with a list of none, so that a list left out by
    // mistake is not taken for that.
    if (!assets.Exists(list)) {
        throw eng::AssetError(assets.Resolve(list) +
                              ": file not found (a level without tasks has a task list of none: "
                              "{\"m_tasknum\": 0, \"m_task\": []})");
    }
    TaskData data = TaskData::Load(assets, list);
    if (data.m_tasknum == 0) return data;  // no tasks, and no texts for them
    const TaskString s = TaskString::Load(assets, texts);
    const size_t n = size_t(data.m_tasknum);
    // Longer arrays pass and their extra entries are ignored. A shorter one would be read past its
    // end by EntryProblem or by the copies below.
    if (s.任务陈述.size() < n || s.奖励数值.size() < n || s.任务类型id.size() < n ||
        s.涉及机械id.size() < n) {
        throw eng::AssetError(assets.Resolve(texts) + ": every array needs " + std::to_string(n) +
                              " entries, one per task of " + assets.Resolve(list));
    }
    std::vector<OneTaskData> kept;
    for (size_t i = 0; i < n; ++i) {
        OneTaskData& task = data.m_task[i];
        if (const std::string problem = s.EntryProblem(i); !problem.empty()) {
            leftOut.push_back(assets.Resolve(texts) + ": task " + std::to_string(i) + " (\"" +
                              task.m_taskName + "\") of level " + std::to_string(levelId) +
                              " is left out: " + problem);
            continue;
        }
        // The id is the index in the files, not the place in kept: when task 1 of 3 is dropped,
        // the others have ids 0 and 2 at places 0 and 1.
        task.m_taskid = int(i);
        task.m_awardNum = float(s.奖励数值[i]);
        task.m_taskType = TaskType(s.任务类型id[i]);
        task.涉及到的机器种类 = WokerType(s.涉及机械id[i]);
        task.m_taskState = s.任务陈述[i];
        kept.push_back(std::move(task));
    }
    data.m_task = std::move(kept);
    // The count follows the kept tasks, so it can be 0 even when the list named some.
    data.m_tasknum = int(data.m_task.size());
    return data;
}
