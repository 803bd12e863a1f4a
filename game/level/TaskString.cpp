/*
 * Loads a level's task texts and reward numbers as parallel arrays, where one index describes one
 * task, and range-checks the type and kind numbers.
 */
#include "game/level/TaskString.h"

#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"

TaskString TaskString::Load(std::string_view relpath) {
    const eng::JsonAsset asset = eng::Assets::LoadJson(relpath);
    eng::AssetReader r = asset.Reader();
    TaskString s;
    s.任务数量 = r.Opt<int>("任务数量", 0);
    s.任务陈述 = r.Req<std::vector<std::string>>("任务陈述");
    s.奖励数值 = r.Req<std::vector<int>>("奖励数值");
    s.任务类型id = r.Req<std::vector<int>>("任务类型id");
    s.涉及机械id = r.Req<std::vector<int>>("涉及机械id");
    // Both loops run to the end, so each entry out of range gets its own message before
    // ThrowIfErrors acts.
    for (size_t i = 0; i < s.任务类型id.size(); ++i) {
        if (s.任务类型id[i] < 0 || s.任务类型id[i] > 5)
            r.Fail("任务类型id", "entry " + std::to_string(i) + " is not a reward type 0 to 5");
    }
    for (size_t i = 0; i < s.涉及机械id.size(); ++i) {
        if (s.涉及机械id[i] < 0 || s.涉及机械id[i] > 14)
            r.Fail("涉及机械id", "entry " + std::to_string(i) + " is not a kind number 0 to 14");
    }
    r.ThrowIfErrors();
    return s;
}
