/*
 * Checks stored values before the game relies on them and rewrites those it cannot use. There are
 * three separate checks: one for the saved level number, one for the numbers belonging to a level,
 * and one for the two balances. Each changes the store directly, logs what it replaced and returns
 * text describing it; an empty result means nothing was changed. Only the balance check tries to
 * copy the save first.
 */
#include "game/wallet/SavedRanges.h"

#include <algorithm>
#include <optional>

#include "engine/log/Log.h"
#include "engine/math/BigInt.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/SaveKeys.h"

namespace {

// Station kinds are numbered 0 to 14 in the keys; a kind beyond that would go unchecked.
constexpr int kStationKinds = 15;

// Brings the integer under key into [lo, hi] when it is there; a message when it changed.
void Clamp(eng::KeyValueStore& store, const std::string& key, int lo, int hi,
           std::vector<std::string>& messages) {
    // An absent key stays absent, so checking a level that was not played yet adds nothing to the
    // save.
    if (!store.HasKey(key)) return;
    // An empty answer from GetString is taken as the sign of an integer entry. An entry holding
    // text is rewritten as a number even if GetInt gives a value within the range.
    const bool isNumber = store.GetString(key).empty();
    const int value = store.GetInt(key);
    const int fixed = std::clamp(value, lo, hi);
    if (isNumber && fixed == value) return;
    store.SetInt(key, fixed);
    messages.push_back("the save's \"" + key + "\" held " +
                       (isNumber ? std::to_string(value) : std::string("a text")) + ", outside " +
                       std::to_string(lo) + " to " + std::to_string(hi) + "; it is now " +
                       std::to_string(fixed));
    eng::Log::Warning(messages.back());
}

}  // namespace

std::vector<std::string> SavedRanges::CheckLevel(eng::KeyValueStore& store, int L, int topGrade) {
    using SaveKeys::Key;
    std::vector<std::string> messages;
    // std::clamp needs its lower bound not to exceed the upper one, so a level reporting a top
    // grade of 0 still gets the range 1 to 1.
    const int top = std::max(1, topGrade);
    for (int k = 0; k < kStationKinds; ++k) {
        // With a top grade of 25, a stored 40 becomes 25 and a stored 0 becomes 1.
        Clamp(store, Key(SaveKeys::kMachineCurGrade, L, k), 1, top, messages);
        Clamp(store, Key(SaveKeys::kMachineIncomeRate, L, k), 1, kMaxMultiplier, messages);
        Clamp(store, Key(SaveKeys::kMachineNeedTimeRate, L, k), 0, kMaxSteps, messages);
    }
    Clamp(store, Key(SaveKeys::kTotalIncomeRate, L), 1, kMaxMultiplier, messages);
    Clamp(store, Key(SaveKeys::kTotalMoveSpeedRate, L), 0, kMaxSteps, messages);
    Clamp(store, Key(SaveKeys::kTotalWokerNum, L), 0, kMaxGrantedWorkers, messages);
    Clamp(store, Key(SaveKeys::kTotalMaxCustomerNum, L), kFirstCustomerCap, kMaxCustomers,
          messages);
    return messages;
}

std::string SavedRanges::CheckSavedLevel(eng::KeyValueStore& store) {
    if (!store.IsText(SaveKeys::kLevel)) return "";
    const std::string text = store.GetString(SaveKeys::kLevel);
    const std::optional<eng::BigInt> n = eng::BigInt::Parse(text);
    // Nine characters hold at most 999,999,999, which fits an int, so the cast below cannot
    // overflow. The length counts leading zeros too: "0000000003" is turned down.
    const bool whole = n.has_value() && n->Sign() >= 0 && text.size() <= 9;
    const int level = whole ? static_cast<int>(n->ToInt64()) : 0;
    // Long text is described by its size, which keeps a damaged save from flooding the log.
    const std::string shown = text.size() > 40
                                  ? "a text of " + std::to_string(text.size()) + " bytes"
                                  : "the text \"" + text + "\"";
    // Stored back as an integer, so the next check finds a number and stays silent.
    store.SetInt(SaveKeys::kLevel, level);
    eng::Log::Error("the save's \"" + std::string(SaveKeys::kLevel) + "\" held " + shown +
                    " where a number belongs; " +
                    (whole ? "it is read as level " : "it is not a level; play starts at level ") +
                    std::to_string(level));
    return whole ? "The saved level was stored as a text; it is read as level " +
                       std::to_string(level) + "."
                 : "The saved level could not be read; play starts at level 0.";
}

bool SavedRanges::ReadableBalance(const std::string& text) {
    const size_t digits = text.size() - (!text.empty() && text[0] == '-' ? 1 : 0);
    // The length is tested first, so an enormous text is rejected without being parsed. A leading
    // minus sign does not count as a digit.
    return digits <= kMaxBalanceDigits && eng::BigInt::Parse(text).has_value();
}

SavedRanges::BalanceRepair SavedRanges::CheckBalances(eng::KeyValueStore& store) {
    const struct {
        std::string_view key;
        const char* start;  // what a new game starts with
        const char* name;
    } balances[] = {{SaveKeys::kMoney, "0", "money"}, {SaveKeys::kDiamond, "1", "diamonds"}};
    BalanceRepair repair;
    std::vector<std::string> what;
    for (const auto& b : balances) {
        if (!store.HasKey(b.key) || ReadableBalance(store.GetString(b.key))) continue;
        // The copy is made once, before the first balance is overwritten, so it still holds both
        // texts when both are unreadable.
        if (!repair.repaired) {
            std::string error;
            repair.copy = store.KeepCopy("unreadable", &error);
            // A failed copy does not stop the repair: left unreadable, the balance would make
            // SaveManager refuse every change to it. The empty path later selects the sentence
            // telling the player that no copy exists.
            if (repair.copy.empty()) {
                eng::Log::Error("could not keep a copy of the save " + store.Path() + ": " + error);
            }
            repair.repaired = true;
        }
        // Read before the overwrite below, since the log entry is about the old text.
        const std::string text = store.GetString(b.key);
        eng::Log::Error("the save's \"" + std::string(b.key) + "\" holds " +
                        (text.size() > 40 ? "a text of " + std::to_string(text.size()) + " bytes"
                                          : "\"" + text + "\"") +
                        ", which is not a whole number; it starts again from " + b.start);
        store.SetString(b.key, b.start);
        what.push_back(std::string("Your ") + b.name + " could not be read from the save; " +
                       (b.name == std::string("money") ? "it starts" : "they start") +
                       " again at " + b.start + ".");
    }
    if (!repair.repaired) return repair;
    // One line for each repaired balance comes first, then where the copy is kept.
    for (const std::string& line : what) repair.message += line + "\n";
    repair.message += repair.copy.empty() ? std::string("No copy of the save could be kept.")
                                          : "The save as it was is kept in\n" + repair.copy;
    return repair;
}
