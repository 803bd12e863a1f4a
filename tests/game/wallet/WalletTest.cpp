/*
 * Checks how SaveManager keeps money and diamond balances as decimal text in a key-value store,
 * and how it shows them on screen. The fixture builds a world, a wallet and two text components.
 * Tests then seed the store directly, apply a signed change through the wallet, and compare the
 * stored string, the shown text and the parsed balance. One test carries a money change through to
 * a station's upgrade sign, and the last pins the exact text of save keys.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/wallet/SaveKeys.h"
#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

struct Wallet : ::testing::Test {
    GameTestWorld t;
    SaveManager* wallet = nullptr;
    eng::Text* moneyText = nullptr;
    eng::Text* diamondText = nullptr;

    void SetUp() override {
        wallet = t.MakeWallet();
        moneyText = t.world.CreateObject("MoneyText")->AddComponent<eng::Text>();
        diamondText = t.world.CreateObject("DiamondText")->AddComponent<eng::Text>();
        wallet->moneyText = moneyText;
        wallet->diamondText = diamondText;
    }
    // Writes the store directly, bypassing the wallet, so a test can plant any text, even one that
    // is not a number.
    void SetMoney(const std::string& text) { t.store.SetString("Money", text); }
};

TEST_F(Wallet, CreationRegistersTheInstance) {
    EXPECT_EQ(SaveManager::instance.get(), wallet);
}

TEST_F(Wallet, SpendingAndEarning) {
    struct Case {
        std::string before;
        int64_t change;
        std::string after;
        std::string text;  // "" when the text must not be refreshed
    };
    // A change applies only if the result is not negative: 5 - 10 would give -5 and is refused,
    // while 5 - 5 reaches 0 and is accepted. A change of zero still refreshes the text. The
    // 30-digit row needs more than 64 bits, so the sum must be done in BigInt.
    const Case cases[] = {
        {"5", -10, "5", ""},  // an overdraft is refused and nothing refreshes
        {"5", -5, "0", "0"},
        {"0", 3, "3", "3"},
        {"1500", -500, "1000", "1K"},
        {"0", 0, "0", "0"},
        {"123456789012345678901234567890", 10, "123456789012345678901234567900", "123ae"},
    };
    for (const Case& c : cases) {
        SetMoney(c.before);
        // A marker the wallet would not write itself, so a skipped refresh can be told from one
        // that shows the same balance.
        moneyText->text = "untouched";
        wallet->UpdateMoney(eng::BigInt(c.change));
        EXPECT_EQ(t.Money(), c.after) << c.before << " + " << c.change;
        EXPECT_EQ(moneyText->text, c.text.empty() ? "untouched" : c.text)
            << c.before << " + " << c.change;
        EXPECT_EQ(wallet->MyMoney(), *eng::BigInt::Parse(c.after));
    }
}

TEST_F(Wallet, HaveMoneyIsFalseOnlyForExactlyZero) {
    SetMoney("5");
    wallet->UpdateMoney(eng::BigInt(-5));
    EXPECT_FALSE(wallet->HaveMoney());
    SetMoney("1");
    EXPECT_TRUE(wallet->HaveMoney());
}

TEST_F(Wallet, DiamondsFollowTheSameRuleAndOnlyTheirTextRefreshes) {
    t.store.SetString("Diamond", "1");
    moneyText->text = "money";
    // 1 - 2 is below zero, so the stored 1 stays and the next change gives 1 + 1999 = 2000.
    wallet->UpdateDiamond(eng::BigInt(-2));
    EXPECT_EQ(t.store.GetString("Diamond"), "1");
    wallet->UpdateDiamond(eng::BigInt(1999));
    EXPECT_EQ(t.store.GetString("Diamond"), "2000");
    EXPECT_EQ(diamondText->text, "2K");
    EXPECT_EQ(wallet->MyDiamond(), eng::BigInt(2000));
    EXPECT_TRUE(wallet->HaveDiamond());
    EXPECT_EQ(moneyText->text, "money");
}

TEST_F(Wallet, StartInitShowsBothBalances) {
    SetMoney("12345");
    t.store.SetString("Diamond", "1");
    wallet->StartInit();
    EXPECT_EQ(moneyText->text, "12K");
    EXPECT_EQ(diamondText->text, "1");
}

TEST_F(Wallet, WithoutTextsNothingBreaks) {
    wallet->moneyText = nullptr;
    wallet->diamondText = nullptr;
    SetMoney("10");
    wallet->UpdateMoney(eng::BigInt(5));
    wallet->StartInit();
    EXPECT_EQ(t.Money(), "15");
}

TEST_F(Wallet, ABadStoredBalanceIsReportedAndLeftAsItIs) {
    for (const std::string bad : {"12abc", "", "1.5", "+3", " 7"}) {
        // Emptied on each pass, so that an error logged for an earlier value cannot satisfy the
        // checks below.
        eng::Log::Clear();
        SetMoney(bad);
        EXPECT_EQ(wallet->MyMoney(), eng::BigInt(0)) << bad;
        // An unreadable balance reads as 0, yet adding 100 must not store "100", which would
        // overwrite the original text.
        wallet->UpdateMoney(eng::BigInt(100));
        wallet->UpdateMoney(eng::BigInt(-1));
        EXPECT_EQ(t.Money(), bad) << "the stored text must stay as it was";
        EXPECT_TRUE(eng::Log::HasError("Money")) << bad;
        EXPECT_TRUE(eng::Log::HasError(bad)) << bad;
    }
}

TEST_F(Wallet, AbsentBalanceCountsAsZero) {
    EXPECT_EQ(wallet->MyMoney(), eng::BigInt(0));
    // Unlike unreadable text, a missing key is a usable zero: the refused spend must not create
    // it, and the later gain stores 0 + 4.
    wallet->UpdateMoney(eng::BigInt(-1));
    EXPECT_FALSE(t.store.HasKey("Money"));
    wallet->UpdateMoney(eng::BigInt(4));
    EXPECT_EQ(t.Money(), "4");
}

TEST_F(Wallet, EveryMoneyChangeRefreshesTheUpgradeSigns) {
    t.MakeManager();
    t.RegisterSignTemplate();
    LevelData* level = t.MakeLevel(0, {WokerType::m_wt1}, {"10"});
    level->InitLevelData(Gamemanager::instance.get());
    ItemID* station = t.AddStation(level, WokerType::m_wt1);
    ASSERT_TRUE(station->m_upgradeUI);
    // Grade 1 of base "10" costs 11.
    SetMoney("0");
    // 10 is one short of the cost; the next change makes exactly 11, which is enough to show the
    // sign.
    wallet->UpdateMoney(eng::BigInt(10));
    EXPECT_FALSE(station->m_upgradeUI->activeSelf());
    wallet->UpdateMoney(eng::BigInt(1));
    EXPECT_TRUE(station->m_upgradeUI->activeSelf());
    // A refused spend refreshes nothing.
    station->m_upgradeUI->SetActive(false);
    // The balance of 11 still covers the cost, so a refresh here would turn the sign back on; it
    // stays off only because 11 - 12 is refused.
    wallet->UpdateMoney(eng::BigInt(-12));
    EXPECT_FALSE(station->m_upgradeUI->activeSelf());
    wallet->UpdateMoney(eng::BigInt(-1));
    EXPECT_FALSE(station->m_upgradeUI->activeSelf());
}

// The level and the optional index are appended as plain decimals. The exact spelling matters,
// because a value saved under one key is not found under another.
TEST(SaveKeys, KeysJoinWordLevelAndIndexWithoutSeparator) {
    EXPECT_EQ(SaveKeys::Key(SaveKeys::kMachineCurGrade, 2, 5), "machine_curgrade25");
    EXPECT_EQ(SaveKeys::Key(SaveKeys::kTotalMaxCustomerNum, 0), "tatal_maxcustomernum0");
    EXPECT_EQ(SaveKeys::Key(SaveKeys::kLevelInitMoney, 6), "level_initmoney6");
    EXPECT_EQ(SaveKeys::Key(SaveKeys::kMachineUpgradeUI, 1, 14), "machine_upgradeui114");
}

}  // namespace
