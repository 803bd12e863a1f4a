// The level's task list as start-up reads it from its two files, on a copy of the fixture
// content whose task texts file each test writes: three tasks "More patients", "Hire a doctor"
// and "Clinic fame" (their names and prices come from taskdata0).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/Game.h"
#include "game/level/LevelData.h"
#include "game/ui/OneTask.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveManager.h"
#include "tests/fixtures/GameTestWorld.h"

namespace {

using Json = nlohmann::json;

// The fixture game started on a copy of its content with the given task texts file.
struct TaskContent {
    TempDir dir;
    std::filesystem::path root = dir.path / "content";
    eng::World world;
    bool booted = false;

    TaskContent(const std::vector<int>& types, const std::vector<int>& amounts,
                const std::vector<int>& kinds) {
        std::filesystem::copy(std::string(IDLEWARD_SOURCE_DIR) + "/tests/fixtures/content", root,
                              std::filesystem::copy_options::recursive);
        const Json state = {
            {"任务数量", 3},       {"任务陈述", {"first text", "second text", "third text"}},
            {"奖励数值", amounts}, {"任务类型id", types},
            {"涉及机械id", kinds},
        };
        std::ofstream(root / "Data/taskstate_0.json") << state.dump(2);
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        GameOptions options;
        options.contentRoot = root.string();
        options.savePath = eng::KeyValueStore::kInMemory;
        options.seed = 7;
        booted = BootGame(world, options);
        if (booted) world.RunFrames(1);
    }
    ~TaskContent() { eng::Log::SetEcho(true); }
    LevelData* level() { return LevelData::Find(world); }
    eng::KeyValueStore& store() { return world.Get<eng::KeyValueStore>(); }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const OneTaskData& t : level()->m_taskData.m_task) ids.push_back(t.m_taskid);
        return ids;
    }
    std::vector<int> RowIds() {
        std::vector<int> ids;
        for (const auto& row : UIManager::instance->m_tasks) ids.push_back(row->m_taskid);
        return ids;
    }
    OneTask* Row(int taskid) {
        for (const auto& row : UIManager::instance->m_tasks)
            if (row->m_taskid == taskid) return row.get();
        return nullptr;
    }
};

TEST(TaskList, EachTaskTakesItsTypeAmountKindAndTextFromTheTextsFile) {
    TaskContent game({3, 4, 5}, {1, 3, 2}, {2, 6, 0});
    ASSERT_TRUE(game.booted);
    const TaskData& data = game.level()->m_taskData;
    ASSERT_EQ(data.m_tasknum, 3);
    ASSERT_EQ(data.m_task.size(), 3u);
    struct Want {
        const char* name;
        TaskType type;
        float award;
        WokerType kind;
        const char* text;
    };
    const Want want[] = {
        {"More patients", TaskType::m_addDoctSpeed, 1.0f, WokerType::m_wt3, "first text"},
        {"Hire a doctor", TaskType::m_addSingleIncome, 3.0f, WokerType::m_wt7, "second text"},
        {"Clinic fame", TaskType::m_addTotalImcome, 2.0f, WokerType::m_wt1, "third text"},
    };
    for (int i = 0; i < 3; ++i) {
        const OneTaskData& t = data.m_task[size_t(i)];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(t.m_taskid, i);
        EXPECT_EQ(t.m_taskName, want[i].name);
        EXPECT_EQ(t.m_taskType, want[i].type);
        EXPECT_FLOAT_EQ(t.m_awardNum, want[i].award);
        EXPECT_EQ(t.涉及到的机器种类, want[i].kind);
        EXPECT_EQ(t.m_taskState, want[i].text);
    }
    // Paying for the service-time task shortens the time of its own kind only.
    game.store().SetString("Money", "100");
    OneTask* row = game.Row(0);
    ASSERT_NE(row, nullptr);
    row->OnTaskBtn();
    EXPECT_EQ(game.store().GetInt("machine_needtimerate02"), 1);
    EXPECT_EQ(game.store().GetInt("machine_needtimerate00"), 0);
}

TEST(TaskList, ATaskWithABadTypeOrKindIsLeftOutAloneAndNamed) {
    struct Case {
        const char* what;
        std::vector<int> types;
        std::vector<int> kinds;
        std::vector<int> kept;
        std::vector<std::string> named;  // in the error, when a task is left out
    };
    const Case cases[] = {
        {"all good", {1, 0, 5}, {0, 0, 0}, {0, 1, 2}, {}},
        {"a reward type 9",
         {1, 9, 5},
         {0, 0, 0},
         {0, 2},
         {"taskstate_0", "task 1", "Hire a doctor", "任务类型id 9"}},
        {"a reward type -1", {-1, 0, 5}, {0, 0, 0}, {1, 2}, {"task 0", "More patients"}},
        {"a station kind 15",
         {1, 0, 5},
         {0, 0, 15},
         {0, 1},
         {"task 2", "Clinic fame", "涉及机械id 15"}},
        {"two bad ones", {6, 0, 5}, {0, 0, -2}, {1}, {"task 0", "task 2", "涉及机械id -2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaskContent game(c.types, {1, 2, 2}, c.kinds);
        ASSERT_TRUE(game.booted);
        EXPECT_EQ(game.Ids(), c.kept);
        EXPECT_EQ(game.level()->m_taskData.m_tasknum, int(c.kept.size()));
        EXPECT_EQ(game.RowIds(), c.kept) << "one row for each task kept";
        for (const std::string& fragment : c.named)
            EXPECT_TRUE(eng::Log::HasError(fragment)) << fragment;
        if (c.named.empty()) EXPECT_TRUE(eng::Log::Errors().empty());
        // Each kept task keeps its own id, and so its saved key.
        for (int id : c.kept) EXPECT_TRUE(game.store().HasKey("task0" + std::to_string(id)));
    }
}

TEST(TaskList, AKeptTaskIsSavedUnderItsOwnIdWhenAnEarlierOneIsLeftOut) {
    TaskContent game({9, 1, 5}, {1, 1, 2}, {0, 0, 0});
    ASSERT_TRUE(game.booted);
    game.store().SetString("Money", "100");
    OneTask* fame = game.Row(2);
    ASSERT_NE(fame, nullptr);
    fame->OnTaskBtn();
    EXPECT_EQ(game.store().GetInt("task02"), 1);
    EXPECT_EQ(game.store().GetInt("task01"), 0);
    EXPECT_FALSE(game.store().HasKey("task00")) << "the task left out has no key";
    EXPECT_EQ(game.store().GetInt("tatal_incomerate0"), 2);
    EXPECT_EQ(SaveManager::instance->MyMoney(), eng::BigInt(70));
}

}  // namespace
