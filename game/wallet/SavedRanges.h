#pragma once

#include <string>
#include <vector>

namespace eng {
class KeyValueStore;
}

// Brings saved values that play could never have made (a hand-edited save) back into the range
// the game can use, so that no stored number can hang, crash or slow the game: a grade is kept
// between 1 and the level's top grade, multipliers and step counts between their first value
// and a generous limit. Values play can make are left alone. Every change is logged, naming the
// key, the stored value and the value used.
class SavedRanges {
public:
    // The limits: far above what the level's tasks can give, far below what would hurt.
    static constexpr int kMaxMultiplier = 1 << 20;  // income multipliers
    static constexpr int kMaxSteps = 40;            // service-time and walking-speed steps
    static constexpr int kMaxGrantedWorkers = 50;
    static constexpr int kMaxCustomers = 100;
    static constexpr int kFirstCustomerCap = 2;  // the cap every level starts with
    // A balance longer than this cannot come from play (amounts stay below 40 digits).
    static constexpr size_t kMaxBalanceDigits = 100;

    // The saved level ("level") held as a text: a whole number in it is taken as the level
    // (a text "3" is level 3, not level 0), anything else starts at level 0. Returns the
    // message for the player, also logged as an error; "" when the level is a number.
    static std::string CheckSavedLevel(eng::KeyValueStore& store);
    // The keys of level L; returns one message per value changed.
    static std::vector<std::string> CheckLevel(eng::KeyValueStore& store, int L, int topGrade);

    // What CheckBalances found and did.
    struct BalanceRepair {
        bool repaired = false;
        std::string copy;     // the copy of the save made before the repair ("" when none)
        std::string message;  // for the player: what was wrong, what was kept, where
    };
    // A balance ("Money", "Diamond") that is not a decimal integer of reasonable length is set
    // to the value a new game starts with, after a copy of the whole save was kept beside it.
    // A negative balance is readable and stays.
    static BalanceRepair CheckBalances(eng::KeyValueStore& store);
    static bool ReadableBalance(const std::string& text);
};
