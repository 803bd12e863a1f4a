#pragma once

#include <string>

#include "game/core/DataUnit.h"
#include "game/core/TaskType.h"
#include "game/core/WokerType.h"

// One task of a level: a one-time purchase with a lasting reward. A plain record, filled at
// every level start from the level's two task files.
class OneTaskData {
public:
    // Position in the level's task list.
    int m_taskid = 0;
    TaskType m_taskType = TaskType::m_addWoker;
    // The station kind that faster service and single-kind income apply to.
    WokerType 涉及到的机器种类 = WokerType::m_wt1;
    // The price: these decimal digits followed by the zeros of the unit.
    std::string m_needmoneynum = "0";
    数据单位 单位 = 数据单位::no;
    std::string m_taskName;
    // The description the player reads.
    std::string m_taskState;
    float m_awardNum = 0.0f;
};
