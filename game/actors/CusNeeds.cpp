/*
 * Tracks an order in three parallel arrays that share one index: kind, wanted count and delivered
 * count. InitData gives them equal length, which lets the other methods index all three without
 * further checks. An empty order counts as finished and has no open kind.
 */
#include "game/actors/CusNeeds.h"

#include <algorithm>
#include <utility>

void CusNeeds::InitData(std::vector<WokerType> _needs, std::vector<int32_t> nums) {
    const size_t n = std::min(_needs.size(), nums.size());
    _needs.resize(n);
    nums.resize(n);
    m_needsType = std::move(_needs);
    m_neednums = std::move(nums);
    m_curNums.assign(n, 0);
}

WokerType CusNeeds::GetNotFinishType() const {
    for (size_t i = 0; i < m_needsType.size(); ++i) {
        if (m_curNums[i] < m_neednums[i]) return m_needsType[i];
    }
    return WokerType::m_null;
}

int32_t CusNeeds::GetCurNeedNum(WokerType _type) const {
    for (size_t i = 0; i < m_needsType.size(); ++i) {
        if (m_needsType[i] == _type) return m_neednums[i];
    }
    return 2;
}

void CusNeeds::AddOne(WokerType _type, int32_t addnum) {
    for (size_t i = 0; i < m_needsType.size(); ++i) {
        if (m_needsType[i] == _type) m_curNums[i] += addnum;
    }
}

// Equality, not "at least": with 2 wanted, a delivered count of 2 gives true but 3 gives false,
// while CheckAllFinish accepts both.
bool CusNeeds::CheckOneFinish(WokerType _type) const {
    for (size_t i = 0; i < m_needsType.size(); ++i) {
        if (m_needsType[i] == _type && m_curNums[i] == m_neednums[i]) return true;
    }
    return false;
}

bool CusNeeds::CheckAllFinish() const {
    for (size_t i = 0; i < m_needsType.size(); ++i) {
        if (m_curNums[i] < m_neednums[i]) return false;
    }
    return true;
}
