// The upgrade panel on the fixture's level 0 (one kind m_wt1 with base upgrade cost 10, top
// grade 10, two stars), driven by taps on the station and presses of the panel's button.
#include <gtest/gtest.h>

#include <string>

#include "game/core/Info.h"
#include "game/level/OneTaskData.h"
#include "tests/fixtures/PlayedGame.h"

using fixture::PlayedGame;

namespace {

// The index follows the level with nothing between them, so K("machine_curgrade", 0, 0) gives
// "machine_curgrade00" and the key of the second kind ends in 01. A negative index, the default,
// is left out.
std::string K(const std::string& word, int level, int index = -1) {
    return word + std::to_string(level) + (index >= 0 ? std::to_string(index) : "");
}

// Starts a test with money in the wallet and one built station. The helpers read the panel, the
// level and the store afresh on each call, so a test can compare them before and after a press.
struct PanelGame : PlayedGame {
    ItemID* station = nullptr;
    PanelGame() {
        Frames(1);
        SetMoney("1000");
        station = BuildStation();
    }
    bool Open() { return ui().m_upgradePanel->activeSelf(); }
    std::string Price() { return ui().m_needMoney->text; }
    // Asks the level for the price instead of reading the panel, which gives the checks of the
    // price text something independent to match.
    eng::BigInt NextPrice() { return level()->GetInfo(station, Info::m_upgradeNeedNum); }
    int Grade() { return store().GetInt(K("machine_curgrade", 0, 0)); }
    // The button is grey both when the price cannot be paid and when the top grade is reached.
    bool ButtonGrey() { return ui().m_upgradeBtn->color == UIManager::kDisabled; }
    // Taps the panel's own background, away from its button.
    void TapPanelBackground() {
        // Corner 0 is the bottom left and corner 2 the top right, so the point lies halfway across
        // and 10 below the top edge.
        const auto c = ui().m_panelRect->GetWorldCorners();
        TouchAt({(c[0].x + c[2].x) * 0.5f, c[2].y - 10.0f});
    }
};

TEST(UpgradePanel, TappingAStationOpensItWithTheKindsFigures) {
    PanelGame g;
    ASSERT_NE(g.station, nullptr);
    EXPECT_FALSE(g.Open());
    g.Tap(g.station->gameObject());
    ASSERT_TRUE(g.Open());
    EXPECT_EQ(g.ui().m_curChoseItem.get(), g.station);
    EXPECT_EQ(g.ui().m_levelText->text, "Level 1");
    EXPECT_EQ(g.ui().m_needTime->text, "2s");
    EXPECT_EQ(g.ui().m_profitNum->text,
              SaveManager::NumDispose(g.level()->GetInfo(g.station, Info::m_income), 1));
    EXPECT_EQ(g.Price(), SaveManager::NumDispose(g.NextPrice(), 1));
}

TEST(UpgradePanel, TheUpgradeSignsButtonOpensItToo) {
    PanelGame g;
    g.SetMoney("1000");
    SaveManager::instance->UpdateMoney(eng::BigInt(0));  // the sign shows while affordable
    ASSERT_TRUE(g.station->m_upgradeUI->activeSelf());
    ASSERT_TRUE(g.Press(g.station->m_upgradeUI->name));
    EXPECT_TRUE(g.Open());
    EXPECT_EQ(g.ui().m_curChoseItem.get(), g.station);
}

TEST(UpgradePanel, EachPressTakesExactlyTheNextGradesPriceAndTheTextsChangeAtOnce) {
    PanelGame g;
    g.Tap(g.station->gameObject());
    for (int press = 0; press < 3; ++press) {
        const eng::BigInt price = g.NextPrice();
        // Three more than the price shows that exactly the price is taken and the wallet is not
        // just emptied. The rest is also too little for the next grade, which the grey check below
        // relies on.
        g.SetMoney((price + eng::BigInt(3)).ToString());
        // A change of zero keeps the balance but still refreshes the open panel, so the button's
        // colour is up to date before it is checked.
        SaveManager::instance->UpdateMoney(eng::BigInt(0));
        EXPECT_FALSE(g.ButtonGrey()) << press;
        ASSERT_TRUE(g.Press("upgrade"));
        EXPECT_EQ(g.Money(), eng::BigInt(3)) << press;
        // The grade starts at 1, so the three presses lead to 2, 3 and 4.
        EXPECT_EQ(g.Grade(), 2 + press);
        EXPECT_EQ(g.ui().m_levelText->text, "Level " + std::to_string(2 + press));
        EXPECT_EQ(g.Price(), SaveManager::NumDispose(g.NextPrice(), 1));
        EXPECT_EQ(g.ui().m_profitNum->text,
                  SaveManager::NumDispose(g.level()->GetInfo(g.station, Info::m_income), 1));
        EXPECT_TRUE(g.ButtonGrey()) << "3 left is less than the next price";
    }
    // Without the price a press takes nothing.
    g.Press("upgrade");
    EXPECT_EQ(g.Money(), eng::BigInt(3));
    EXPECT_EQ(g.Grade(), 4);
}

TEST(UpgradePanel, AtTheTopGradeItReadsMaxAndThePressDoesNothing) {
    PanelGame g;
    // The grade is stored before the tap, so the panel already finds it when it opens.
    g.store().SetInt(K("machine_curgrade", 0, 0), 10);  // the fixture's top grade
    g.SetMoney("999999999");
    g.Tap(g.station->gameObject());
    EXPECT_EQ(g.Price(), "Max");
    EXPECT_TRUE(g.ButtonGrey());
    g.Press("upgrade");
    EXPECT_EQ(g.Grade(), 10);
    EXPECT_EQ(g.Money(), eng::BigInt(999999999));
}

TEST(UpgradePanel, TheTimeTextIsTruncatedAndFollowsServiceTimeRewards) {
    struct Case {
        float base;
        int steps;
        const char* text;
    };
    // 2.0 x 0.92 = 1.84; 2.9 stays 2.9 without steps; 3.0 x 0.92^2 = 2.54.
    for (const Case c : {Case{2.0f, 0, "2s"}, Case{2.0f, 1, "1s"}, Case{2.9f, 0, "2s"},
                         Case{3.0f, 2, "2s"}, Case{0.5f, 0, "0s"}}) {
        // Each case needs a fresh game, because the base time and the task rewards change the
        // level's state.
        PanelGame g;
        g.level()->初始治理所需时间[0] = c.base;
        g.Tap(g.station->gameObject());
        OneTaskData faster;
        faster.m_taskType = TaskType::m_addDoctSpeed;
        faster.涉及到的机器种类 = WokerType::m_wt1;
        for (int i = 0; i < c.steps; ++i) {
            // Each call multiplies the time by 0.92 again, so two steps give 0.8464 of the base,
            // not 0.84.
            g.level()->TaskUpgrade(faster);
            // The wallet's refresh after the task's payment updates the open panel.
            SaveManager::instance->UpdateMoney(eng::BigInt(0));
        }
        EXPECT_EQ(g.ui().m_needTime->text, c.text) << c.base << " " << c.steps;
    }
}

TEST(UpgradePanel, StarsAndFillFollowTheGrade) {
    struct Case {
        int grade;
        int stars;  // stars the level shows
        int lit;
        float fill;
    };
    // The fill is the share of the way from the last star's grade to the next one's. Grade 24 lies
    // between 10 and 25, so it is (24 - 10) / 15 = 14 / 15, and grade 120 of six stars is 20 / 50
    // = 0.4 past 100. Once the level's last star is lit the fill stays at 1, as for grade 25 of
    // two stars, while the same grade of five stars starts again at 0.
    const Case cases[] = {
        {1, 5, 0, 0.1f},   {9, 5, 0, 0.9f},        {10, 5, 1, 0.0f},  {24, 5, 1, 14.0f / 15},
        {25, 5, 2, 0.0f},  {49, 5, 2, 24.0f / 25}, {74, 5, 3, 0.96f}, {99, 5, 4, 0.96f},
        {100, 5, 5, 1.0f}, {149, 5, 5, 1.0f},      {150, 5, 5, 1.0f}, {50, 3, 3, 1.0f},
        {25, 2, 2, 1.0f},  {120, 6, 5, 0.4f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIManager::LitStars(c.grade), c.lit) << c.grade;
        EXPECT_NEAR(UIManager::StarFill(c.grade, c.stars), c.fill, 1e-5f)
            << c.grade << " of " << c.stars;
    }
    // On the panel: the fixture's level 0 has two stars.
    PanelGame g;
    // One press from here reaches grade 10, which lights the first star and empties the fill from
    // 0.9 to 0, since a second star is still to come.
    g.store().SetInt(K("machine_curgrade", 0, 0), 9);
    g.Tap(g.station->gameObject());
    ASSERT_EQ(g.ui().m_xing.size(), 2u);
    EXPECT_NEAR(g.ui().m_rateImg->fillAmount(), 0.9f, 1e-5f);
    EXPECT_EQ(g.ui().m_xing[0]->color, g.ui().m_gray);
    g.SetMoney("999999");
    g.Press("upgrade");
    EXPECT_EQ(g.ui().m_xing[0]->color, g.ui().m_purple);
    EXPECT_EQ(g.ui().m_xing[1]->color, g.ui().m_gray);
    EXPECT_NEAR(g.ui().m_rateImg->fillAmount(), 0.0f, 1e-5f);
}

TEST(UpgradePanel, TapsOutsideCloseItOnlyAfterASecondAndNeverFromInside) {
    PanelGame g;
    g.Tap(g.station->gameObject());
    ASSERT_TRUE(g.Open());
    // A point near the bottom left corner of the screen, away from the panel.
    const glm::vec2 outside{20.0f, 20.0f};
    g.TouchAt(outside);
    EXPECT_TRUE(g.Open()) << "within a second of opening";
    // Lets the opening second run out, so the next two checks show that the panel stays open
    // because of where the touch lands and not because of the delay.
    g.Seconds(1.0);
    g.TapPanelBackground();
    EXPECT_TRUE(g.Open()) << "a tap on the panel itself";
    g.Press("upgrade");
    EXPECT_TRUE(g.Open()) << "a press of its button";
    g.TouchAt(outside);
    EXPECT_FALSE(g.Open());
    // Closing also drops both references to the station, not just the panel's visibility.
    EXPECT_FALSE(g.ui().m_upgradeTar);
    EXPECT_FALSE(g.ui().m_curChoseItem);
}

TEST(UpgradePanel, ASecondStationOfTheSameKindKeepsThePanelOverTheFirst) {
    PanelGame g;
    g.store().SetInt(K("machine_curgrade", 0, 0), 9);
    g.SetMoney("999999");
    g.Tap(g.station->gameObject());
    g.Press("upgrade");  // grade 10 reveals the second box of the kind
    ASSERT_EQ(g.level()->m_allLocks.size(), 1u);
    UnlockBox* box = g.level()->m_allLocks[0].get();
    ASSERT_TRUE(box->gameObject().activeSelf());
    g.Seconds(1.0);
    g.Tap(box->gameObject());  // the tap also closes the panel: it lands outside it
    g.Seconds(1.0);
    ASSERT_EQ(g.level()->m_machineObjs[0].size(), 2u);
    ItemID* second = g.level()->m_machineObjs[0][1].get();
    g.Tap(g.station->gameObject());
    // This tap follows the opening at once, within the second in which a tap outside cannot close
    // the panel. Grades are stored per kind, so both stations share the same figures and the panel
    // has no need to move.
    g.Tap(second->gameObject());
    EXPECT_TRUE(g.Open());
    EXPECT_EQ(g.ui().m_curChoseItem.get(), g.station);
    EXPECT_EQ(g.ui().m_upgradeTar.get(), &g.station->gameObject());
}

TEST(UpgradePanel, AStationOfAnotherKindMovesThePanelToItAndItsKindIsUpgraded) {
    PanelGame g;
    // A second kind in the level: base upgrade cost 20 and service time 3 s.
    LevelData* level = g.level();
    // A kind's place in these lists is its index everywhere: in the cost and time lists, in
    // m_machineObjs and at the end of the grade's key. All three lists must grow together for the
    // new kind to have index 1 in each.
    level->本关包含的设备.push_back(WokerType::m_wt2);
    level->初始升级花费.push_back("20");
    level->初始治理所需时间.push_back(3.0f);
    const glm::vec3 at = g.station->transform().position() + glm::vec3(4.0f, 0.0f, 0.0f);
    Gamemanager::instance->CreateMachine(WokerType::m_wt2, at, MachineDir::up);
    g.Seconds(0.5);
    ASSERT_EQ(level->m_machineObjs[1].size(), 1u);
    ItemID* other = level->m_machineObjs[1][0].get();
    g.Tap(g.station->gameObject());
    ASSERT_EQ(g.ui().m_curChoseItem.get(), g.station);
    g.Tap(other->gameObject());
    EXPECT_TRUE(g.Open());
    EXPECT_EQ(g.ui().m_curChoseItem.get(), other);
    EXPECT_EQ(g.ui().m_upgradeTar.get(), &other->gameObject());
    EXPECT_EQ(g.ui().m_needTime->text, "3s");
    EXPECT_EQ(g.Price(), "21");
    // Read after the panel has opened, so the difference below is the upgrade alone.
    const eng::BigInt before = g.Money();
    ASSERT_TRUE(g.Press("upgrade"));
    EXPECT_EQ(g.store().GetInt(K("machine_curgrade", 0, 1)), 2) << "the kind shown is upgraded";
    EXPECT_EQ(g.Grade(), 1) << "the first kind keeps its grade";
    EXPECT_EQ(g.Money(), before - eng::BigInt(21));
}

TEST(UpgradePanel, AnyWalletChangeRefreshesTheOpenPanel) {
    PanelGame g;
    g.SetMoney("0");
    g.Tap(g.station->gameObject());
    EXPECT_TRUE(g.ButtonGrey());
    // Adds exactly the price to an empty wallet: having just enough must already enable the
    // button.
    SaveManager::instance->UpdateMoney(g.NextPrice());
    EXPECT_FALSE(g.ButtonGrey());
    EXPECT_EQ(g.ui().m_upgradeBtn->color, g.ui().m_orgcolor);
}

TEST(UpgradePanel, ClosingItHidesEveryLivePopupAtOnce) {
    PanelGame g;
    g.store().SetInt(K("machine_curgrade", 0, 0), 9);
    g.SetMoney("999999");
    g.Tap(g.station->gameObject());
    // Reaching grade 10 reveals the kind's second box, so more than one popup is live when the
    // panel closes.
    g.Press("upgrade");
    g.Seconds(1.0);
    ASSERT_EQ(g.ui().m_infoObj.size(), 2u);
    g.TouchAt({20.0f, 20.0f});
    ASSERT_FALSE(g.Open());
    for (const auto& pop : g.ui().m_infoObj) {
        // Popups are hidden by a scale of zero and stay in the list.
        EXPECT_EQ(pop->transform.localScale(), glm::vec3(0.0f));
    }
}

}  // namespace

namespace {

TEST(UpgradePanel, ItStaysWholeOnTheScreenAndClearOfTheHeadsUpBar) {
    PanelGame g;
    g.Tap(g.station->gameObject());
    struct Case {
        glm::vec3 offset;  // where the station seems to stand, relative to where it is
    };
    // Near the top, at the left and right edges, and near the bottom of the screen.
    for (const Case c :
         {Case{{0.0f, 0.0f, 0.0f}}, Case{{0.0f, 0.0f, 8.0f}}, Case{{-6.0f, 0.0f, 0.0f}},
          Case{{6.0f, 0.0f, 0.0f}}, Case{{0.0f, 0.0f, -9.0f}}}) {
        // Moving the offset shifts the point the panel follows without moving the station or the
        // camera. The first part is common to all cases, and the case's own offset is added to it.
        g.ui().m_uiOffset = glm::vec3(0.0f, 1.2f, 0.0f) + c.offset;
        g.Frames(1);
        const auto r = g.ui().m_panelRect->GetWorldCorners();
        // The margin and the bar's height are in the panel's own units, so they are scaled to
        // pixels before being compared with the 540 by 960 screen. The half pixel in the checks
        // allows for rounding.
        const float scale = g.ui().m_upgradePanel->transform.lossyScale().y;
        // Clear of the left and right edges by a margin, not touching them.
        const float margin = UIManager::kEdgeMargin * scale;
        EXPECT_GE(r[0].x, margin - 0.5f) << c.offset.x << " " << c.offset.z;
        EXPECT_LE(r[2].x, 540.0f - margin + 0.5f) << c.offset.x << " " << c.offset.z;
        // The bottom edge only has to stay on the screen; no margin is asked for there.
        EXPECT_GE(r[0].y, -0.5f) << c.offset.x << " " << c.offset.z;
        EXPECT_LE(r[2].y, 960.0f - UIManager::kHudHeight * scale + 0.5f)
            << c.offset.x << " " << c.offset.z;
    }
}

}  // namespace
