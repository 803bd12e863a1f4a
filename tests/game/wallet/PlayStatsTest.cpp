// The whole game's totals: seconds played, patients served and money earned, kept in keys of
// their own and on the disk at most a second after the balance.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/PlayStats.h"
#include "tests/fixtures/BuiltShop.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::BuiltShop;
using fixture::GameTestWorld;
using fixture::TempDir;

namespace {

// The text stored under a key in the save file as it is on disk now ("" when absent): read from
// a copy of the file and its log, as a power cut would leave them (the game holds the save
// itself locked).
std::string OnDisk(const std::string& path, const std::string& key,
                   const char* column = "text_value") {
    const std::string copy = path + ".copy";
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::remove(copy + suffix);
        std::error_code ec;
        std::filesystem::copy_file(path + suffix, copy + suffix, ec);
    }
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string("SELECT ") + column + " FROM kv WHERE key = ?";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return value;
}

// The same for an integer row, as its decimal text.
std::string OnDiskInt(const std::string& path, const std::string& key) {
    return OnDisk(path, key, "int_value");
}

eng::BigInt Big(const std::string& text) {
    return eng::BigInt::Parse(text).value_or(eng::BigInt(-1));
}

// The "+amount" texts of payments now rising, each seen once however long it stays.
struct PaymentWatch {
    std::vector<eng::Ref<eng::GameObject>> alive;
    int seen = 0;
    void Look(eng::World& world) {
        alive.erase(std::remove_if(alive.begin(), alive.end(), [](const auto& r) { return !r; }),
                    alive.end());
        const eng::GameObject* root = world.Find("CoinRoot");
        if (!root) return;
        for (int i = 0; i < root->transform.childCount(); ++i) {
            eng::GameObject* coin = &root->transform.GetChild(i)->gameObject();
            const bool known = std::any_of(alive.begin(), alive.end(),
                                           [coin](const auto& r) { return r.get() == coin; });
            if (known) continue;
            alive.push_back(coin);
            ++seen;
        }
    }
};

TEST(PlayStats, AMinuteOfPlayCountsItsSecondsPaymentsAndMoneyAndTheFileIsAtMostASecondBehind) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    BuiltShop shop(0, 1.0, 5, 0, path);
    ASSERT_TRUE(shop.booted);
    const eng::World& w = shop.world;
    const int64_t played = PlayStats::Played(w), served = PlayStats::Served(w);
    const eng::BigInt earned = PlayStats::Earned(w), money = shop.Money();
    PaymentWatch payments;
    // The totals as they stood after each frame.
    std::vector<int64_t> servedAt = {served};
    std::vector<eng::BigInt> earnedAt = {earned};
    int reads = 0;
    for (int frame = 1; frame <= 60 * 120; ++frame) {
        shop.world.RunFrames(1);
        payments.Look(shop.world);
        servedAt.push_back(PlayStats::Served(w));
        earnedAt.push_back(PlayStats::Earned(w));
        if (frame % 60 != 0 || frame < 240) continue;
        // What a power cut now would leave: no more than the game has, and no less than it had
        // a second (and a frame) ago.
        const std::string s = OnDiskInt(path, "stats.served"), e = OnDisk(path, "stats.earned");
        if (s.empty() || e.empty()) continue;
        ++reads;
        const size_t before = size_t(frame - 121);
        EXPECT_LE(std::stoll(s), servedAt.back()) << "frame " << frame;
        EXPECT_GE(std::stoll(s), servedAt[before]) << "frame " << frame;
        EXPECT_LE(Big(e), earnedAt.back()) << "frame " << frame;
        EXPECT_GE(Big(e), earnedAt[before]) << "frame " << frame;
    }
    EXPECT_GT(reads, 50) << "the file was read while the shop ran";
    EXPECT_EQ(PlayStats::Played(w) - played, 60);
    EXPECT_GT(payments.seen, 2);
    EXPECT_EQ(PlayStats::Served(w) - served, payments.seen);
    EXPECT_GT(shop.Money(), money);
    EXPECT_EQ(PlayStats::Earned(w) - earned, shop.Money() - money) << "nothing was bought";
}

TEST(PlayStats, TheTotalsGoOnAfterARestart) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    int32_t played = 0, served = 0;
    std::string earned;
    {
        BuiltShop shop(0, 1.0, 5, 0, path);
        ASSERT_TRUE(shop.booted);
        shop.world.RunSeconds(30.0);
        const eng::KeyValueStore& store = shop.world.Get<eng::KeyValueStore>();
        played = store.GetInt(PlayStats::kPlayedKey);
        served = store.GetInt(PlayStats::kServedKey);
        earned = store.GetString(PlayStats::kEarnedKey);
        ASSERT_GE(played, 29) << "written as the game goes";
        ASSERT_GT(served, 0);
    }
    BuiltShop again(0, 1.0, 6, 0, path);
    ASSERT_TRUE(again.booted);
    const eng::KeyValueStore& store = again.world.Get<eng::KeyValueStore>();
    EXPECT_EQ(store.GetInt(PlayStats::kPlayedKey), played);
    EXPECT_EQ(store.GetInt(PlayStats::kServedKey), served);
    EXPECT_EQ(store.GetString(PlayStats::kEarnedKey), earned);
    // Patients come back in and pay: the totals count on from where they were (the restart
    // itself played half a second).
    again.world.RunSeconds(60.0);
    EXPECT_EQ(PlayStats::Played(again.world), played + 60);
    EXPECT_GT(PlayStats::Served(again.world), served);
    EXPECT_GT(PlayStats::Earned(again.world), Big(earned));
}

TEST(PlayStats, StoredValuesPlayCannotMakeCountFromZeroAndCountsStopAtTheLargest) {
    const int32_t most = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        int32_t servedBefore;
        const char* earnedBefore;
        int64_t servedAfter;
        const char* earnedAfter;  // after payments of 25 and of 0
    };
    const Case cases[] = {
        {"nothing kept yet", 0, nullptr, 2, "25"},
        {"ordinary totals", 41, "1000", 43, "1025"},
        {"a negative count and total", -7, "-300", 2, "25"},
        {"a total that is no number", 3, "12x", 5, "25"},
        {"the largest count", most, "0", most, "25"},
        {"a total past any machine word", 0, "99999999999999999999999999", 2,
         "100000000000000000000000024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameTestWorld t;
        PlayStats* stats = t.world.CreateObject("PlayStats")->AddComponent<PlayStats>();
        if (c.servedBefore != 0) t.store.SetInt(PlayStats::kServedKey, c.servedBefore);
        if (c.earnedBefore) t.store.SetString(PlayStats::kEarnedKey, c.earnedBefore);
        PlayStats::CountPayment(t.world, eng::BigInt(25));
        PlayStats::CountPayment(t.world, eng::BigInt(0));
        EXPECT_EQ(PlayStats::Served(t.world), c.servedAfter) << "counted before it is written";
        stats->Flush();
        EXPECT_EQ(PlayStats::Served(t.world), c.servedAfter);
        EXPECT_EQ(t.store.GetInt(PlayStats::kServedKey), c.servedAfter);
        EXPECT_EQ(t.store.GetString(PlayStats::kEarnedKey), c.earnedAfter);
    }
}

}  // namespace
