#include "game/level/TaskString.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"

TaskString TaskString::Load(const eng::Assets& assets, std::string_view relpath) {
    const eng::JsonAsset asset = assets.LoadJson(relpath);
    eng::AssetReader r = asset.Reader();
    TaskString s;
    s.任务数量 = r.Opt<int>("任务数量", 0);
    s.任务陈述 = r.Req<std::vector<std::string>>("任务陈述");
    s.奖励数值 = r.Req<std::vector<int>>("奖励数值");
    s.任务类型id = r.Req<std::vector<int>>("任务类型id");
    s.涉及机械id = r.Req<std::vector<int>>("涉及机械id");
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
