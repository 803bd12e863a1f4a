/*
 * Starts a whole game on a chosen save and content, then checks what the start leaves behind.
 * Money and level come from three places that have to agree: the content's tables, the save file,
 * and the manager objects that carry on from one level to the next. The level pays in its starting
 * money during the first frame, so a test runs at least one frame before it reads money. The other
 * tests start on a save that is too high, already in use or unreadable, or without content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/flow/CustomerFac.h"
#include "tests/fixtures/BootedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::BootedGame;
using fixture::TempDir;

namespace {

// One run is followed across a level change. Pointers taken on level0 are compared again on
// level1, so a manager that was destroyed and made anew shows up even when its values look right.
TEST(Boot, TheFirstSceneMakesTheRunsObjectsOnce) {
    BootedGame g;
    // The list may be empty even when the start failed, so it is checked before its first entry is
    // read for the message.
    ASSERT_TRUE(g.booted) << (eng::Log::Errors().empty() ? "" : eng::Log::Errors()[0]);
    EXPECT_EQ(g.world.sceneName(), "level0");
    ASSERT_NE(Gamemanager::instance.get(), nullptr);
    ASSERT_NE(UIManager::instance.get(), nullptr);
    ASSERT_NE(SaveManager::instance.get(), nullptr);
    ASSERT_NE(CustomerFac::instance.get(), nullptr);
    // The tunables come from the content's game.json.
    EXPECT_EQ(Gamemanager::instance->最大关id, 2);
    EXPECT_EQ(Gamemanager::instance->初始金额, (std::vector<int>{20, 500, 7000}));
    EXPECT_EQ(Gamemanager::instance->m_upgradeUI, "upgradesign");
    EXPECT_FLOAT_EQ(Gamemanager::instance->医生初始移动速度, 2.0f)
        << "a tunable the file leaves out keeps its default";
    eng::GameObject* canvas = UIManager::instance->m_worldCanvas.get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponent<eng::Canvas>()->renderMode, eng::Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(Gamemanager::instance->m_worldCanvas.get(), canvas);

    // The texts are filled by the running level: 20 is entry 0 of the starting money table above.
    g.Frames(1);
    EXPECT_EQ(SaveManager::instance->moneyText->text, "20");
    EXPECT_EQ(SaveManager::instance->diamondText->text, "1");

    Gamemanager* gm = Gamemanager::instance.get();
    UIManager* ui = UIManager::instance.get();
    // The sign's parent is the canvas, which outlives the level, so being listed through
    // AddLevelObj is what ties the sign to the level. The Ref turns false once its object is
    // destroyed, where a plain pointer would dangle.
    eng::Ref<eng::GameObject> sign = g.world.CreateObject("LevelSign", &canvas->transform);
    ui->AddLevelObj(sign.get());
    gm->LoadNextLevel();
    g.Frames(1);
    EXPECT_EQ(g.world.sceneName(), "level1");
    EXPECT_EQ(g.level()->关卡id, 1);
    // The same objects live on; none is made again.
    EXPECT_EQ(Gamemanager::instance.get(), gm);
    EXPECT_EQ(UIManager::instance.get(), ui);
    // The instance pointers alone would miss a second manager made by the level1 scene, so the
    // world is searched as well.
    EXPECT_EQ(g.world.FindObjectsOfType<Gamemanager>().size(), 1u);
    EXPECT_EQ(g.world.FindObjectsOfType<UIManager>().size(), 1u);
    EXPECT_EQ(g.world.FindObjectsOfType<SaveManager>().size(), 1u);
    EXPECT_TRUE(UIManager::instance->m_worldCanvas);
    EXPECT_EQ(UIManager::instance->m_worldCanvas.get(), canvas);
    EXPECT_FALSE(sign) << "the level's signs go with the level";
    // Entry 1 of the table replaces the old money: 20 carried over would give 520.
    EXPECT_EQ(SaveManager::instance->moneyText->text, "500");
    EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors()[0];
}

// The saved level is limited when it is used, not in the store: 9 opens level2, because the
// largest id is 2, and the money is entry 2 of the table, 7000.
TEST(Boot, ASavedLevelOpensAtLaunch) {
    const TempDir dir;
    // The store lives in its own block so that it is gone before the game opens the same file. A
    // save that is still open elsewhere is refused, as the next test shows.
    const std::string save = dir.File("save.db");
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.Open(save).ok());
        store.SetInt("level", 9);
    }
    {
        BootedGame g(save);
        ASSERT_TRUE(g.booted);
        EXPECT_EQ(g.world.sceneName(), "level2") << "level 9 beyond the fixture's last level 2";
        g.Frames(1);
        EXPECT_EQ(g.level()->关卡id, 2);
        EXPECT_EQ(g.store().GetString("Money"), "7000");
        EXPECT_EQ(g.store().GetInt("level"), 9) << "the saved level is not rewritten";
    }
}

TEST(Boot, ASecondProgramOnTheSameSaveIsRefused) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's flock() always succeeds: one tab per save is kept by the "
                    "browser's locks";
#endif
    const TempDir dir;
    const std::string save = dir.File("save.db");
    BootedGame first(save);
    ASSERT_TRUE(first.booted);
    // The first start may have logged something. Clearing here makes the error checked below
    // belong to the second start.
    eng::Log::Clear();
    eng::World other;
    GameOptions options;
    options.savePath = save;
    EXPECT_FALSE(BootGame(other, options));
    EXPECT_FALSE(eng::Log::Errors().empty());
}

TEST(Boot, MissingContentIsRefused) {
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    eng::World world;
    GameOptions options;
    // With the save in memory no file can be at fault, so the missing content is what stops the
    // start.
    options.savePath = eng::KeyValueStore::kInMemory;
    options.contentRoot = "/nonexistent/idleward/content";
    EXPECT_FALSE(BootGame(world, options));
    EXPECT_TRUE(eng::Log::HasError("game.json"));
}

}  // namespace

namespace {

// A save that is not a save: the game starts anew, keeps the old file and says where it went.
TEST(Boot, AnUnreadableSaveIsKeptAsideAndThePlayerIsToldWhere) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    { std::ofstream(path) << "this is not a save"; }
    BootedGame g(path);
    ASSERT_TRUE(g.booted);
    g.Frames(1);  // the level starts and pays in its starting money
    EXPECT_EQ(SaveManager::instance->MyMoney(), eng::BigInt(20)) << "a new game";

    std::string moved;
    // The end of the new name is not known beforehand, so the file is found by its prefix; rfind
    // with position 0 matches at the start of the name alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.db.broken-", 0) == 0) moved = entry.path().string();
    }
    ASSERT_FALSE(moved.empty()) << "the unreadable file was not kept";
    std::ifstream kept(moved);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "this is not a save");

    eng::GameObject* notice = g.world.Find("SaveNoticeText");
    ASSERT_NE(notice, nullptr) << "the player is not told";
    // The notice has to hold the full path of the moved file, not just its name.
    EXPECT_NE(notice->GetComponent<eng::Text>()->text.find(moved), std::string::npos);
    g.world.RunSeconds(13.0);
    EXPECT_EQ(g.world.Find("SaveNoticeText"), nullptr) << "the notice goes away by itself";
}

}  // namespace
