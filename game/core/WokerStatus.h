#pragma once

// What a worker is doing.
enum class WokerStatus {
    m_walkTo = 0,
    m_wait = 1,
    m_taking = 2,
    m_walkToTake = 3,
    m_doctoring = 4,
    m_waitForCrop = 5,
    m_stopwait = 6,
    m_walkBack = 7,
    m_finish = 8,
    m_idle = 9,
};
