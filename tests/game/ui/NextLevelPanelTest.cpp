// The next-level panel and its marker on the fixture's levels (level 0: one kind, top grade 10,
// starting money 20; level 1: starting money 500), and the panel at the last level.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/UIPanels.h"
#include "tests/fixtures/PlayedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::GameTestWorld;
using fixture::PlayedGame;
using fixture::TempDir;

namespace {

// Joins the numbers to the word with no separator, as the save keys are spelled:
// K("machine_curgrade", 0, 0) gives "machine_curgrade00". A negative index is left out, so
// K("level_initmoney", 1) gives "level_initmoney1".
std::string K(const std::string& word, int level, int index = -1) {
    return word + std::to_string(level) + (index >= 0 ? std::to_string(index) : "");
}

struct LevelGame : PlayedGame {
    ItemID* station = nullptr;
    // The store is in memory unless a path is given; only a test that restarts the game needs a
    // file.
    explicit LevelGame(std::string save = eng::KeyValueStore::kInMemory)
        : PlayedGame(std::move(save)) {
        Frames(1);
        // Set after the first frame, because a level's start puts its own starting money in the
        // wallet.
        SetMoney("1000");
        station = BuildStation();
    }
    // Grade 10 reveals the second box of the kind; its station is opened by a tap.
    void Complete(bool openLastBox = true) {
        // Grade 9 is written straight to the save, one below the fixture's top grade of 10. The
        // last step then goes through the real upgrade button, so the game itself reveals the
        // second box.
        store().SetInt(K("machine_curgrade", 0, 0), 9);
        SetMoney("100000");
        Tap(station->gameObject());
        Press("upgrade");
        Seconds(1.1);
        TouchAt({20.0f, 20.0f});  // closes the upgrade panel
        if (openLastBox) {
            // Opened boxes leave m_allLocks, so the box still to be opened is at the front.
            Tap(level()->m_allLocks[0]->gameObject());
            Seconds(1.0);
        }
    }
    bool Marker() { return ui().m_redDot->activeSelf(); }
};

TEST(NextLevelMarker, LightsOnlyWhenEverythingIsDoneAndTheWalletHoldsThePrice) {
    struct Case {
        bool lastBoxOpened;
        bool enoughMoney;
        bool marker;
    };
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        LevelGame g;
        g.Complete(c.lastBoxOpened);
        ASSERT_EQ(g.level()->CheckIfAllMax(), c.lastBoxOpened);
        const eng::BigInt price = g.level()->GetMaxNeedNum();
        g.SetMoney("0");
        // UpdateMoney adds to the balance, so after the reset to 0 the wallet holds exactly the
        // price or one less. The marker is read without running a frame, so it has to follow the
        // change at once.
        SaveManager::instance->UpdateMoney(c.enoughMoney ? price : price - eng::BigInt(1));
        EXPECT_EQ(g.Marker(), c.marker) << c.lastBoxOpened << c.enoughMoney;
    }
    // A kind below the top grade keeps it dark too.
    LevelGame g;
    g.Complete();
    g.store().SetInt(K("machine_curgrade", 0, 0), 9);
    // Adds the whole price on top of what Complete left, so money cannot be what keeps the marker
    // dark. The grade was changed behind the game's back in the store; this call makes it look
    // again.
    SaveManager::instance->UpdateMoney(g.level()->GetMaxNeedNum());
    EXPECT_FALSE(g.Marker());
}

TEST(NextLevelPanel, ShowsTheTopGradeHintAndThePriceOnceEverythingIsDone) {
    LevelGame g;
    ASSERT_TRUE(g.Press("hud-levels"));
    ASSERT_TRUE(g.ui().m_nextlevelPanel->activeSelf());
    EXPECT_EQ(g.ui().m_nextLevelSgin->text, "Upgrade all stations to level 10 first!");
    // The label and the price take turns on the button: while something is left to do the label
    // shows and the price is hidden, and after Complete it is the other way round.
    EXPECT_TRUE(g.ui().m_upgraedLevelBtnText->gameObject().activeSelf());
    EXPECT_EQ(g.ui().m_upgraedLevelBtnText->text, "Upgrade");
    EXPECT_FALSE(g.ui().m_upgraedLevelNeedText->gameObject().activeSelf());
    EXPECT_EQ(g.ui().m_upgraedLevelBtn->color, g.ui().m_gray);
    // Pressing it too early changes nothing.
    g.Press("next-level");
    // A scene change takes effect at the end of a frame, so frames must run before an unchanged
    // level means anything.
    g.Frames(2);
    EXPECT_EQ(g.store().GetInt("level"), 0);
    ASSERT_TRUE(g.Press("close"));
    EXPECT_FALSE(g.ui().m_nextlevelPanel->activeSelf());

    g.Complete();
    ASSERT_TRUE(g.Press("hud-levels"));
    EXPECT_FALSE(g.ui().m_upgraedLevelBtnText->gameObject().activeSelf());
    ASSERT_TRUE(g.ui().m_upgraedLevelNeedText->gameObject().activeSelf());
    // Built with the game's own formatter, so the check is about which amount is shown and not
    // about how it is spelled.
    EXPECT_EQ(g.ui().m_upgraedLevelNeedText->text,
              SaveManager::NumDispose(g.level()->GetMaxNeedNum(), 1));
    EXPECT_EQ(g.ui().m_upgraedLevelBtn->color, g.ui().m_orgcolor);
}

TEST(NextLevelPanel, TheButtonOpensTheNextLevelOnlyWhileTheWalletHoldsThePrice) {
    for (const bool enough : {false, true}) {
        SCOPED_TRACE(enough ? "the price in the wallet" : "one short of the price");
        LevelGame g;
        g.Complete();
        ASSERT_TRUE(g.level()->CheckIfAllMax());
        const eng::BigInt price = g.level()->GetMaxNeedNum();
        g.SetMoney("0");
        // Tests the exact limit: a balance equal to the price is enough, one less is not.
        SaveManager::instance->UpdateMoney(enough ? price : price - eng::BigInt(1));
        ASSERT_TRUE(g.Press("hud-levels"));
        g.Press("next-level");
        g.Frames(2);
        // The saved level and the loaded scene must move together; if only one changed, a restart
        // would open a different level from the one on screen.
        EXPECT_EQ(g.store().GetInt("level"), enough ? 1 : 0);
        EXPECT_EQ(g.world.sceneName(), enough ? "level1" : "level0");
    }
}

TEST(NextLevelPanel, OpeningTheNextLevelTakesNoMoneyAndLevelOneStartsWithItsOwn) {
    TempDir dir;
    const std::string save = dir.File("save.db");
    {
        LevelGame g(save);
        g.Complete();
        const eng::BigInt before = g.Money();
        ASSERT_TRUE(g.Press("hud-levels"));
        eng::Input* input = g.world.Find<eng::Input>();
        const glm::vec2 at = g.CentreOf(*g.world.Find("next-level"));
        // The touch is injected by hand, down in one frame and up in the next, so that the test
        // can look at the state between the click's frame and the new level's first frame.
        input->InjectTouch(1, eng::Input::TouchEvent::Down, at);
        g.Frames(1);
        input->InjectTouch(1, eng::Input::TouchEvent::Up, at);
        g.Frames(1);  // the click, and the next scene at the end of the frame
        EXPECT_EQ(g.store().GetInt("level"), 1);
        EXPECT_EQ(g.world.sceneName(), "level1");
        EXPECT_EQ(g.store().GetInt(K("level_initmoney", 1)), 0) << "level 1 has not started yet";
        EXPECT_EQ(g.Money(), before);
        // This frame starts level 1. Its starting money replaces the old balance, so the wallet
        // reads 500 and not the earlier money plus 500.
        g.Frames(1);
        ASSERT_NE(g.level(), nullptr);
        EXPECT_EQ(g.level()->关卡id, 1);
        EXPECT_EQ(g.store().GetString("Money"), "500");
        EXPECT_EQ(SaveManager::instance->moneyText->text, "500");
        EXPECT_FALSE(g.ui().m_nextlevelPanel->activeSelf());
        // Level 0's signs and rows went with it.
        EXPECT_TRUE(g.ui().m_tasks.empty());
        // A reference to a destroyed object tests false, so the list may hold nothing left over
        // from level 0.
        for (const auto& obj : g.ui().m_levelWillDestroy) EXPECT_TRUE(obj);
        // Moves the balance to 400, away from the starting 500, so that a second payment after the
        // restart would show. The commit puts it in the file before this game ends.
        SaveManager::instance->UpdateMoney(eng::BigInt(-100));
        g.store().Commit();
    }
    // A restart opens level 1, whose starting money is not paid twice.
    PlayedGame again(save);
    again.Frames(1);
    EXPECT_EQ(again.world.sceneName(), "level1");
    ASSERT_NE(again.level(), nullptr);
    EXPECT_EQ(again.level()->关卡id, 1);
    EXPECT_EQ(again.store().GetString("Money"), "400");
}

// The panel at the last level, in a world of its own with seven levels.
TEST(NextLevelPanel, AtTheLastLevelItReadsMaxShowsTheSamePictureAndGoesNowhere) {
    GameTestWorld t;
    Gamemanager* gm = t.MakeManager();
    // Seven pictures make levels 0 to 6, so level 6 is the last and there is no "h7" to show as
    // the next one.
    gm->m_hospitalUpgrade = {"h0", "h1", "h2", "h3", "h4", "h5", "h6"};
    t.MakeWallet();
    UIManager* ui = t.MakeUI();
    eng::GameObject* screen = t.world.CreateObject("Screen");
    screen->AddComponent<eng::Canvas>();
    // The builders fill in the widgets that UpdateNextPanel writes to, so they have to run before
    // it.
    UIPanels::BuildHud(t.world, *ui, screen->transform);
    UIPanels::BuildPanels(t.world, *ui, screen->transform);
    LevelData* level = t.MakeLevel(6);
    t.store.SetInt("level", 6);
    t.world.RunFrames(1);
    // An empty list means that every box is open. It is cleared, and the money set, only after the
    // frame that starts the level, so that the start cannot overwrite them.
    level->m_allLocks.clear();
    t.store.SetString("Money", "999999999999999999999999");
    ASSERT_TRUE(level->CheckIfAllMax());
    ui->UpdateNextPanel();
    EXPECT_EQ(ui->m_upgraedLevelBtnText->text, "Max");
    EXPECT_TRUE(ui->m_upgraedLevelBtnText->gameObject().activeSelf());
    EXPECT_FALSE(ui->m_upgraedLevelNeedText->gameObject().activeSelf());
    EXPECT_EQ(ui->m_nowLevel->icon, "h6");
    EXPECT_EQ(ui->m_nextLevel->icon, "h6");
    EXPECT_EQ(ui->m_nextLevelSgin->text, "Upgrade all stations to level 150 first!");
    const std::string money = t.Money();
    // Called directly and not through the button, with everything done and far more money than
    // needed, so being at the last level is the reason left for it to do nothing.
    ui->OnUpdateNextLevel();
    t.world.RunFrames(1);
    EXPECT_FALSE(t.world.sceneLoadPending());
    EXPECT_EQ(t.store.GetInt("level"), 6);
    EXPECT_EQ(t.Money(), money);
    // The same object as before, so the level was not reloaded either.
    EXPECT_EQ(LevelData::Find(t.world), level);
}

TEST(NextLevelPanel, ThePriceOnTheButtonShowsWithItsCoinAndTheLabelWithout) {
    LevelGame g;
    // Looks among the price text's children for the coin and asks whether it is active in the
    // hierarchy, so a coin under a hidden price counts as hidden. A missing coin gives false,
    // which the last check of the test catches.
    const auto coinShown = [&g] {
        for (const eng::Transform* t : g.ui().m_upgraedLevelNeedText->transform().children()) {
            const eng::GameObject& o = t->gameObject();
            if (o.name == "coin" && o.GetComponent<eng::Image>()->icon == "coin")
                return o.activeInHierarchy();
        }
        return false;
    };
    ASSERT_TRUE(g.Press("hud-levels"));
    EXPECT_TRUE(g.ui().m_upgraedLevelBtnText->gameObject().activeInHierarchy());
    EXPECT_FALSE(coinShown());
    ASSERT_TRUE(g.Press("close"));
    g.Complete();
    ASSERT_TRUE(g.Press("hud-levels"));
    EXPECT_FALSE(g.ui().m_upgraedLevelBtnText->gameObject().activeInHierarchy());
    EXPECT_TRUE(coinShown());
}

}  // namespace
