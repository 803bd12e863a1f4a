/*
 * Turns a task list file into task records, checking the values as it reads. The count is tested
 * against its limits and the number of entries before any entry is read, and entries beyond the
 * count are ignored. ThrowIfErrors comes before the return, so a caller gets only a list that
 * passed. Reward fields keep their defaults here and are filled by LevelTasks::Load.
 */
#include "game/level/TaskData.h"

#include <array>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "game/core/ContentLimits.h"

namespace {

// Unit names as task files spell them, by unit number.
constexpr std::array<std::string_view, 13> kUnitNames = {
    "no", "k", "m", "b", "t", "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah",
};

// The index becomes the unit's number, so the table must keep the order of the enum: "aa" is at
// index 5 and gives unit 5. The match is exact, including case.
std::optional<数据单位> UnitFromName(std::string_view name) {
    for (size_t i = 0; i < kUnitNames.size(); ++i) {
        if (kUnitNames[i] == name) return 数据单位(int(i));
    }
    return std::nullopt;
}

// Signs, points, spaces and an empty string are refused; leading zeros and any length pass.
bool IsDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

TaskData TaskData::Load(const eng::Assets& assets, std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader r = asset.Reader();
    TaskData data;
    data.m_tasknum = r.Req<int>("m_tasknum");
    eng::AssetReader list = r.Child("m_task");
    if (data.m_tasknum < 0) r.Fail("m_tasknum", "must not be negative");
    if (data.m_tasknum > ContentLimits::kMostTasks) {
        r.Fail("m_tasknum", "is " + std::to_string(data.m_tasknum) + "; a level has at most " +
                                std::to_string(ContentLimits::kMostTasks) + " tasks");
    }
    if (r.Ok() && list.Size() < size_t(data.m_tasknum))
        r.Fail("m_task", "has fewer entries than m_tasknum");
    // A negative or too large count has failed above, so it does not reach the cast or the
    // indexing here.
    for (size_t i = 0; r.Ok() && i < size_t(data.m_tasknum); ++i) {
        eng::AssetReader t = list.Index(i);
        OneTaskData task;
        task.m_taskid = int(i);
        task.m_taskName = t.Req<std::string>("m_taskName");
        task.m_needmoneynum = t.Req<std::string>("m_needmoneynum");
        // The digit test applies only to a field that is present; Req deals with an absent one.
        if (t.Has("m_needmoneynum") && !IsDigits(task.m_needmoneynum))
            t.Fail("m_needmoneynum", "must be decimal digits");
        // A missing unit counts as "no", while an unknown one is an error.
        const std::string unit = t.Opt<std::string>("单位", "no");
        if (std::optional<数据单位> u = UnitFromName(unit)) {
            task.单位 = *u;
        } else {
            t.Fail("单位", "must be one of no, k, m, b, t, aa to ah");
        }
        data.m_task.push_back(std::move(task));
    }
    r.ThrowIfErrors();
    return data;
}
