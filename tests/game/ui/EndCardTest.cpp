// The end card: the last clinic bought out and at the top grade shows the whole game's totals
// once; the game plays on behind it and it does not come back.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/ui/EndCard.h"
#include "game/wallet/PlayStats.h"
#include "tests/fixtures/BuiltShop.h"
#include "tests/fixtures/Finger.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::BuiltShop;
using fixture::Finger;
using fixture::TempDir;

namespace {

// The card is looked up anew on each call and dereferenced at once, so the world must have booted;
// the tests assert that first.
EndCard& Card(eng::World& w) {
    return *w.FindObjectOfType<EndCard>();
}

// An unset text reads as "", so a comparison fails with a message instead of dereferencing an
// empty reference.
std::string Shown(const eng::Ref<eng::Text>& t) {
    return t ? t->text : "";
}

TEST(EndCard, TheLastClinicCompleteShowsTheTotalsOnceTheGamePlaysOnAndItDoesNotComeBack) {
    TempDir dir;
    const std::string save = dir.File("save.db");
    {
        // Level 6 with everything bought. The enclosing block ends this shop before the second one
        // opens the same save file.
        BuiltShop shop(6, 1.0, 3, 0, save);
        ASSERT_TRUE(shop.booted);
        eng::World& w = shop.world;
        LevelData* level = LevelData::Find(w);
        ASSERT_TRUE(level->m_allLocks.empty()) << "every box of the shop is open";
        ASSERT_GT(level->KindsBelowTopGrade(), 0);
        w.RunSeconds(1.0);
        EXPECT_FALSE(Card(w).IsOpen()) << "kinds below the top grade are left";
        // Totals from earlier play, as a returning player has them.
        eng::KeyValueStore& store = w.Get<eng::KeyValueStore>();
        // Play time is kept in seconds: 3 * 3600 + 25 * 60 = 12300, which the card must split back
        // into "3 h 25 min". The totals go in before AllMax, so they are in place when the card
        // opens.
        store.SetInt(PlayStats::kPlayedKey, 3 * 3600 + 25 * 60);
        store.SetInt(PlayStats::kServedKey, 123456);
        // The earned total is stored as a decimal string. 8.1 * 10^18 is expected as "8ab", with
        // the fraction dropped.
        store.SetString(PlayStats::kEarnedKey, "8100000000000000000");
        level->AllMax();
        w.RunFrames(3);
        ASSERT_TRUE(Card(w).IsOpen());
        // The flag is already stored while the card is still open, so it does not wait for the
        // close button.
        EXPECT_EQ(store.GetInt(EndCard::kShownKey), 1);
        EXPECT_EQ(Shown(Card(w).m_played), "3 h 25 min");
        EXPECT_EQ(Shown(Card(w).m_served), "123,456");
        EXPECT_EQ(Shown(Card(w).m_earned), "8ab");
        // Behind it the patients are served and pay.
        const eng::BigInt money = SaveManager::instance->MyMoney();
        const int64_t served = PlayStats::Served(w);
        // Stops at the first patient served and gives up after 120 seconds; if nobody was served
        // by then, the checks below fail.
        for (int s = 0; s < 120 && PlayStats::Served(w) == served; ++s) w.RunSeconds(1.0);
        EXPECT_TRUE(Card(w).IsOpen());
        EXPECT_GT(SaveManager::instance->MyMoney(), money);
        EXPECT_GT(PlayStats::Served(w), served);
        EXPECT_EQ(Shown(Card(w).m_served), EndCard::CountText(PlayStats::Served(w)))
            << "the card follows the totals";
        Finger finger{w};
        ASSERT_TRUE(finger.Press("end-card-close"));
        EXPECT_FALSE(Card(w).IsOpen());
        w.RunSeconds(2.0);
        EXPECT_FALSE(Card(w).IsOpen()) << "closed, it stays closed";
    }
    BuiltShop again(6, 1.0, 4, 0, save);
    ASSERT_TRUE(again.booted);
    // Every condition for the end is met again here, so the flag in the save is what has to keep
    // the card shut.
    LevelData::Find(again.world)->AllMax();
    again.world.RunSeconds(2.0);
    EXPECT_FALSE(Card(again.world).IsOpen()) << "shown once";
}

// Each row that must not end the game differs from the first in one condition, so a failure points
// at the condition that is ignored.
TEST(EndCard, OnlyTheLastClinicWithEveryBoxOpenAndEveryKindAtTheTopEndsTheGame) {
    struct Case {
        const char* what;
        int level;
        bool maxed;
        bool boxLeft;
        bool ends;
    };
    const Case cases[] = {
        {"the last clinic, complete", 6, true, false, true},
        {"the last clinic, a kind below the top", 6, false, false, false},
        {"the last clinic, a box still closed", 6, true, true, false},
        {"the first clinic, complete", 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything but the last box bought when one is to be left.
        BuiltShop shop(c.level, c.boxLeft ? 0.9 : 1.0, 5);
        ASSERT_TRUE(shop.booted);
        LevelData* level = LevelData::Find(shop.world);
        // Guards the setup: 0.9 has to leave a box closed and 1.0 none, or the row would test a
        // different case.
        ASSERT_EQ(level->m_allLocks.empty(), !c.boxLeft);
        if (c.maxed) level->AllMax();
        shop.world.RunFrames(5);
        // The rule and the card are checked apart: GameComplete may be right while the card fails
        // to act on it within the five frames.
        EXPECT_EQ(EndCard::GameComplete(*level), c.ends);
        EXPECT_EQ(Card(shop.world).IsOpen(), c.ends);
    }
}

TEST(EndCard, CountsAreWrittenWithTheirThousandsApart) {
    struct Case {
        int64_t n;
        const char* text;
    };
    // 999 and 1000 lie on either side of the first comma; 2147483647, the largest 32-bit signed
    // value, needs three.
    for (const Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"},
                         Case{123456, "123,456"}, Case{2147483647, "2,147,483,647"}}) {
        EXPECT_EQ(EndCard::CountText(c.n), c.text);
    }
}

}  // namespace
