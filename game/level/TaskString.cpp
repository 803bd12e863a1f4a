#include "game/level/TaskString.h"

#include <algorithm>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "game/core/ContentLimits.h"
#include "game/core/TaskType.h"
#include "game/wallet/SavedRanges.h"

namespace {

// What all the tasks of a level give together must stay within what the saved values may hold:
// income rewards multiply a level's (or one kind's) income, so their product must not pass the
// largest multiplier a save keeps (an int product overflowing turned the income negative), and
// the workers and customers they add must not pass the most a level can hold. Income rewards
// multiply, so each is at least 1. Tasks that cannot be played are left out of the sums.
void CheckRewards(eng::AssetReader& r, const TaskString& s) {
    const size_t n = std::min({s.奖励数值.size(), s.任务类型id.size(), s.涉及机械id.size()});
    std::map<int, long long> kindIncome;
    long long totalIncome = 1, workers = 0, customers = SavedRanges::kFirstCustomerCap;
    auto within = [](long long product, int amount) {
        return product * amount <= SavedRanges::kMaxMultiplier;
    };
    for (size_t i = 0; i < n; ++i) {
        if (!s.EntryProblem(i).empty()) continue;
        const int amount = s.奖励数值[i];
        const std::string field = "奖励数值/" + std::to_string(i);
        switch (TaskType(s.任务类型id[i])) {
            case TaskType::m_addWoker:
            case TaskType::m_addCustomer: {
                long long& sum =
                    TaskType(s.任务类型id[i]) == TaskType::m_addWoker ? workers : customers;
                const long long most = TaskType(s.任务类型id[i]) == TaskType::m_addWoker
                                           ? SavedRanges::kMaxGrantedWorkers
                                           : SavedRanges::kMaxCustomers;
                if (amount < 0 || sum + amount > most) {
                    r.Fail(field, "is " + std::to_string(amount) + ": the tasks of the level " +
                                      "would bring more than the " + std::to_string(most) +
                                      (most == SavedRanges::kMaxCustomers ? " customers"
                                                                          : " granted workers") +
                                      " a level can hold");
                    return;
                }
                sum += amount;
                break;
            }
            case TaskType::m_addSingleIncome:
            case TaskType::m_addTotalImcome: {
                long long& product = TaskType(s.任务类型id[i]) == TaskType::m_addTotalImcome
                                         ? totalIncome
                                         : kindIncome.try_emplace(s.涉及机械id[i], 1).first->second;
                if (amount < 1) {
                    r.Fail(field, "is " + std::to_string(amount) +
                                      ": an income reward multiplies the income, so it is 1 or "
                                      "more");
                    return;
                }
                if (!within(product, amount)) {
                    r.Fail(field, "is " + std::to_string(amount) + ": with the level's other " +
                                      "income rewards it multiplies the income by more than " +
                                      std::to_string(SavedRanges::kMaxMultiplier));
                    return;
                }
                product *= amount;
                break;
            }
            default:
                break;  // a speed reward is one step whatever its amount
        }
    }
}

}  // namespace

TaskString TaskString::Load(const eng::Assets& assets, std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader r = asset.Reader();
    TaskString s;
    s.任务数量 = r.Opt<int>("任务数量", 0);
    s.任务陈述 = r.Req<std::vector<std::string>>("任务陈述");
    s.奖励数值 = r.Req<std::vector<int>>("奖励数值");
    s.任务类型id = r.Req<std::vector<int>>("任务类型id");
    s.涉及机械id = r.Req<std::vector<int>>("涉及机械id");
    for (const char* list : {"任务陈述", "奖励数值", "任务类型id", "涉及机械id"}) {
        if (r.Has(list)) {
            ContentLimits::Count(r, list, r.Child(list).Size(), size_t(ContentLimits::kMostTasks));
        }
    }
    if (r.Ok()) CheckRewards(r, s);
    r.ThrowIfErrors();
    return s;
}

std::string TaskString::EntryProblem(size_t i) const {
    if (任务类型id[i] < 0 || 任务类型id[i] > 5)
        return "任务类型id " + std::to_string(任务类型id[i]) + " is not a reward type 0 to 5";
    if (涉及机械id[i] < 0 || 涉及机械id[i] > 14)
        return "涉及机械id " + std::to_string(涉及机械id[i]) + " is not a kind number 0 to 14";
    return "";
}
