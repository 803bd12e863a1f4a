// The level's task list as start-up reads it from its two files, on a copy of the fixture
// content whose task texts file each test writes: three tasks "More patients", "Hire a doctor"
// and "Clinic fame" (their names and prices come from taskdata0).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/Game.h"
#include "game/level/LevelData.h"
#include "game/level/TaskData.h"
#include "game/level/TaskString.h"
#include "game/ui/OneTask.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveManager.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::TempDir;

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

// The problems reported for a task list (n tasks) and a texts file with these reward types,
// amounts and kinds, one string ("" when both read cleanly).
std::string TaskFileProblems(int n, const std::vector<int>& types, const std::vector<int>& amounts,
                             const std::vector<int>& kinds) {
    const TempDir dir;
    Json list = {{"m_tasknum", n}, {"m_task", Json::array()}};
    for (int i = 0; i < n; ++i)
        list["m_task"].push_back({{"m_taskName", "task"}, {"m_needmoneynum", "1"}});
    const Json texts = {{"任务陈述", std::vector<std::string>(types.size(), "a text")},
                        {"奖励数值", amounts},
                        {"任务类型id", types},
                        {"涉及机械id", kinds}};
    std::filesystem::create_directories(dir.path / "Data");
    std::ofstream(dir.path / "taskdata0.json") << list.dump();
    std::ofstream(dir.path / "Data/taskstate_0.json") << texts.dump();
    const eng::Assets assets(dir.path.string());
    std::string problems;
    for (const auto& load : std::vector<std::function<void()>>{
             [&] { TaskData::Load(assets, "taskdata0"); },
             [&] { TaskString::Load(assets, "Data/taskstate_0"); }}) {
        try {
            load();
        } catch (const eng::AssetError& e) {
            problems += e.what();
        }
    }
    return problems;
}

// Task files whose tasks would hang the start (150,000 rows of tasks) or give more than a save
// can hold (an income multiplier past two to the 20th, which in an int overflowed to a negative
// income; more workers or customers than a level holds) are refused, naming the file, the field
// and the value; the values at the limits read cleanly.
TEST(TaskList, TasksBeyondWhatALevelCanHoldAreRefusedNamingTheValue) {
    const int single = 4, total = 5, workers = 0, customers = 1, speed = 2;
    struct Case {
        const char* what;
        int n;
        std::vector<int> types, amounts, kinds;
        std::vector<std::string> expected;  // fragments; none: reads cleanly
    };
    const std::vector<int> many(150000, 2);
    const Case cases[] = {
        {"100 tasks", 100, {}, {}, {}, {}},
        {"101 tasks", 101, {}, {}, {}, {"taskdata0", "m_tasknum", "is 101", "at most 100 tasks"}},
        {"150,000 texts", 1, many, many, many, {"taskstate_0", "奖励数值", "150000 entries"}},
        {"two total-income rewards of 65536",
         2,
         {total, total},
         {65536, 65536},
         {0, 0},
         {"taskstate_0", "奖励数值/1", "is 65536", "more than 1048576"}},
        {"total-income rewards up to the limit", 2, {total, total}, {1024, 1024}, {0, 0}, {}},
        {"one kind's income past the limit",
         2,
         {single, single},
         {2048, 1024},
         {3, 3},
         {"奖励数值/1", "more than 1048576"}},
        {"two kinds each at the limit",
         4,
         {single, single, single, single},
         {1024, 1024, 1024, 1024},
         {3, 3, 4, 4},
         {}},
        {"an income reward of 0", 1, {total}, {0}, {0}, {"奖励数值/0", "is 0", "1 or more"}},
        {"a negative income reward", 1, {single}, {-3}, {0}, {"奖励数值/0", "is -3"}},
        {"51 granted workers",
         2,
         {workers, workers},
         {50, 1},
         {0, 0},
         {"奖励数值/1", "more than the 50 granted workers"}},
        {"50 granted workers", 2, {workers, workers}, {49, 1}, {0, 0}, {}},
        {"room for 101 customers",
         1,
         {customers},
         {99},
         {0},
         {"奖励数值/0", "more than the 100 customers"}},
        {"room for 100 customers", 1, {customers}, {98}, {0}, {}},
        {"a huge speed reward is one step", 1, {speed}, {2000000000}, {0}, {}},
        {"a task that cannot be played is left out of the sums",
         2,
         {total, 9},
         {1024 * 1024, 2},
         {0, 0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> types = c.types, amounts = c.amounts, kinds = c.kinds;
        // Lists as long as the tasks: the rest are speed tasks of one step.
        while (types.size() < size_t(c.n)) {
            types.push_back(speed);
            amounts.push_back(1);
            kinds.push_back(0);
        }
        const std::string problems = TaskFileProblems(c.n, types, amounts, kinds);
        if (c.expected.empty()) {
            EXPECT_EQ(problems, "");
            continue;
        }
        if (problems.empty()) {
            ADD_FAILURE() << "read without a problem";
            continue;
        }
        for (const std::string& fragment : c.expected)
            EXPECT_NE(problems.find(fragment), std::string::npos) << fragment << " not in\n"
                                                                  << problems;
    }
}

// A task file left out of the content stops the start naming it, before the save is made: a
// level meant to have no tasks says so with a list of none ("m_tasknum": 0), as the fixture's
// levels 1 and 2 do, and then needs no texts file.
TEST(TaskList, AMissingTaskFileStopsTheStartNamingItUnlessTheLevelHasNone) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> change;
        std::vector<std::string> named;  // in the error; none: the game starts
    } cases[] = {
        {"level 0's list left out",
         [](const std::filesystem::path& root) {
             std::filesystem::remove(root / "taskdata0.json");
         },
         {"taskdata0.json", "file not found", "\"m_tasknum\": 0"}},
        {"level 2's list of none left out",
         [](const std::filesystem::path& root) {
             std::filesystem::remove(root / "taskdata2.json");
         },
         {"taskdata2.json", "file not found"}},
        {"level 0's texts left out",
         [](const std::filesystem::path& root) {
             std::filesystem::remove(root / "Data/taskstate_0.json");
         },
         {"taskstate_0.json", "file not found"}},
        {"the fixture as it is", [](const std::filesystem::path&) {}, {}},
        {"a list of none beside a texts file",
         [](const std::filesystem::path& root) {
             std::filesystem::copy_file(root / "Data/taskstate_0.json",
                                        root / "Data/taskstate_1.json");
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::filesystem::path root = dir.path / "content";
        std::filesystem::copy(std::string(IDLEWARD_SOURCE_DIR) + "/tests/fixtures/content", root,
                              std::filesystem::copy_options::recursive);
        c.change(root);
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        eng::World world;
        GameOptions options;
        options.contentRoot = root.string();
        options.savePath = dir.File("save.db");
        const bool booted = BootGame(world, options);
        eng::Log::SetEcho(true);
        if (c.named.empty()) {
            EXPECT_TRUE(booted) << (eng::Log::Errors().empty() ? "" : eng::Log::Errors()[0]);
            continue;
        }
        EXPECT_FALSE(booted);
        for (const std::string& fragment : c.named)
            EXPECT_TRUE(eng::Log::HasError(fragment)) << fragment;
        EXPECT_FALSE(std::filesystem::exists(options.savePath)) << "no save is made";
    }
}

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
        if (c.named.empty()) {
            EXPECT_TRUE(eng::Log::Errors().empty());
        }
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
