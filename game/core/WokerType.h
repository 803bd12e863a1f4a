#pragma once

// The kind of a station, of a need and of the crop a worker is fetching. The value is the kind
// number; m_null is "no kind".
enum class WokerType {
    m_wt1 = 0,
    m_wt2 = 1,
    m_wt3 = 2,
    m_wt4 = 3,
    m_wt5 = 4,
    m_wt6 = 5,
    m_wt7 = 6,
    m_wt8 = 7,
    m_wt9 = 8,
    m_wt10 = 9,
    m_wt11 = 10,
    m_wt12 = 11,
    m_wt13 = 12,
    m_wt14 = 13,
    m_wt15 = 14,
    m_null = 15,
};

// Number of real station kinds (m_wt1 .. m_wt15).
inline constexpr int kStationKindCount = 15;
