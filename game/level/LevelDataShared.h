#pragma once

#include "game/core/WokerType.h"

// What the files of LevelData share: no more than a helper or two.
namespace level_data {

inline int KindNumber(WokerType type) {
    return int(type);
}

}  // namespace level_data
