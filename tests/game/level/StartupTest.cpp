/*
 * Checks what a level's start-up writes to the key-value store and what it reads back from it.
 * Most tests boot the whole fixture game and run one frame, because start-up happens in that first
 * frame: values put in the store before it act as a saved game, values put there after it act as
 * play. A level's first visit sets the money from the starting list and writes level_initmoney
 * plus the level number; later visits find that mark and keep the money. The last test calls
 * InitLevelData directly on a hand-built level, with no frames run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/camera/FollowRig.h"
#include "game/level/UnlockFirst.h"
#include "tests/fixtures/BootedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::BootedGame;
using fixture::GameTestWorld;
using fixture::TempDir;

namespace {

// Joins the parts with no separator, so K("machine_curgrade", 0, 3) gives "machine_curgrade03"; a
// negative index is dropped, so K("level_initmoney", 0) gives "level_initmoney0".
std::string K(const std::string& word, int level, int index = -1) {
    return word + std::to_string(level) + (index >= 0 ? std::to_string(index) : "");
}

TEST(LevelStartup, AFreshSaveHoldsEveryInitialValueOfLevelZero) {
    BootedGame g;
    ASSERT_TRUE(g.booted);
    g.Frames(1);
    eng::KeyValueStore& s = g.store();
    EXPECT_EQ(s.GetInt("level"), 0);
    EXPECT_EQ(s.GetString("Money"), "20");  // 初始金额[0] of the fixture
    EXPECT_EQ(s.GetString("Diamond"), "1");
    EXPECT_EQ(s.GetInt(K("level_initmoney", 0)), 1);
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(s.GetInt(K("machine_curgrade", 0, k)), 1) << k;
        EXPECT_EQ(s.GetInt(K("machine_incomerate", 0, k)), 1) << k;
        // Reading 0 does not by itself show that anything was stored, so the key's presence is
        // asserted first.
        ASSERT_TRUE(s.HasKey(K("machine_needtimerate", 0, k))) << k;
        EXPECT_EQ(s.GetInt(K("machine_needtimerate", 0, k)), 0) << k;
        ASSERT_TRUE(s.HasKey(K("machine_upgradeui", 0, k))) << k;
        EXPECT_EQ(s.GetInt(K("machine_upgradeui", 0, k)), 0) << k;
    }
    const std::pair<std::string, int> level0[] = {
        {K("tatal_incomerate", 0), 1},  {K("tatal_movespeedrate", 0), 0},
        {K("tatal_wokernum", 0), 0},    {K("tatal_maxcustomernum", 0), 2},
        {K("firstlock_show", 0, 0), 1}, {K("firstlock", 0, 0), 0},
        {K("boxlock_show", 0, 0), 0},   {K("boxlock", 0, 0), 0},
        {K("boxlock_show", 0, 1), 0},   {K("boxlock", 0, 1), 0},
    };
    for (const auto& [key, value] : level0) {
        ASSERT_TRUE(s.HasKey(key)) << key;
        EXPECT_EQ(s.GetInt(key), value) << key;
    }
    // Nothing of level 1 exists before level 1 is first entered.
    for (const std::string& key :
         {K("level_initmoney", 1), K("machine_curgrade", 1, 0), K("machine_upgradeui", 1, 0),
          K("tatal_incomerate", 1), K("tatal_maxcustomernum", 1), K("firstlock", 1, 0),
          K("boxlock", 1, 0)}) {
        EXPECT_FALSE(s.HasKey(key)) << key;
    }
    // The streamed text is evaluated only when the check fails, so Errors()[0] is not reached on
    // an empty list.
    EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors()[0];
}

TEST(LevelStartup, StartUpAppliesTheSavedStateToTheLevel) {
    BootedGame g;
    ASSERT_TRUE(g.booted);
    // Must come before the first frame. 5 differs from the 2 a fresh save gets, so finding 5 in
    // m_curMaxnum shows the saved value was used.
    g.store().SetInt("tatal_maxcustomernum0", 5);
    g.store().SetInt("tatal_incomerate0", 1);  // level defaults already "written"
    g.Frames(1);
    LevelData* level = g.level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_curMaxnum, 5);
    EXPECT_TRUE(Gamemanager::instance->m_canCreate);
    for (size_t i = 0; i < level->m_doctorIdlePos.size(); ++i) {
        EXPECT_EQ(level->m_doctorIdlePos[i]->m_lineindex, int(i));
    }
    // Unlock boxes start hidden and carry their positions; areas theirs.
    ASSERT_EQ(level->m_allLocks.size(), 2u);
    for (size_t i = 0; i < level->m_allLocks.size(); ++i) {
        EXPECT_FALSE(level->m_allLocks[i]->gameObject().activeSelf());
        EXPECT_EQ(level->m_allLocks[i]->m_unLockSortID, int(i));
    }
    EXPECT_EQ(level->m_unlockFisrt[0]->m_itemTypeId, 0);
    EXPECT_EQ(UIManager::instance->m_leveldata.get(), level);
}

TEST(LevelStartup, TheLevelsCameraRigTakesOverTheGamesTargets) {
    BootedGame g;
    ASSERT_TRUE(g.booted);
    g.Frames(1);
    eng::GameObject* gameRig = Gamemanager::instance->m_cinecamera.get();
    ASSERT_NE(gameRig, nullptr);
    EXPECT_FALSE(gameRig->activeSelf());
    const eng::FollowRig* from = gameRig->GetComponent<eng::FollowRig>();
    const eng::FollowRig* to = g.level()->m_cinecamera->GetComponent<eng::FollowRig>();
    ASSERT_NE(to, nullptr);
    EXPECT_TRUE(to->gameObject().activeInHierarchy());
    EXPECT_EQ(to->follow.get(), from->follow.get());
    EXPECT_EQ(to->lookAt.get(), from->lookAt.get());
    // Two null targets would also compare equal above, so this rules that out.
    EXPECT_NE(to->follow.get(), nullptr);
}

TEST(LevelStartup, ReenteringALevelKeepsTheMoney) {
    BootedGame g;
    ASSERT_TRUE(g.booted);
    g.Frames(1);
    // 999 differs from the starting 20, so setting the money again on re-entry would show.
    g.store().SetString("Money", "999");
    g.world.LoadScene("level0");
    g.Frames(1);
    EXPECT_EQ(g.level()->关卡id, 0);
    EXPECT_EQ(g.store().GetString("Money"), "999");
}

TEST(LevelStartup, TheFirstVisitOfANewLevelReplacesTheMoney) {
    // More money than level 1 starts with, and less: both are replaced by its 500.
    for (const std::string carried : {"123456789", "3"}) {
        // A new game for each amount, so that level 1 is unvisited again on the second pass.
        BootedGame g;
        ASSERT_TRUE(g.booted);
        g.Frames(1);
        g.store().SetString("Money", carried);
        Gamemanager::instance->LoadNextLevel();
        g.Frames(1);
        ASSERT_NE(g.level(), nullptr);
        EXPECT_EQ(g.level()->关卡id, 1);
        EXPECT_EQ(g.store().GetString("Money"), "500") << carried;
        EXPECT_EQ(g.store().GetInt("level"), 1);
        EXPECT_EQ(g.store().GetInt("tatal_maxcustomernum1"), 2);
        // Re-entering level 1 keeps what the player has now.
        g.store().SetString("Money", "42");
        // Loads the scene by name, since LoadNextLevel would move on from level 1.
        g.world.LoadScene("level1");
        g.Frames(1);
        EXPECT_EQ(g.store().GetString("Money"), "42");
    }
}

TEST(LevelStartup, ARestartResumesTheSavedLevelWithItsMoney) {
    const TempDir dir;
    const std::string save = dir.File("save.db");
    {
        // The inner block destroys the first game before the second opens the same save; dir
        // outlives both.
        BootedGame g(save);
        ASSERT_TRUE(g.booted);
        g.Frames(1);
        g.store().SetString("Money", "77777");
        Gamemanager::instance->LoadNextLevel();
        g.Frames(1);
        // Each amount tells a different outcome apart: 77777 would be level 0's money, 500 a
        // repeated first visit, and 31337 the resumed one.
        g.store().SetString("Money", "31337");
        g.Frames(1);
    }
    {
        BootedGame g(save);
        ASSERT_TRUE(g.booted);
        g.Frames(1);
        ASSERT_NE(g.level(), nullptr);
        EXPECT_EQ(g.level()->关卡id, 1);
        EXPECT_EQ(g.store().GetString("Money"), "31337");
        EXPECT_EQ(g.world.FindObjectsOfType<Gamemanager>().size(), 1u);
    }
}

}  // namespace

namespace {

TEST(LevelStartup, AMissingStartingMoneyLeavesTheFirstVisitUnmarked) {
    GameTestWorld t;
    // Two entries cover levels 0 and 1 only, so index 3 is past the end of the list.
    Gamemanager* gm = t.MakeManager({20, 500});
    LevelData* level = t.MakeLevel(3);
    level->InitLevelData(gm);
    EXPECT_TRUE(eng::Log::HasError("no starting money for level 3"));
    EXPECT_FALSE(t.store.HasKey("level_initmoney3"));
    EXPECT_EQ(t.Money(), "0");
    gm->初始金额 = {20, 500, 5000, 50000};
    // Works as a first visit because the failed call left no mark; with four entries, index 3
    // gives 50000.
    level->InitLevelData(gm);
    EXPECT_EQ(t.Money(), "50000");
    EXPECT_EQ(t.store.GetInt("level_initmoney3"), 1);
}

}  // namespace
