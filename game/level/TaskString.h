#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Assets;
}

// A level's task texts and numbers, loaded from the file "Data/taskstate_" + level id: arrays
// indexed by task id.
class TaskString {
public:
    // Number of tasks as the file states it; nothing reads it.
    int 任务数量 = 0;
    std::vector<std::string> 任务陈述;
    std::vector<int> 奖励数值;
    std::vector<int> 任务类型id;
    std::vector<int> 涉及机械id;

    // Reads the file; throws eng::AssetError naming the file and every bad field. A reward
    // type or station kind out of range is kept as read: it spoils only its own task.
    static TaskString Load(const eng::Assets& assets, std::string_view relpath);

    // Why task i cannot be played (its reward type is not 0 to 5 or its station kind not 0 to
    // 14), or "" when it can. i must be below the length of both arrays.
    std::string EntryProblem(size_t i) const;
};
