#pragma once

#include <string>
#include <string_view>
#include <vector>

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

    // Reads the file; throws eng::AssetError naming the file and every bad field.
    static TaskString Load(std::string_view relpath);
};
