// The upgrade panel's preview: the income after the next grade beside today's, and how long the
// shop needs to earn a price out of reach.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/stations/ItemID.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveManager.h"
#include "tests/driver/ShippedRun.h"

namespace {

std::string TextOf(ShippedRun& game, const char* name) {
    eng::GameObject* o = game.run.world().Find(name);
    const eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
}

// Opens the first area and box, sets the balance and taps the first machine, whose upgrade panel
// then shows; "" or what went wrong.
std::string OpenFirstMachineWith(ShippedRun& game, const char* money) {
    if (!game.booted) return "the game did not boot";
    const std::string opened = game.Play("wait 1\ntap area 0\nwait 0.5\ntap box 0\nwait 1\n");
    if (!opened.empty()) return opened;
    game.run.world().Get<eng::KeyValueStore>().SetString("Money", money);
    return game.Play("tap station m_wt1\nwait 1.2\n");
}

TEST(UpgradePreview, TheNextIncomeReadsAsTheShortFormOrTheRiseAndMarksTheDoublings) {
    struct Case {
        int now, next;
        bool milestone;
        const char* text;
    };
    const Case cases[] = {
        {6, 7, false, "\u2192 7"},
        {999, 1078, false, "\u2192 1K"},
        {7000, 7560, false, "\u2192 +8%"},
        {7000, 7001, false, "\u2192 +1%"},  // a rise is never shown as none
        {9, 19, true, "\u2192 19  x2"},
        {7000, 15120, true, "\u2192 15K  x2"},
        {0, 0, false, "\u2192 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIManager::NextIncomeText(eng::BigInt(c.now), eng::BigInt(c.next), c.milestone),
                  c.text)
            << c.now << " to " << c.next;
    }
}

TEST(UpgradePreview, EachGradesPreviewIsTheIncomeTheGradeThenBringsMilestonesIncluded) {
    ShippedRun game;
    ASSERT_EQ(OpenFirstMachineWith(game, "1000000000000"), "");
    eng::KeyValueStore& store = game.run.world().Get<eng::KeyValueStore>();
    LevelData* level = LevelData::Find(game.run.world());
    ItemID* item = level->m_machineObjs[0].front().get();
    for (int grade = 1; grade < 25; ++grade) {
        ASSERT_EQ(store.GetInt("machine_curgrade00"), grade);
        const eng::BigInt promised = level->NextGradeIncome(item);
        EXPECT_EQ(TextOf(game, "income-next"),
                  UIManager::NextIncomeText(level->GetInfo(item, Info::m_income), promised,
                                            LevelData::DoublesIncomeAt(grade + 1)));
        ASSERT_EQ(game.Play("press upgrade\n"), "");
        EXPECT_EQ(level->GetInfo(item, Info::m_income), promised) << "grade " << grade + 1;
    }
    EXPECT_EQ(TextOf(game, "income-next"), "") << "nothing after the top grade";
    EXPECT_EQ(TextOf(game, "afford-in"), "");
}

TEST(UpgradePreview, APriceOutOfReachSaysWhenTheShopWillHaveEarnedIt) {
    ShippedRun game;
    ASSERT_EQ(OpenFirstMachineWith(game, "0"), "");
    const std::string first = TextOf(game, "afford-in");
    ASSERT_EQ(first.rfind("in ", 0), 0u) << first;
    // The price of grade 2 at level 0 is a matter of seconds of the first machine's income.
    EXPECT_EQ(first.find(" h "), std::string::npos) << first;
    // Enough money: the line goes.
    SaveManager::instance->UpdateMoney(eng::BigInt(1000000));
    EXPECT_EQ(TextOf(game, "afford-in"), "");
}

}  // namespace
