#pragma once

// Where a customer is on its road through the shop.
enum class CustomerStatus {
    m_walkTo = 0,
    m_walkToWait = 1,
    m_wait = 2,
    m_beDoctoring = 3,
    m_finish = 4,
};
