#pragma once

// Selector of the level's price questions.
enum class Info {
    m_level = 0,
    m_income = 1,
    m_time = 2,
    m_upgradeNeedNum = 3,
};
