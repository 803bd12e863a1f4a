#pragma once

#include <cstdint>
#include <vector>

#include "game/core/WokerType.h"

// One customer's order: the kinds wanted (in service order), how many units of each, and how
// many have been delivered. A plain record, not a scene component.
class CusNeeds {
public:
    std::vector<WokerType> m_needsType;
    std::vector<int32_t> m_neednums;
    std::vector<int32_t> m_curNums;

    // Keeps the two arrays as given and starts every delivered count at 0. Arrays of unequal
    // length are cut to the shorter one, so the three arrays always have the same length.
    void InitData(std::vector<WokerType> _needs, std::vector<int32_t> nums);
    // Prints nothing: an order is shown to the player by its need sign, never logged.
    void PrintInfo() const {}
    // The first kind not yet fully delivered; m_null when there is none.
    WokerType GetNotFinishType() const;
    // The wanted count of the first entry of this kind; 2 when the kind is not ordered.
    int32_t GetCurNeedNum(WokerType _type) const;
    // Adds addnum to the delivered count of every entry of this kind.
    void AddOne(WokerType _type, int32_t addnum);
    // Some entry of this kind has exactly its wanted count delivered.
    bool CheckOneFinish(WokerType _type) const;
    // Every entry has at least its wanted count delivered.
    bool CheckAllFinish() const;
};
