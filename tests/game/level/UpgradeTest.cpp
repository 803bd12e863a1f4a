// Upgrades, their milestones, task rewards and the debug keys, on the fixture's level 0: one
// kind (m_wt1), top grade 10, one first-unlock area and two hidden m_wt1 boxes (box 0 opens
// with the area, box 1 waits for grade 10).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "game/actors/WokerAI.h"
#include "game/level/OneTaskData.h"
#include "tests/fixtures/PlayedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::PlayedGame;
using fixture::TempDir;

namespace {

// Builds a save key by running word, level and index together with no separator:
// K("machine_curgrade", 0, 0) gives "machine_curgrade00" and K("tatal_wokernum", 0) gives
// "tatal_wokernum0". The default of -1 leaves the index off, while index 0 is still written.
std::string K(const std::string& word, int level, int index = -1) {
    return word + std::to_string(level) + (index >= 0 ? std::to_string(index) : "");
}

// The texts of the info pop-ups now shown, oldest first.
std::vector<std::string> PopupTexts(UIManager& ui) {
    std::vector<std::string> texts;
    for (const auto& pop : ui.m_infoObj) {
        if (!pop) continue;
        // The label is looked up by position, as the third child of the pop-up, so this helper
        // depends on the order of the pop-up's children.
        const eng::Text* t = pop->transform.GetChild(2)->gameObject().GetComponent<eng::Text>();
        texts.push_back(t->text);
    }
    return texts;
}

// A running game that already owns one m_wt1 station. The constructor sets the money before
// building, as the area and its box have to be bought. Pass a file path instead of the default to
// keep the save for a second game.
struct UpgradeGame : PlayedGame {
    ItemID* station = nullptr;
    explicit UpgradeGame(std::string save = eng::KeyValueStore::kInMemory)
        : PlayedGame(std::move(save)) {
        Frames(1);
        SetMoney("1000");
        station = BuildStation();
    }
    // Both helpers read the saved values of kind 0 on level 0 from the store, not from the station
    // object, so the tests check what a restart would find.
    int Grade() { return store().GetInt(K("machine_curgrade", 0, 0)); }
    int IncomeRate() { return store().GetInt(K("machine_incomerate", 0, 0)); }
};

// One upgrade is made from each starting grade. Reaching 10, 25, 50, 75, 100 and 150 doubles the
// income, and only 10, 50 and 100 announce a station as well. The rows 10, 150 and 1 show that the
// step just after a milestone, or an ordinary step, changes nothing but the grade.
TEST(Upgrade, MilestoneGradesDoubleTheIncomeAndTenFiftyAndAHundredAddAStation) {
    struct Case {
        int from;
        int rate;
        std::vector<std::string> popups;  // all shown 0.4 s later
    };
    const Case cases[] = {
        {9, 2, {"+1 Station", "Income x2"}},
        {10, 1, {}},
        {24, 2, {"Income x2"}},
        {49, 2, {"+1 Station", "Income x2"}},
        {74, 2, {"Income x2"}},
        {99, 2, {"+1 Station", "Income x2"}},
        {149, 2, {"Income x2"}},
        {150, 1, {}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        // A fresh game for each row puts the multiplier back to 1 and hides box 1 again. That is
        // why the rows from 49 and 99 can reveal the same box as the row from 9.
        UpgradeGame g;
        ASSERT_NE(g.station, nullptr);
        g.store().SetInt(K("machine_curgrade", 0, 0), c.from);
        // Called directly rather than through the panel's button. The rows above 10 rely on this
        // call raising the grade past the level's top grade.
        g.level()->UpGradeItem(g.station);
        EXPECT_EQ(g.Grade(), c.from + 1) << c.from;
        EXPECT_EQ(g.IncomeRate(), c.rate) << c.from;
        // In this table two messages mean that a station came too, as "+1 Station" never stands
        // alone.
        const bool addsStation = c.popups.size() == 2;
        EXPECT_EQ(g.store().GetInt(K("boxlock_show", 0, 1)), addsStation ? 1 : 0) << c.from;
        // Entry 0 of m_allLocks is box 1 here, because box 0 left the list when it was opened into
        // the station.
        EXPECT_EQ(g.level()->m_allLocks[0]->gameObject().activeSelf(), addsStation) << c.from;
        g.Seconds(0.45);
        EXPECT_EQ(PopupTexts(g.ui()), c.popups) << c.from;
    }
}

TEST(Upgrade, FromNineToTenAndOnToTwentyFiveTheMultiplierGoesOneTwoFour) {
    UpgradeGame g;
    g.store().SetInt(K("machine_curgrade", 0, 0), 9);
    // Writing grade 9 straight into the store runs no milestone, so the multiplier is still 1.
    EXPECT_EQ(g.IncomeRate(), 1);
    // Income per crop from the base 5, growing 8 % a grade in whole units (at least 1 a step):
    // 13 at grade 9, 14 at grade 10, 33 at grade 25; times the kind's multiplier.
    EXPECT_EQ(g.level()->GetInfo(g.station, Info::m_income), eng::BigInt(13));
    // Both factors change in this one step: the income per crop goes from 13 to 14 and the
    // multiplier from 1 to 2, so a crop pays 28.
    g.level()->UpGradeItem(g.station);
    EXPECT_EQ(g.IncomeRate(), 2);
    EXPECT_EQ(g.level()->GetInfo(g.station, Info::m_income), eng::BigInt(14 * 2));
    // Fourteen upgrades, to grades 11 up to 24, none of which may touch the multiplier.
    for (int grade = 11; grade < 25; ++grade) {
        g.level()->UpGradeItem(g.station);
        EXPECT_EQ(g.IncomeRate(), 2) << grade;
    }
    g.level()->UpGradeItem(g.station);
    EXPECT_EQ(g.Grade(), 25);
    EXPECT_EQ(g.IncomeRate(), 4);
    // The growth step stays at 1 until the income reaches 25 at grade 21, where 8 % makes 2.
    // Grades 22 to 25 then give 27, 29, 31 and 33, and 33 times 4 is 132.
    EXPECT_EQ(g.level()->GetInfo(g.station, Info::m_income), eng::BigInt(33 * 4));
}

TEST(Upgrade, TheSecondMessageFollowsTheFirstByFourTenthsOfASecond) {
    UpgradeGame g;
    g.store().SetInt(K("machine_curgrade", 0, 0), 9);
    g.level()->UpGradeItem(g.station);
    EXPECT_EQ(PopupTexts(g.ui()), std::vector<std::string>{"+1 Station"});
    // 0.35 s is still short of the 0.4 s delay. The next 0.1 s brings the total to 0.45 s, just
    // past it.
    g.Seconds(0.35);
    EXPECT_EQ(PopupTexts(g.ui()).size(), 1u);
    g.Seconds(0.1);
    ASSERT_EQ(PopupTexts(g.ui()), (std::vector<std::string>{"+1 Station", "Income x2"}));
    // The newer stands at 340, the older at least 95 above it.
    const float older = g.ui().m_infoObj[0]->transform.localPosition().y;
    const float newer = g.ui().m_infoObj[1]->transform.localPosition().y;
    EXPECT_FLOAT_EQ(newer, 340.0f);
    EXPECT_GE(older - newer, 95.0f - 1e-3f);
    // Each leaves two seconds after it came.
    g.Seconds(1.7);
    // The first message is now 2.15 s old and gone. The second came at 0.4 s, so it is about 1.75
    // s old and stays until the next wait takes it past two seconds.
    EXPECT_EQ(PopupTexts(g.ui()), std::vector<std::string>{"Income x2"});
    g.Seconds(0.4);
    EXPECT_TRUE(PopupTexts(g.ui()).empty());
}

TEST(Upgrade, ThreePopupsStartedInOneFrameShowOneThenTheOtherTwoStacked) {
    UpgradeGame g;
    g.ui().ShowUpgradePanel(true, g.station);
    // All three calls fall in one frame. The first text shows at once, while the other two wait
    // the same 0.4 s and arrive together, not one after the other at 0.4 s and 0.8 s.
    for (const char* text : {"a", "b", "c"}) g.ui().UpdateShowInfo(text);
    EXPECT_EQ(PopupTexts(g.ui()), std::vector<std::string>{"a"});
    g.Seconds(0.35);
    EXPECT_EQ(PopupTexts(g.ui()).size(), 1u);
    g.Seconds(0.1);
    ASSERT_EQ(PopupTexts(g.ui()), (std::vector<std::string>{"a", "b", "c"}));
    std::vector<float> y;
    for (const auto& pop : g.ui().m_infoObj) y.push_back(pop->transform.localPosition().y);
    // The two that arrive in the same frame must still be spaced apart, and the oldest has to move
    // up for both of them.
    EXPECT_GE(y[1] - y[2], 95.0f - 1e-3f);
    EXPECT_GE(y[0] - y[1], 95.0f - 1e-3f);
}

TEST(Upgrade, ReachingTenWithNoHiddenBoxLeftStillDoublesAndShowsBothMessages) {
    UpgradeGame g;
    g.level()->UnlockAll();
    // Lets the reveal finish before the boxes are recorded, so that a later difference can only
    // come from the upgrade.
    g.Seconds(0.5);
    // Every box of the level as the reveal leaves it: its saved flag and whether it shows.
    const auto boxes = [&g] {
        std::vector<std::pair<int, bool>> v;
        for (const auto& box : g.level()->m_allLocks)
            v.emplace_back(g.store().GetInt(K("boxlock_show", 0, box->m_unLockSortID)),
                           box->gameObject().activeSelf());
        // The pairs follow the order of m_allLocks, so comparing two of these lists also notices a
        // box added, removed or moved.
        return v;
    };
    const std::vector<std::pair<int, bool>> before = boxes();
    ASSERT_FALSE(before.empty());
    // With a box still hidden the upgrade would simply reveal it, and the case under test would
    // not arise.
    for (const auto& [flag, active] : before) ASSERT_TRUE(flag == 1 && active) << "none hidden";
    // Counted before grade 9 is written, so the grade and multiplier keys must exist by now. A
    // higher count afterwards would mean the upgrade had saved something new, such as a
    // boxlock_show flag for a box beyond the last.
    const size_t keys = g.store().Keys().size();
    g.store().SetInt(K("machine_curgrade", 0, 0), 9);
    g.level()->UpGradeItem(g.station);
    EXPECT_EQ(g.IncomeRate(), 2);
    EXPECT_EQ(boxes(), before) << "no box is hidden, shown or added";
    EXPECT_EQ(g.store().Keys().size(), keys) << "no new key, as for a box that is not there";
    g.Seconds(0.45);
    EXPECT_EQ(PopupTexts(g.ui()), (std::vector<std::string>{"+1 Station", "Income x2"}));
}

// Builds a reward to hand to TaskUpgrade. The kind matters for the rewards saved per kind,
// m_addDoctSpeed and m_addSingleIncome; the others can leave the default.
OneTaskData Task(TaskType type, float award, WokerType kind = WokerType::m_wt1) {
    OneTaskData t;
    t.m_taskType = type;
    t.m_awardNum = award;
    t.涉及到的机器种类 = kind;
    return t;
}

TEST(TaskReward, EachRewardChangesItsSavedValue) {
    struct Case {
        TaskType type;
        float award;
        WokerType kind;
        std::string key;
        int before;
        int after;
    };
    // Customer awards are added with the fraction dropped: 2 plus 2.9 gives 4, and 0.9 adds
    // nothing. The two speed rewards go up by one step even for an award of 5. Income awards act
    // as factors, and a total of 2.9 counts as 2. The last digit of a per-kind key is the kind's
    // index, so m_wt3 ends in 2.
    const Case cases[] = {
        {TaskType::m_addCustomer, 1.0f, WokerType::m_wt1, K("tatal_maxcustomernum", 0), 2, 3},
        {TaskType::m_addCustomer, 2.9f, WokerType::m_wt1, K("tatal_maxcustomernum", 0), 2, 4},
        {TaskType::m_addCustomer, 0.9f, WokerType::m_wt1, K("tatal_maxcustomernum", 0), 2, 2},
        {TaskType::m_addWokerSpeed, 5.0f, WokerType::m_wt1, K("tatal_movespeedrate", 0), 0, 1},
        {TaskType::m_addDoctSpeed, 5.0f, WokerType::m_wt2, K("machine_needtimerate", 0, 1), 0, 1},
        {TaskType::m_addSingleIncome, 2.0f, WokerType::m_wt1, K("machine_incomerate", 0, 0), 1, 2},
        {TaskType::m_addSingleIncome, 3.0f, WokerType::m_wt3, K("machine_incomerate", 0, 2), 1, 3},
        {TaskType::m_addTotalImcome, 2.9f, WokerType::m_wt1, K("tatal_incomerate", 0), 1, 2},
        {TaskType::m_addTotalImcome, 3.0f, WokerType::m_wt1, K("tatal_incomerate", 0), 1, 3},
    };
    for (const Case& c : cases) {
        UpgradeGame g;
        // Checks the starting value first, so that a changed default is not mistaken for a wrong
        // reward.
        EXPECT_EQ(g.store().GetInt(c.key), c.before) << c.key;
        g.level()->TaskUpgrade(Task(c.type, c.award, c.kind));
        EXPECT_EQ(g.store().GetInt(c.key), c.after) << c.key << " award " << c.award;
    }
}

TEST(TaskReward, SingleKindIncomeDoublesThatKindOnlyAndTwiceQuadruples) {
    UpgradeGame g;
    const eng::BigInt before = g.level()->GetInfo(g.station, Info::m_income);
    g.level()->TaskUpgrade(Task(TaskType::m_addSingleIncome, 2.0f, WokerType::m_wt2));
    // A reward for m_wt2 must leave the income of this m_wt1 station alone.
    EXPECT_EQ(g.level()->GetInfo(g.station, Info::m_income), before);
    g.level()->TaskUpgrade(Task(TaskType::m_addSingleIncome, 2.0f, WokerType::m_wt1));
    EXPECT_EQ(g.level()->GetInfo(g.station, Info::m_income), before * eng::BigInt(2));
    g.level()->TaskUpgrade(Task(TaskType::m_addSingleIncome, 2.0f, WokerType::m_wt1));
    // Rewards multiply what is already saved, 1 to 2 to 4; adding them up would give a different
    // factor.
    EXPECT_EQ(g.level()->GetInfo(g.station, Info::m_income), before * eng::BigInt(4));
}

TEST(TaskReward, WorkerBoxesStandOnTheFirstFreeIdleSpotsAndGrantNumbersContinue) {
    PlayedGame g;
    // Two more idle spots, registered by the level's start-up.
    for (float x : {4.0f, 5.0f}) {
        eng::GameObject* go = g.world.CreateObject("ExtraIdle");
        go->transform.SetPosition({x, 0.0f, 2.0f});
        g.level()->m_doctorIdlePos.push_back(go->AddComponent<Linepos>());
    }
    g.store().SetInt(K("tatal_wokernum", 0), 0);
    g.Seconds(1.0);  // the first worker stands on idle spot 0
    // The count is raised only after the level has started, so grant 0 exists in the save alone
    // and no box stands for it. That is why m_allwokerBox holds just the two new boxes.
    g.store().SetInt(K("tatal_wokernum", 0), 1);
    g.store().SetInt(K("add_woker_showbox", 0, 0), 1);  // grant 0 from an earlier run
    // With one grant counted, an award of 2 makes grants 1 and 2 and brings the count to 3.
    g.level()->TaskUpgrade(Task(TaskType::m_addWoker, 2.0f));
    ASSERT_EQ(g.level()->m_allwokerBox.size(), 2u);
    EXPECT_EQ(g.store().GetInt(K("tatal_wokernum", 0)), 3);
    for (int n : {1, 2}) {
        // The list begins with grant 1, so grant n stands at position n - 1.
        const UnlockBox* box = g.level()->m_allwokerBox[size_t(n - 1)].get();
        EXPECT_EQ(box->m_addindex, n);
        EXPECT_EQ(g.store().GetInt(K("add_woker_showbox", 0, n)), 1);
        EXPECT_EQ(g.store().GetInt(K("add_woker_unlockbox", 0, n)), 0);
        EXPECT_EQ(g.store().GetInt(K("add_woker_showindex", 0, n)), n);
        EXPECT_EQ(box->m_sitIndex, n) << "idle spot 0 holds the first worker";
        // A box holds its idle spot while it is still closed, so that no one else is sent there.
        EXPECT_TRUE(g.level()->m_doctorIdlePos[size_t(n)]->m_haveman);
    }
    EXPECT_FALSE(g.level()->m_doctorIdlePos[3]->m_haveman);
}

TEST(TaskReward, FasterWorkersWalkFasterAtOnce) {
    UpgradeGame g;
    const std::vector<WokerAI*> workers = g.world.FindObjectsOfType<WokerAI>();
    ASSERT_FALSE(workers.empty());
    const float before = workers[0]->m_nav->speed;
    g.level()->TaskUpgrade(Task(TaskType::m_addWokerSpeed, 1.0f));
    EXPECT_FLOAT_EQ(workers[0]->m_nav->speed, before * 1.08f);
    g.level()->TaskUpgrade(Task(TaskType::m_addWokerSpeed, 1.0f));
    // Each reward multiplies the current speed by 1.08, so two of them give 1.1664 times the first
    // speed, not 1.16.
    EXPECT_FLOAT_EQ(workers[0]->m_nav->speed, before * 1.08f * 1.08f);
}

// Every worker walks at the bought speed from the moment it exists: the first worker of the
// level, the workers restored from granted boxes, and the one out of a box opened later, also
// after a restart.
TEST(TaskReward, EveryWorkerWalksAtTheBoughtSpeedFromItsFirstFrameAfterARestartToo) {
    // Declared outside the inner block so that the save file outlives the first game and the
    // second one can open it.
    TempDir dir;
    const std::string save = dir.File("save.db");
    {
        UpgradeGame g(save);
        g.Seconds(1.0);
        for (int i = 0; i < 3; ++i) g.level()->TaskUpgrade(Task(TaskType::m_addWokerSpeed, 1.0f));
        g.level()->TaskUpgrade(Task(TaskType::m_addWoker, 2.0f));
        ASSERT_EQ(g.level()->m_allwokerBox.size(), 2u);
        g.level()->m_allwokerBox[0]->OnTap();
        g.Seconds(1.0);
        // One box opened and one left closed: the restart then has to restore a worker and a box.
        ASSERT_EQ(g.store().GetInt(K("add_woker_unlockbox", 0, 0)), 1);
        ASSERT_EQ(g.store().GetInt(K("add_woker_unlockbox", 0, 1)), 0);
        g.store().Commit();
    }
    // A plain PlayedGame, because UpgradeGame runs a frame and builds a station in its
    // constructor, and the loop below has to see the frames from the start.
    PlayedGame again(save);
    const float bought = Gamemanager::instance->医生初始移动速度 * 1.08f * 1.08f * 1.08f;
    const auto speeds = [&again] {
        std::vector<float> v;
        for (WokerAI* w : again.world.FindObjectsOfType<WokerAI>()) v.push_back(w->m_nav->speed);
        return v;
    };
    // Every frame from the start: the first worker comes at 0.1 s, the restored one at 0.5 s.
    size_t most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        again.Frames(1);
        const std::vector<float> now = speeds();
        // An empty list would pass the speed check below, so the largest number of workers seen is
        // kept to prove that there were some.
        most = std::max(most, now.size());
        for (float s : now) ASSERT_NEAR(s, bought, 1e-4f) << "frame " << frame;
    }
    ASSERT_EQ(most, 2u) << "the first worker and the bought one";
    // The granted box restored closed opens into a worker that walks as fast.
    UnlockBox* box = nullptr;
    for (UnlockBox* b : again.world.FindObjectsOfType<UnlockBox>()) {
        // m_isDoctor tells worker boxes from station boxes; grant 1 is the one that was left
        // closed before the restart.
        if (b->m_isDoctor && b->m_addindex == 1 && !b->opened()) box = b;
    }
    ASSERT_NE(box, nullptr);
    box->OnTap();
    again.Seconds(0.3);
    const std::vector<float> after = speeds();
    // The first worker, the one restored from grant 0 and the one just let out of grant 1.
    ASSERT_EQ(after.size(), 3u);
    for (float s : after) EXPECT_NEAR(s, bought, 1e-4f);
}

TEST(TaskReward, OneMoreCustomerComesInAtOnce) {
    UpgradeGame g;
    g.Seconds(20.0);
    Gamemanager* gm = Gamemanager::instance.get();
    ASSERT_EQ(gm->m_cusList.size(), 2u) << "the cap of 2 is reached";
    ASSERT_FALSE(gm->m_canCreate);
    g.level()->TaskUpgrade(Task(TaskType::m_addCustomer, 1.0f));
    // The cap goes from 2 to 3 and spawning is allowed again within the same call, before another
    // frame runs.
    EXPECT_EQ(g.level()->m_curMaxnum, 3);
    EXPECT_TRUE(gm->m_canCreate);
    g.Seconds(2.1);  // one spawn interval
    EXPECT_EQ(gm->m_cusList.size(), 3u);
}

TEST(DebugKeys, LRevealsEveryBoxAndMSetsEveryKindToTheTopGrade) {
    UpgradeGame g;
    eng::Input* input = g.world.Find<eng::Input>();
    ASSERT_EQ(g.level()->m_allLocks.size(), 1u) << "box 0 was opened into the station";
    // Box 1 must start hidden, or the checks after the L key would prove nothing.
    EXPECT_FALSE(g.level()->m_allLocks[0]->gameObject().activeSelf());
    input->InjectKey(eng::Key::L, true);
    g.Frames(1);
    input->InjectKey(eng::Key::L, false);
    for (const auto& box : g.level()->m_allLocks) {
        EXPECT_TRUE(box->gameObject().activeSelf());
        EXPECT_EQ(g.store().GetInt(K("boxlock_show", 0, box->m_unLockSortID)), 1);
    }
    // Revealing the boxes must not raise the grade, so the 10 seen below comes from the M key.
    EXPECT_LT(g.Grade(), 10);
    input->InjectKey(eng::Key::M, true);
    g.Frames(1);
    EXPECT_EQ(g.Grade(), 10);
    EXPECT_EQ(g.store().GetInt(K("machine_curgrade", 0, 1)), 1) << "kinds without stations stay";
}

}  // namespace
