#pragma once

#include "engine/math/BigInt.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/TaskType.h"
#include "game/level/OneTaskData.h"

// One row of the task panel: the reward's icon, the task's name and description, the price on
// the button. The button shows its own colour while the wallet holds the price and grey
// otherwise; a press then pays, applies the reward and sends the row off the panel.
class OneTask : public eng::Component {
public:
    eng::Ref<eng::Button> m_btn;
    eng::Ref<eng::Image> m_tyimage;
    eng::Ref<eng::Image> m_btnimage;
    eng::Ref<eng::Text> m_taskName;
    eng::Ref<eng::Text> m_taskState;
    eng::Ref<eng::Text> m_taskNeedNum;
    float m_award = 0.0f;
    int m_taskid = 0;
    eng::BigInt m_needmoneynum;
    TaskType m_taskType = TaskType::m_addWoker;
    // The task's definition (a copy: the row may outlive the level's list by a frame).
    OneTaskData m_onetaskData;
    eng::Color m_orgcolor = eng::Color::White();

    static constexpr eng::Color kDisabled{0.42f, 0.42f, 0.42f, 1.0f};

    void InitData(TaskType _spr_type, const std::string& _taskname, const std::string& _state,
                  const eng::BigInt& _needmoneynum, int _taskid, float _awardnum,
                  const OneTaskData& _onetaskData);
    // Tints the button by whether the wallet holds the price; true when it does.
    bool CheckIfCan();
    void OnTaskBtn();
    // A task done before leaves the panel.
    void CheckIfFinish();
};
