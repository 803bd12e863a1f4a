// The credit for time away: when it is given, how much time counts, the welcome-back panel and
// its `collect`, across restarts of one save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/WallClock.h"
#include "game/flow/AwayCredit.h"
#include "game/ui/DurationText.h"
#include "game/ui/WelcomeBack.h"
#include "game/wallet/SaveManager.h"
#include "tests/fixtures/BuiltShop.h"
#include "tests/fixtures/Finger.h"

using fixture::BuiltShop;
using fixture::Finger;

namespace {

std::string Pending(eng::World& w) {
    return w.Get<eng::KeyValueStore>().GetString(AwayCredit::kPendingKey);
}
long long SecondsAway(eng::World& w) {
    return std::stoll("0" + w.Get<eng::KeyValueStore>().GetString(AwayCredit::kSecondsKey));
}
// Runs frames until the welcome-back panel shows, for at most `seconds` of game time.
bool RunUntilShown(eng::World& w, double seconds) {
    for (int i = 0; i < int(seconds * 120.0); ++i) {
        if (WelcomeBack::Shown(w)) return true;
        w.RunFrames(1);
    }
    return WelcomeBack::Shown(w);
}
void Press(eng::World& w, const char* name) {
    eng::GameObject* control = w.Find(name);
    ASSERT_NE(control, nullptr) << name;
    const glm::vec2 at = Finger{w}.CentreOf(*control);
    eng::Input& input = w.Get<eng::Input>();
    input.InjectTouch(1, eng::Input::TouchEvent::Down, at);
    w.RunFrames(1);
    input.InjectTouch(1, eng::Input::TouchEvent::Up, at);
    w.RunFrames(2);
}

// A save file of this test program's own, removed with its side files.
std::string FreshSavePath() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("idleward_away_" + std::to_string(getpid()) + ".db"))
                                 .string();
    std::filesystem::remove(path);
    for (const char* suffix : {"-wal", "-shm", "-journal", ".lock"})
        std::filesystem::remove(path + suffix);
    return path;
}
// No new customers, and frames until the last one has gone: no payment comes after this.
void Quieten(BuiltShop& shop) {
    LevelData::Find(shop.world)->m_curMaxnum = 0;
    for (int i = 0; i < 120 * 120 && !Gamemanager::instance->m_cusList.empty(); ++i)
        shop.world.RunFrames(1);
    ASSERT_TRUE(Gamemanager::instance->m_cusList.empty());
    shop.world.RunFrames(120);
}
// Presses `collect` on a quiet shop: the money grows by the credit waiting, once.
void CollectOnce(BuiltShop& shop) {
    const eng::BigInt credit = *eng::BigInt::Parse(Pending(shop.world));
    EXPECT_GT(credit, eng::BigInt(1000)) << "two hours of a half-built level 0";
    const eng::BigInt before = shop.Money();
    Press(shop.world, "collect");
    EXPECT_FALSE(WelcomeBack::Shown(shop.world));
    EXPECT_EQ(shop.Money(), before + credit) << "the credit, once";
    EXPECT_EQ(Pending(shop.world), "0");
    // Committed on the press: the file holds it without another commit.
    EXPECT_EQ(shop.world.Get<eng::KeyValueStore>().PendingCount(), 0u);
    shop.world.RunFrames(120 * 5);
    EXPECT_EQ(shop.Money(), before + credit);
}

TEST(AwayCredit, ARestartTwoHoursLaterShowsThePanelAndCollectAddsTheCreditOnce) {
    const std::string path = FreshSavePath();
    {
        BuiltShop shop(0, 0.5, 7, 0, path);
        ASSERT_TRUE(shop.booted);
        shop.world.RunFrames(120 * 10);
        EXPECT_FALSE(WelcomeBack::Shown(shop.world)) << "a played save owes nothing";
        ASSERT_TRUE(eng::FinalCommit(shop.world, "test"));
    }
    {
        BuiltShop shop(0, 0.5, 7, 2 * 3600, path);
        ASSERT_TRUE(shop.booted);
        ASSERT_TRUE(RunUntilShown(shop.world, 3.0));
        EXPECT_GE(SecondsAway(shop.world), 7200);
        EXPECT_LE(SecondsAway(shop.world), 7205);
        // The shop plays on behind the panel; with no new customers it falls quiet.
        Quieten(shop);
        CollectOnce(shop);
        ASSERT_TRUE(eng::FinalCommit(shop.world, "test"));
    }
    {
        BuiltShop shop(0, 0.5, 7, 0, path);
        ASSERT_TRUE(shop.booted);
        EXPECT_FALSE(RunUntilShown(shop.world, 3.0)) << "a restart right after shows nothing";
        EXPECT_EQ(Pending(shop.world), "0");
    }
    FreshSavePath();
}

TEST(AwayCredit, AGameClosedBeforeItsCreditIsSettledOwesTheWholeTimeAtTheNextStart) {
    struct Case {
        const char* what;
        bool closeWhileWorkingOut;  // else before the time away is looked at
    };
    const Case cases[] = {
        {"closed within the level's first half second", false},
        {"closed while the credit is worked out", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = FreshSavePath();
        int64_t left = 0;  // when the first run was last played
        {
            BuiltShop shop(0, 0.5, 7, 0, path);
            ASSERT_TRUE(shop.booted);
            shop.world.RunFrames(120 * 10);
            ASSERT_TRUE(eng::FinalCommit(shop.world, "test"));
            left = AwayCredit::LastPlayed(shop.world.Get<eng::KeyValueStore>()).value_or(0);
        }
        {
            // Two hours later, for a moment.
            BuiltShop shop(0, 0.5, 7, 2 * 3600, path);
            ASSERT_TRUE(shop.booted);
            const AwayCredit* credit =
                Gamemanager::instance->gameObject().GetComponent<AwayCredit>();
            ASSERT_NE(credit, nullptr);
            ASSERT_FALSE(credit->working()) << "not looked at yet";
            if (c.closeWhileWorkingOut) {
                for (int i = 0; i < 120 && !credit->working(); ++i) shop.world.RunFrames(1);
                ASSERT_TRUE(credit->working());
                shop.world.RunFrames(2);
                ASSERT_TRUE(credit->working()) << "two hours are worked out over many frames";
            }
            EXPECT_FALSE(WelcomeBack::Shown(shop.world));
            EXPECT_TRUE(Pending(shop.world).empty());
            ASSERT_TRUE(eng::FinalCommit(shop.world, "test"));
        }
        {
            // Back a minute after that: two hours and a minute after the first run.
            BuiltShop shop(0, 0.5, 7, 0, path);
            ASSERT_TRUE(shop.booted);
            eng::WallClock& clock = shop.world.Get<eng::WallClock>();
            clock.Shift(left + 2 * 3600 + 60 - clock.Now());
            ASSERT_TRUE(RunUntilShown(shop.world, 3.0));
            EXPECT_GE(SecondsAway(shop.world), 2 * 3600 + 59);
            EXPECT_LE(SecondsAway(shop.world), 2 * 3600 + 62);
            Quieten(shop);
            CollectOnce(shop);
            ASSERT_TRUE(eng::FinalCommit(shop.world, "test"));
        }
        {
            BuiltShop shop(0, 0.5, 7, 0, path);
            ASSERT_TRUE(shop.booted);
            EXPECT_FALSE(RunUntilShown(shop.world, 3.0)) << "a restart right after shows nothing";
        }
        FreshSavePath();
    }
}

TEST(AwayCredit, TheTimeThatCountsIsAtLeastAMinuteAndAtMostEightHours) {
    struct Case {
        const char* what;
        int64_t shift;    // seconds the wall clock moves while the game runs
        long long least;  // the time away credited (0: nothing shows)
        long long most;
    };
    const Case cases[] = {
        {"half a minute", 30, 0, 0},
        {"just under a minute", 58, 0, 0},
        {"a minute and a bit", 62, 62, 63},
        {"ten minutes", 600, 600, 601},
        {"nine hours: eight count", 9 * 3600, 8 * 3600, 8 * 3600},
        {"thirty years ahead: eight hours, no overflow", int64_t(1) << 40, 8 * 3600, 8 * 3600},
        {"backwards a day", -86400, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltShop shop(0, 1.0, 3);
        ASSERT_TRUE(shop.booted);
        shop.world.RunFrames(120);
        ASSERT_FALSE(WelcomeBack::Shown(shop.world));
        shop.world.Get<eng::WallClock>().Shift(c.shift);
        const bool shown = RunUntilShown(shop.world, 2.0);
        EXPECT_EQ(shown, c.least > 0);
        EXPECT_GE(SecondsAway(shop.world), c.least);
        EXPECT_LE(SecondsAway(shop.world), c.most);
    }
}

TEST(AwayCredit, ABackwardClockIsNotTrustedAndTheTimeStartsAgainFromIt) {
    BuiltShop shop(0, 1.0, 3);
    ASSERT_TRUE(shop.booted);
    eng::WallClock& clock = shop.world.Get<eng::WallClock>();
    shop.world.RunFrames(120);
    clock.Shift(-3600);
    shop.world.RunFrames(120);
    EXPECT_FALSE(WelcomeBack::Shown(shop.world));
    // The time counts again from where the clock was put back: 50 minutes later (still ten
    // minutes before the time last played) is 50 minutes away.
    clock.Shift(3000);
    ASSERT_TRUE(RunUntilShown(shop.world, 2.0));
    EXPECT_GE(SecondsAway(shop.world), 3000);
    EXPECT_LE(SecondsAway(shop.world), 3002);
}

TEST(AwayCredit, AShopThatEarnsNothingShowsNothing) {
    // Nothing bought: no machine, nothing to earn with.
    BuiltShop shop(0, 0.0, 3, 2 * 3600);
    ASSERT_TRUE(shop.booted);
    EXPECT_FALSE(RunUntilShown(shop.world, 3.0));
    EXPECT_TRUE(Pending(shop.world).empty() || Pending(shop.world) == "0");
}

TEST(AwayCredit, AShopStandingStillIsNotWrittenAndTheNextCommitCarriesTheTime) {
    // Nothing bought, so nothing changes: the time of the last play asks for no commit of its
    // own (on the page every commit is a copy of the whole save to the browser's database).
    BuiltShop shop(0, 0.0, 3);
    ASSERT_TRUE(shop.booted);
    eng::KeyValueStore& store = shop.world.Get<eng::KeyValueStore>();
    const eng::WallClock& clock = shop.world.Get<eng::WallClock>();
    // Balances wait a second of game time, as in a headless run, not of the machine's time.
    store.SetGameClock([&shop] { return shop.world.clock().time(); });
    shop.world.RunFrames(120 * 2);
    const uint64_t commits = store.CommitCount();
    shop.world.RunFrames(120 * 90);
    EXPECT_EQ(store.CommitCount(), commits) << "a minute and a half standing still";
    EXPECT_FALSE(WelcomeBack::Shown(shop.world));
    // The next change is committed with the time of now.
    SaveManager::instance->UpdateMoney(eng::BigInt(5));
    shop.world.RunFrames(150);
    EXPECT_EQ(store.CommitCount(), commits + 1);
    EXPECT_EQ(store.PendingCount(), 0u);
    const std::optional<int64_t> stamp = AwayCredit::LastPlayed(store);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_LE(clock.Now() - *stamp, 1);
    EXPECT_GE(clock.Now() - *stamp, 0);
}

TEST(DurationText, ReadsAsAPlayerWouldSayIt) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0 s"},
        {59.9, "59 s"},
        {60.0, "1 min"},
        {90.0, "1 min 30 s"},
        {3599.0, "59 min 59 s"},
        {3600.0, "1 h 0 min"},
        {7260.0, "2 h 1 min"},
        {28800.0, "8 h 0 min"},
        {-5.0, "0 s"},
        {std::numeric_limits<double>::quiet_NaN(), "0 s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(DurationText(seconds), text);
}

}  // namespace
