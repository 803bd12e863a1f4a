#pragma once

#include <string>
#include <string_view>

// Every key of the save. A per-level key is its word followed directly by the decimal level id
// and, for per-item keys, directly by the decimal item index ("machine_curgrade" + 2 + 5 is
// "machine_curgrade25"). Keys are never deleted; absent integers read as 0.
namespace SaveKeys {

inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kDiamond = "Diamond";
inline constexpr std::string_view kHaptic = "Haptic";

// Per level.
inline constexpr std::string_view kLevelInitMoney = "level_initmoney";
inline constexpr std::string_view kTotalIncomeRate = "tatal_incomerate";
inline constexpr std::string_view kTotalMoveSpeedRate = "tatal_movespeedrate";
inline constexpr std::string_view kTotalWokerNum = "tatal_wokernum";
inline constexpr std::string_view kTotalMaxCustomerNum = "tatal_maxcustomernum";

// Per level and station kind number.
inline constexpr std::string_view kMachineCurGrade = "machine_curgrade";
inline constexpr std::string_view kMachineIncomeRate = "machine_incomerate";
inline constexpr std::string_view kMachineNeedTimeRate = "machine_needtimerate";
inline constexpr std::string_view kMachineUpgradeUI = "machine_upgradeui";

// Per level and grant number of a task-granted worker box.
inline constexpr std::string_view kAddWokerShowBox = "add_woker_showbox";
inline constexpr std::string_view kAddWokerUnlockBox = "add_woker_unlockbox";
inline constexpr std::string_view kAddWokerShowIndex = "add_woker_showindex";

// Per level and position of a first-unlock area or an unlock box in the level's lists.
inline constexpr std::string_view kFirstLock = "firstlock";
inline constexpr std::string_view kFirstLockShow = "firstlock_show";
inline constexpr std::string_view kBoxLock = "boxlock";
inline constexpr std::string_view kBoxLockShow = "boxlock_show";

// Per level and task id.
inline constexpr std::string_view kTask = "task";

inline std::string Key(std::string_view word, int level) {
    return std::string(word) + std::to_string(level);
}

inline std::string Key(std::string_view word, int level, int index) {
    return std::string(word) + std::to_string(level) + std::to_string(index);
}

}  // namespace SaveKeys
