// The task panel on the fixture's level 0, whose three tasks are "More patients" (15, one more
// customer at once), "Hire a doctor" (1K, two worker boxes) and "Clinic fame" (30, all income
// doubled).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/TaskData.h"
#include "game/ui/OneTask.h"
#include "tests/fixtures/PlayedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::PlayedGame;
using fixture::TempDir;

namespace {

// Builds a save key from a word, the level and an optional index: K("task", 0, 1) is "task01" and
// K("tatal_wokernum", 0) is "tatal_wokernum0". Only a negative index is left out, as 0 is a valid
// one.
std::string K(const std::string& word, int level, int index = -1) {
    return word + std::to_string(level) + (index >= 0 ? std::to_string(index) : "");
}

struct TaskGame : PlayedGame {
    explicit TaskGame(std::string save = eng::KeyValueStore::kInMemory)
        : PlayedGame(std::move(save)) {
        Frames(1);
    }
    // A snapshot of plain pointers. A paid row leaves the list and is destroyed soon after, so
    // call this again after a payment instead of keeping the result.
    std::vector<OneTask*> Rows() {
        std::vector<OneTask*> rows;
        for (const auto& r : ui().m_tasks) rows.push_back(r.get());
        return rows;
    }
    // A row is lit when its button has the row's own original colour; a tint for lack of money
    // makes the two differ.
    bool Lit(const OneTask* row) { return row->m_btnimage->color == row->m_orgcolor; }
    bool Marker() { return ui().m_redDotTask->activeSelf(); }
    // The balance is cleared first so that the amount given becomes the whole of it. It is added
    // through UpdateMoney because that also refreshes the rows and the marker. The text must parse
    // as a number, since the result is dereferenced unchecked.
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
        // The key is present with 0 as soon as the task is listed, rather than appearing when it
        // is paid.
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
    // A unit n gives 3 x n zeros, so 5 gives 15 and 12 gives 36. Values on both sides of the
    // range, -1 and 13, give an empty string.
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
    // The prices are 15, 1000 and 30 in row order. Having exactly the price is enough, so 15
    // lights the first row and 14 lights none, and 30 lights the first and third but not the
    // second.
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
    // 40 covers either the 15 or the 30 but not both, so paying the 30 leaves 10 and must turn the
    // first row grey.
    g.Pay("40");
    ASSERT_TRUE(g.Press("hud-tasks"));
    ASSERT_TRUE(g.ui().m_taskPanel->activeSelf());
    // These are Refs rather than plain pointers because a Ref reads as empty once its object is
    // destroyed, which the end of the test relies on.
    const eng::Ref<OneTask> paid = g.Rows()[2];
    const eng::Ref<OneTask> first = g.Rows()[0];
    ASSERT_TRUE(g.Lit(first.get()));
    ASSERT_TRUE(g.Press("task-2"));
    EXPECT_EQ(g.Money(), eng::BigInt(10));
    EXPECT_FALSE(g.Lit(first.get())) << "15 is more than the 10 left";
    EXPECT_FALSE(g.Marker());
    EXPECT_EQ(g.store().GetInt(K("tatal_incomerate", 0)), 2);
    EXPECT_EQ(g.store().GetInt(K("task", 0, 2)), 1);
    // The row leaves the list at once, while its object lives on until the slide is over.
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
    // The handler is called directly because after the first call the row is no longer in the
    // list. One payment leaves 100 - 15 = 85; a second would leave 70 and raise the customer limit
    // once more.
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
    // The level has two idle spots and the first worker holds the first: the first box takes
    // the free one; the second finds none, stands by the first spot and holds none.
    const auto& spots = g.level()->m_doctorIdlePos;
    ASSERT_EQ(spots.size(), 2u);
    ASSERT_TRUE(spots[0]->m_haveman);
    ASSERT_FALSE(spots[1]->m_haveman);
    ASSERT_TRUE(g.Press("task-1"));
    ASSERT_EQ(g.level()->m_allwokerBox.size(), 2u);
    EXPECT_EQ(g.store().GetInt(K("tatal_wokernum", 0)), 2);
    struct Want {
        Linepos* holds;
        int index;       // m_sitIndex, and the saved spot of the grant
        Linepos* stand;  // the spot whose x and z it stands on
    };
    const Want want[] = {{spots[1].get(), 1, spots[1].get()}, {nullptr, 0, spots[0].get()}};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE("grant " + std::to_string(n));
        const UnlockBox* box = g.level()->m_allwokerBox[size_t(n)].get();
        EXPECT_EQ(box->m_linepos.get(), want[n].holds);
        EXPECT_EQ(box->m_sitIndex, want[n].index);
        EXPECT_EQ(box->m_addindex, n);
        EXPECT_EQ(g.store().GetInt(K("add_woker_showindex", 0, n)), want[n].index);
        const glm::vec3 at = want[n].stand->transform().position();
        EXPECT_FLOAT_EQ(box->transform().position().x, at.x);
        EXPECT_FLOAT_EQ(box->transform().position().z, at.z);
    }
    EXPECT_TRUE(spots[1]->m_haveman);
}

// Each reward kind has its icon: the service-time and income tasks show the picture of their
// station kind, each from its own list; the others the picture of their reward kind.
TEST(TaskPanel, EachRowShowsTheIconOfItsRewardOrOfItsStationKind) {
    TaskGame g;
    Gamemanager* gm = Gamemanager::instance.get();
    gm->m_taskSprAddSpeed = {"speed-a", "speed-b", "speed-c"};
    gm->m_taskSprAddIncome = {"income-a", "income-b", "income-c"};
    struct Case {
        TaskType type;
        WokerType kind;
        const char* icon;
    };
    const Case cases[] = {
        {TaskType::m_addDoctSpeed, WokerType::m_wt3, "speed-c"},
        {TaskType::m_addDoctSpeed, WokerType::m_wt1, "speed-a"},
        {TaskType::m_addSingleIncome, WokerType::m_wt2, "income-b"},
        {TaskType::m_addWokerSpeed, WokerType::m_wt3, "bolt"},
        {TaskType::m_addWoker, WokerType::m_wt2, "person"},
        {TaskType::m_addTotalImcome, WokerType::m_wt1, "coin"},
    };
    OneTask* row = g.Rows()[0];
    for (const Case& c : cases) {
        OneTaskData record;
        record.m_taskType = c.type;
        record.涉及到的机器种类 = c.kind;
        row->InitData(c.type, "name", "text", eng::BigInt(1), 0, 1.0f, record);
        EXPECT_EQ(row->m_tyimage->icon, c.icon) << int(c.type) << " kind " << int(c.kind);
    }
}

// The price leaves the wallet before the reward is given.
TEST(TaskPanel, ThePriceIsTakenBeforeTheReward) {
    TaskGame g;
    g.Seconds(1.0);
    // A worker box that notes, as the reward makes it, what the wallet holds then.
    std::vector<eng::BigInt> moneyWhileRewarding;
    g.world.RegisterTemplate("probe_box", [&moneyWhileRewarding](eng::World& w) {
        moneyWhileRewarding.push_back(SaveManager::instance->MyMoney());
        eng::GameObject* box = w.CreateObject("ProbeBox");
        box->AddComponent<UnlockBox>();
        return box;
    });
    Gamemanager::instance->m_boxpre = "probe_box";
    g.Pay("1500");
    ASSERT_TRUE(g.Press("hud-tasks"));
    ASSERT_TRUE(g.Press("task-1"));
    EXPECT_EQ(moneyWhileRewarding, (std::vector<eng::BigInt>{eng::BigInt(500), eng::BigInt(500)}));
    EXPECT_EQ(g.Money(), eng::BigInt(500));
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
        // This runs in the middle of the reward, each time a box is made. If the task's key were
        // written first, it would read 1 here.
        keyWhileRewarding.push_back(w.Get<eng::KeyValueStore>().GetInt("task01"));
        eng::GameObject* box = w.CreateObject("ProbeBox");
        box->AddComponent<UnlockBox>();
        return box;
    });
    // The template is registered and named on the manager before the press, since the boxes are
    // made during it.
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
        // The changes are committed before the first game goes away, so that the second one finds
        // them in the file.
        g.store().Commit();
    }
    TaskGame again(save);
    // This is longer than the half second a leaving row takes, so a done row that was listed
    // briefly and then removed would not be mistaken for one that stays.
    again.Seconds(0.6);
    const std::vector<OneTask*> rows = again.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->m_taskName->text, "Hire a doctor");
    // Buttons are numbered by place in the list, not by task: this row was "task-1" before the
    // first task was done.
    EXPECT_EQ(rows[0]->m_btn->gameObject().name, "task-0");
    // Counting the rows in the world as well as in the list would expose one that was created but
    // never listed.
    EXPECT_EQ(again.world.FindObjectsOfType<OneTask>(true).size(), 2u);
    EXPECT_EQ(again.store().GetInt(K("tatal_maxcustomernum", 0)), 3) << "the reward stays";
}

TEST(TaskPanel, WithEveryTaskDoneThePanelIsEmptyAndUnmarked) {
    TaskGame g;
    // The keys are set behind the panel's back, so the three rows already listed stay until the
    // list is built again.
    for (int i = 0; i < 3; ++i) g.store().SetInt(K("task", 0, i), 1);
    g.Pay("999999");
    // The next level start lists none of them.
    g.ui().ClearData();
    // The old rows are cleared before this call, which then reads the keys afresh. With 999999 in
    // hand, the marker can only be dark because no row is left.
    g.ui().InitTaskData();
    EXPECT_TRUE(g.Rows().empty());
    EXPECT_FALSE(g.Marker());
}

}  // namespace
