#pragma once

#include <string_view>
#include <vector>

#include "game/level/OneTaskData.h"

namespace eng {
class Assets;
}

// A level's task list, loaded from the file "taskdata" + level id: how many tasks there are and
// each task's name, price digits and unit.
class TaskData {
public:
    int m_tasknum = 0;
    std::vector<OneTaskData> m_task;

    // Reads the file; throws eng::AssetError naming the file and every bad field.
    static TaskData Load(const eng::Assets& assets, std::string_view relpath);
};
