#pragma once

// Kind of a task's reward.
enum class TaskType {
    m_addWoker = 0,
    m_addCustomer = 1,
    m_addWokerSpeed = 2,
    m_addDoctSpeed = 3,
    m_addSingleIncome = 4,
    m_addTotalImcome = 5,
};
