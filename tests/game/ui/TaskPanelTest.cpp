// The task panel on the fixture's level 0, whose three tasks are "More patients" (15, one more
// customer at once), "Hire a doctor" (1K, two worker boxes) and "Clinic fame" (30, all income
// doubled).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/TaskData.h"
#include "game/ui/OneTask.h"
#include "tests/fixtures/PlayedGame.h"

namespace {

std::string K(const std::string& word, int level, int index = -1) {
    return word + std::to_string(level) + (index >= 0 ? std::to_string(index) : "");
}

struct TaskGame : PlayedGame {
    explicit TaskGame(std::string save = eng::KeyValueStore::kInMemory)
        : PlayedGame(std::move(save)) {
        Frames(1);
    }
    std::vector<OneTask*> Rows() {
        std::vector<OneTask*> rows;
        for (const auto& r : ui().m_tasks) rows.push_back(r.get());
        return rows;
    }
    bool Lit(const OneTask* row) { return row->m_btnimage->color == row->m_orgcolor; }
    bool Marker() { return ui().m_redDotTask->activeSelf(); }
    void Pay(const std::string& money) {
        SetMoney("0");
        SaveManager::instance->UpdateMoney(*eng::BigInt::Parse(money));
    }
};

TEST(TaskPanel, RowsShowTheLevelsTasksWithPricesInShortForm) {
    TaskGame g;
    const std::vector<OneTask*> rows = g.Rows();
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"More patients", "Hire a doctor", "Clinic fame"};
    const char* prices[] = {"15", "1K", "30"};
    const char* icons[] = {"plus", "person", "coin"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->m_taskName->text, names[i]);
        EXPECT_EQ(rows[i]->m_taskNeedNum->text, prices[i]);
        EXPECT_EQ(rows[i]->m_tyimage->icon, icons[i]);
        EXPECT_EQ(rows[i]->m_taskid, int(i));
        EXPECT_EQ(rows[i]->m_btn->gameObject().name, "task-" + std::to_string(i));
        EXPECT_EQ(g.store().GetInt(K("task", 0, int(i))), 0);
        EXPECT_TRUE(g.store().HasKey(K("task", 0, int(i))));
    }
    EXPECT_EQ(rows[1]->m_needmoneynum, eng::BigInt(1000));
    EXPECT_EQ(rows[0]->m_taskState->text, "One more patient at once");
    EXPECT_FLOAT_EQ(rows[1]->m_award, 2.0f);
}

TEST(TaskPanel, AUnitStandsForItsZerosAndNothingOutsideOneToTwelve) {
    struct Case {
        int unit;
        size_t zeros;
    };
    for (const Case c : {Case{0, 0}, Case{1, 3}, Case{2, 6}, Case{5, 15}, Case{12, 36}, Case{13, 0},
                         Case{-1, 0}}) {
        const std::string s = UIManager::GetStringBy(数据单位(c.unit));
        EXPECT_EQ(s, std::string(c.zeros, '0')) << c.unit;
    }
}

TEST(TaskPanel, TheMarkerLightsWhileAnyListedTaskIsAffordable) {
    struct Case {
        const char* money;
        std::vector<bool> lit;
        bool marker;
    };
    const Case cases[] = {
        {"14", {false, false, false}, false},
        {"15", {true, false, false}, true},
        {"30", {true, false, true}, true},
        {"1000", {true, true, true}, true},
    };
    for (const Case& c : cases) {
        TaskGame g;
        g.Pay(c.money);
        const std::vector<OneTask*> rows = g.Rows();
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(g.Lit(rows[i]), c.lit[i]) << c.money;
        EXPECT_EQ(g.Marker(), c.marker) << c.money;
    }
}

TEST(TaskPanel, PayingReTintsTheOtherRowsAndTheRowLeavesWithItsRewardAndKey) {
    TaskGame g;
    g.Pay("40");
    ASSERT_TRUE(g.Press("hud-tasks"));
    ASSERT_TRUE(g.ui().m_taskPanel->activeSelf());
    const eng::Ref<OneTask> paid = g.Rows()[2];
    const eng::Ref<OneTask> first = g.Rows()[0];
    ASSERT_TRUE(g.Lit(first.get()));
    ASSERT_TRUE(g.Press("task-2"));
    EXPECT_EQ(g.Money(), eng::BigInt(10));
    EXPECT_FALSE(g.Lit(first.get())) << "15 is more than the 10 left";
    EXPECT_FALSE(g.Marker());
    EXPECT_EQ(g.store().GetInt(K("tatal_incomerate", 0)), 2);
    EXPECT_EQ(g.store().GetInt(K("task", 0, 2)), 1);
    ASSERT_EQ(g.Rows().size(), 2u);
    EXPECT_TRUE(paid) << "it slides away for half a second";
    g.Seconds(0.6);
    EXPECT_FALSE(paid);
    // The numbering follows the list.
    EXPECT_EQ(g.Rows()[1]->m_btn->gameObject().name, "task-1");
}

TEST(TaskPanel, APressWithoutTheMoneyOrOnALeavingRowPaysNothing) {
    TaskGame g;
    g.Pay("14");
    ASSERT_TRUE(g.Press("hud-tasks"));
    g.Press("task-0");
    EXPECT_EQ(g.Money(), eng::BigInt(14));
    EXPECT_EQ(g.Rows().size(), 3u);
    g.Pay("100");
    OneTask* row = g.Rows()[0];
    row->OnTaskBtn();
    row->OnTaskBtn();  // still on screen, on its way out
    EXPECT_EQ(g.Money(), eng::BigInt(85));
    EXPECT_EQ(g.store().GetInt(K("tatal_maxcustomernum", 0)), 3);
}

TEST(TaskPanel, TheWorkerTaskPutsTwoBoxesOnTheIdleSpotsAtOnce) {
    TaskGame g;
    g.Seconds(1.0);
    g.Pay("1000");
    ASSERT_TRUE(g.Press("hud-tasks"));
    ASSERT_TRUE(g.Press("task-1"));
    EXPECT_EQ(g.level()->m_allwokerBox.size(), 2u);
    EXPECT_EQ(g.store().GetInt(K("tatal_wokernum", 0)), 2);
}

// A row whose level cannot be found takes no money and touches no key: the key of another
// level (level 0 here, the one still saved) must not be marked in its place.
TEST(TaskPanel, ARowWithoutItsLevelIsRefusedAndTouchesNoKey) {
    TaskGame g;
    g.Seconds(1.0);
    g.Pay("100");
    OneTask* row = g.Rows()[0];
    g.level()->gameObject().name = "NotTheLevel";
    ASSERT_EQ(g.level(), nullptr);
    row->OnTaskBtn();
    EXPECT_EQ(g.Money(), eng::BigInt(100));
    EXPECT_EQ(g.store().GetInt(K("task", 0, 0)), 0);
    EXPECT_TRUE(eng::Log::HasError("task 0 (\"More patients\") is refused"));
}

TEST(TaskPanel, TheTasksKeyIsWrittenAfterItsReward) {
    TaskGame g;
    g.Seconds(1.0);
    // A worker box that notes, as it is made by the reward, what the task's key holds then.
    std::vector<int> keyWhileRewarding;
    g.world.RegisterTemplate("probe_box", [&keyWhileRewarding](eng::World& w) {
        keyWhileRewarding.push_back(w.Get<eng::KeyValueStore>().GetInt("task01"));
        eng::GameObject* box = w.CreateObject("ProbeBox");
        box->AddComponent<UnlockBox>();
        return box;
    });
    Gamemanager::instance->m_boxpre = "probe_box";
    g.Pay("1000");
    ASSERT_TRUE(g.Press("hud-tasks"));
    ASSERT_TRUE(g.Press("task-1"));
    EXPECT_EQ(keyWhileRewarding, (std::vector<int>{0, 0})) << "two boxes, both before the key";
    EXPECT_EQ(g.store().GetInt("task01"), 1);
}

TEST(TaskPanel, ADoneTaskNeverComesBackAfterARestart) {
    TempDir dir;
    const std::string save = dir.File("save.db");
    {
        TaskGame g(save);
        g.Pay("15");
        ASSERT_TRUE(g.Press("hud-tasks"));
        ASSERT_TRUE(g.Press("task-0"));
        g.store().Commit();
    }
    TaskGame again(save);
    again.Seconds(0.6);
    const std::vector<OneTask*> rows = again.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->m_taskName->text, "Hire a doctor");
    EXPECT_EQ(rows[0]->m_btn->gameObject().name, "task-0");
    EXPECT_EQ(again.world.FindObjectsOfType<OneTask>(true).size(), 2u);
    EXPECT_EQ(again.store().GetInt(K("tatal_maxcustomernum", 0)), 3) << "the reward stays";
}

TEST(TaskPanel, WithEveryTaskDoneThePanelIsEmptyAndUnmarked) {
    TaskGame g;
    for (int i = 0; i < 3; ++i) g.store().SetInt(K("task", 0, i), 1);
    g.Pay("999999");
    // The next level start lists none of them.
    g.ui().ClearData();
    g.ui().InitTaskData();
    EXPECT_TRUE(g.Rows().empty());
    EXPECT_FALSE(g.Marker());
}

}  // namespace
