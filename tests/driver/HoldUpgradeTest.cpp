// Holding the upgrade button buys grade after grade, each repeat exactly one press.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "driver/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/AwayCredit.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/ui/HoldRepeat.h"
#include "game/wallet/SaveManager.h"
#include "tests/driver/ShippedRun.h"
#include "tests/fixtures/Finger.h"

using fixture::Finger;

namespace {

// Every key of the save as one JSON line, less the time played (the two runs compared play for
// different times).
std::string KeysButPlayed(const eng::KeyValueStore& store) {
    static const std::regex played("\"stats\\.played\":[0-9]+,?");
    return std::regex_replace(ScriptRunner::StoreJson(store), played, "");
}

constexpr int kTopGrade = 25;  // level 0's
constexpr int kFps = 120;

// Level 0 with its first machine built and its upgrade panel open, a wallet that can pay every
// grade, and no patients (so the money moves only by purchases).
std::unique_ptr<ShippedRun> ShopWithPanelOpen() {
    auto game = std::make_unique<ShippedRun>();
    EXPECT_TRUE(game->booted);
    Gamemanager* gm = Gamemanager::instance.get();
    gm->顾客产生间隔 = 1e9f;
    gm->m_timer = 1e9f;
    EXPECT_EQ(game->Play("wait 1\ntap area 0\nwait 0.5\ntap box 0\nwait 1\n"), "");
    game->run.world().Get<eng::KeyValueStore>().SetString("Money", "1000000000000");
    EXPECT_EQ(game->Play("tap station m_wt1\nwait 1.2\n"), "");
    return game;
}

// Every key of the save but those that follow the clock, not purchases: the time of the last
// play and the time played.
std::string PurchaseKeys(eng::KeyValueStore& store) {
    store.SetString(AwayCredit::kLastPlayedKey, "");
    return KeysButPlayed(store);
}

int Grade(ShippedRun& game) {
    return game.run.world().Get<eng::KeyValueStore>().GetInt("machine_curgrade00");
}
eng::BigInt Money() {
    return SaveManager::instance->MyMoney();
}

TEST(HoldUpgrade, TheRepeatsComeAfterFourTenthsThenFasterUpToTenASecond) {
    EXPECT_FLOAT_EQ(HoldRepeat::GapAfter(HoldRepeat::kFirstRepeat), 0.3f);
    EXPECT_FLOAT_EQ(HoldRepeat::GapAfter(2.0f), 0.1f);
    EXPECT_FLOAT_EQ(HoldRepeat::GapAfter(30.0f), 0.1f);
    for (float t = 0.4f; t < 2.0f; t += 0.1f)
        EXPECT_GT(HoldRepeat::GapAfter(t), HoldRepeat::GapAfter(t + 0.1f)) << t;
}

TEST(HoldUpgrade, ThreeSecondsHeldBuyEachGradeAtItsOnePressPriceAndStopAtTheTop) {
    // One press at a time: the price of every grade from 1 to the top.
    std::vector<eng::BigInt> price(kTopGrade + 1);
    std::string pressedStore;
    {
        auto game = ShopWithPanelOpen();
        ASSERT_EQ(Grade(*game), 1);
        for (int g = 1; g < kTopGrade; ++g) {
            const eng::BigInt before = Money();
            ASSERT_EQ(game->Play("press upgrade\n"), "");
            ASSERT_EQ(Grade(*game), g + 1);
            price[size_t(g)] = before - Money();
            ASSERT_GT(price[size_t(g)], eng::BigInt(0));
        }
        ASSERT_EQ(game->Play("press upgrade\n"), "");
        EXPECT_EQ(Grade(*game), kTopGrade) << "a press at the top buys nothing";
        pressedStore = PurchaseKeys(game->run.world().Get<eng::KeyValueStore>());
    }

    // Eight presses, then a finger held on the button for 3 s, watched frame by frame.
    auto game = ShopWithPanelOpen();
    for (int i = 0; i < 8; ++i) ASSERT_EQ(game->Play("press upgrade\n"), "");
    ASSERT_EQ(Grade(*game), 9);
    eng::World& world = game->run.world();
    const glm::vec2 point = Finger{world}.CentreOf(*world.Find("upgrade"));
    eng::Input& input = world.Get<eng::Input>();
    input.InjectTouch(1, eng::Input::TouchEvent::Down, point);
    std::vector<int> boughtAtFrame;
    for (int frame = 1; frame <= 3 * kFps; ++frame) {
        const int grade = Grade(*game);
        const eng::BigInt before = Money();
        game->run.Frame();
        if (Grade(*game) == grade) {
            EXPECT_EQ(Money(), before) << "money moved without a purchase, frame " << frame;
            continue;
        }
        ASSERT_EQ(Grade(*game), grade + 1) << "one grade a repeat, frame " << frame;
        EXPECT_EQ(before - Money(), price[size_t(grade)]) << "grade " << grade + 1;
        boughtAtFrame.push_back(frame);
    }
    input.InjectTouch(1, eng::Input::TouchEvent::Up, point);
    game->run.Frame();
    game->run.Frame();

    EXPECT_EQ(Grade(*game), kTopGrade);
    ASSERT_EQ(boughtAtFrame.size(), size_t(kTopGrade - 9));
    // The finger went down before frame 1; the first repeat comes once 0.4 s are held.
    EXPECT_EQ(boughtAtFrame.front(), int(0.4 * kFps));
    const size_t last = boughtAtFrame.size() - 1;
    EXPECT_EQ(boughtAtFrame[last] - boughtAtFrame[last - 1], int(0.1 * kFps))
        << "ten a second after two seconds held";
    EXPECT_GT(boughtAtFrame[1] - boughtAtFrame[0], boughtAtFrame[last] - boughtAtFrame[last - 1]);
    // The same save as one press at a time: milestones, money, every key.
    EXPECT_EQ(PurchaseKeys(world.Get<eng::KeyValueStore>()), pressedStore);
}

TEST(HoldUpgrade, ALiftedFingerAfterAShortHoldBuysOnceAndAHoldStopsWhenTheMoneyRunsShort) {
    // The prices of grades 4 and 5, one press at a time.
    eng::BigInt p4, p5;
    {
        auto game = ShopWithPanelOpen();
        ASSERT_EQ(game->Play("press upgrade\npress upgrade\n"), "");
        eng::BigInt before = Money();
        ASSERT_EQ(game->Play("press upgrade\n"), "");
        p4 = before - Money();
        before = Money();
        ASSERT_EQ(game->Play("press upgrade\n"), "");
        p5 = before - Money();
        ASSERT_EQ(Grade(*game), 5);
    }
    auto game = ShopWithPanelOpen();
    // Lifted before the first repeat: the click buys one grade.
    ASSERT_EQ(game->Play("hold upgrade 0.3\n"), "");
    EXPECT_EQ(Grade(*game), 2);
    // Held past the first repeat only: one grade, and the lifting finger buys no second.
    ASSERT_EQ(game->Play("hold upgrade 0.5\n"), "");
    EXPECT_EQ(Grade(*game), 3);
    // No money: a hold buys nothing.
    eng::KeyValueStore& store = game->run.world().Get<eng::KeyValueStore>();
    store.SetString("Money", "0");
    ASSERT_EQ(game->Play("hold upgrade 1\n"), "");
    EXPECT_EQ(Grade(*game), 3);
    // Money for two grades and a little: a long hold buys those two and stops.
    const eng::BigInt left(7);
    store.SetString("Money", (p4 + p5 + left).ToString());
    ASSERT_EQ(game->Play("hold upgrade 3\n"), "");
    EXPECT_EQ(Grade(*game), 5);
    EXPECT_EQ(Money(), left);
}

}  // namespace
