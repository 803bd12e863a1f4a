// Saves edited by hand: each case writes values into a save, starts the game on it, plays a few
// seconds and checks what the game made of them. No value may hang, crash or slow the game; a
// value play could never make is brought back into range with a message, and the rest of the
// save survives.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/ui/SaveNotice.h"
#include "game/wallet/SavedRanges.h"
#include "tests/fixtures/BootedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::BootedGame;
using fixture::TempDir;

namespace {

namespace fs = std::filesystem;

struct Stored {
    std::string key;
    bool isText = false;
    int number = 0;
    std::string text;
};
Stored Int(std::string key, int n) {
    return {std::move(key), false, n, ""};
}
Stored Text(std::string key, std::string t) {
    return {std::move(key), true, 0, std::move(t)};
}

struct Case {
    const char* what;
    std::vector<Stored> edits;
    // After the start: the integer (or text) under key, and a fragment of the log ("" none).
    std::string key;
    int expectInt = 0;
    std::string expectText;  // compared instead of expectInt when not empty
    std::string logged;
};

// A level-0 save as play leaves it (its first area bought), then edited.
void WriteSave(const std::string& path, const std::vector<Stored>& edits) {
    {
        BootedGame g(path);
        ASSERT_TRUE(g.booted);
        g.Frames(2);
        g.store().SetInt("firstlock00", 1);
        g.store().SetString("Money", "1234");
    }
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(path).ok());
    for (const Stored& s : edits) {
        if (s.isText) {
            store.SetString(s.key, s.text);
        } else {
            store.SetInt(s.key, s.number);
        }
    }
}

// Five seconds of play (600 frames of 1/120 s). The work of the play is counted in game terms,
// the same on any machine however busy: the objects alive in each frame, summed over the frames.
// A hand-edited value may bring more of them (more customers, granted workers), but one that
// flooded the shop (two billion workers made) would count thousands of times the unedited save's. A
// value that made one frame loop over it (a grade of two billion priced grade by grade) never ends
// that frame; the brought-back value each case checks is what rules that out, and ctest's time
// limit for a test (1500 s) ends such a hang.
constexpr size_t kMostWorkOverHonest = 8;
constexpr int kFrames = 5 * 120;

// Plays the frames one by one and returns the objects alive in them, summed.
size_t PlayCountingWork(BootedGame& g) {
    size_t work = 0;
    for (int i = 0; i < kFrames; ++i) {
        work += g.world.aliveCount();
        g.Frames(1);
    }
    return work;
}

bool Logged(const std::string& fragment) {
    for (const eng::Log::Entry& e : eng::Log::Entries()) {
        if (e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

TEST(HandEditedSave, EveryValueStartsAndPlaysAndOutOfRangeValuesAreBroughtBack) {
    const int top = 10;  // the fixture's top grade on level 0
    const std::string huge(5000, '9');
    const Case cases[] = {
        {"a grade far above the top",
         {Int("machine_curgrade00", 2000000000)},
         "machine_curgrade00",
         top,
         "",
         "machine_curgrade00\" held 2000000000"},
        {"a grade below 1",
         {Int("machine_curgrade01", -5)},
         "machine_curgrade01",
         1,
         "",
         "outside 1 to 10"},
        {"a grade stored as text",
         {Text("machine_curgrade02", "ten")},
         "machine_curgrade02",
         1,
         "",
         "machine_curgrade02\" held a text"},
        {"a negative station income multiplier",
         {Int("machine_incomerate00", -3)},
         "machine_incomerate00",
         1,
         "",
         "machine_incomerate00"},
        {"a negative count of service-time steps",
         {Int("machine_needtimerate00", -1000)},
         "machine_needtimerate00",
         0,
         "",
         "machine_needtimerate00"},
        {"a huge count of service-time steps",
         {Int("machine_needtimerate00", 2000000000)},
         "machine_needtimerate00",
         SavedRanges::kMaxSteps,
         "",
         "machine_needtimerate00"},
        {"a zero level income multiplier",
         {Int("tatal_incomerate0", 0)},
         "tatal_incomerate0",
         1,
         "",
         "tatal_incomerate0"},
        {"a huge count of walking-speed steps",
         {Int("tatal_movespeedrate0", 1000000)},
         "tatal_movespeedrate0",
         SavedRanges::kMaxSteps,
         "",
         "tatal_movespeedrate0"},
        {"two billion granted workers",
         {Int("tatal_wokernum0", 2000000000)},
         "tatal_wokernum0",
         SavedRanges::kMaxGrantedWorkers,
         "",
         "tatal_wokernum0"},
        {"a customer cap of two billion",
         {Int("tatal_maxcustomernum0", 2000000000)},
         "tatal_maxcustomernum0",
         SavedRanges::kMaxCustomers,
         "",
         "tatal_maxcustomernum0"},
        {"a negative customer cap",
         {Int("tatal_maxcustomernum0", -1)},
         "tatal_maxcustomernum0",
         SavedRanges::kFirstCustomerCap,
         "",
         "tatal_maxcustomernum0"},
        // What the rules allow stays as it is.
        {"a grade at the top", {Int("machine_curgrade00", top)}, "machine_curgrade00", top, "", ""},
        {"Haptic -1 (counts as on)", {Int("Haptic", -1)}, "Haptic", -1, "", ""},
        {"a negative balance", {Text("Money", "-1500")}, "Money", 0, "-1500", ""},
        {"a level below 0 opens the first", {Int("level", -3)}, "level", -3, "", ""},
        {"an unknown key", {Int("somethingelse", 7)}, "somethingelse", 7, "", ""},
    };
    // The work of the same start and play on the save before any edit.
    size_t honest = 0;
    {
        const TempDir dir;
        const std::string path = dir.File("save.db");
        WriteSave(path, {});
        BootedGame g(path);
        ASSERT_TRUE(g.booted);
        honest = PlayCountingWork(g);
        ASSERT_GT(honest, 0u);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string path = dir.File("save.db");
        WriteSave(path, c.edits);
        {
            BootedGame g(path);
            ASSERT_TRUE(g.booted) << (eng::Log::Errors().empty() ? "" : eng::Log::Errors()[0]);
            const size_t work = PlayCountingWork(g);
            EXPECT_LT(work, kMostWorkOverHonest * honest)
                << "five seconds of play held " << work << " objects over its frames, the unedited "
                << "save " << honest;
            EXPECT_EQ(g.world.sceneName(), "level0");
            if (c.expectText.empty()) {
                EXPECT_EQ(g.store().GetInt(c.key), c.expectInt);
            } else {
                EXPECT_EQ(g.store().GetString(c.key), c.expectText);
            }
            if (!c.logged.empty()) {
                EXPECT_TRUE(Logged(c.logged)) << "no message with: " << c.logged;
            }
            // The rest of the save survived: the first area stays bought.
            EXPECT_EQ(g.store().GetInt("firstlock00"), 1);
            EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors()[0];
        }
    }
}

// A balance that is not a number: the save as it was is kept beside it, the player is told on
// the screen, and play goes on from a readable value.
TEST(HandEditedSave, AnUnreadableBalanceIsKeptInACopyAndPlayGoesOn) {
    const struct {
        const char* what;
        std::string money;
    } cases[] = {
        {"letters", "12abc"},
        {"empty", ""},
        {"a plus sign", "+5"},
        {"five thousand digits", std::string(5000, '9')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string path = dir.File("save.db");
        WriteSave(path, {Text("Money", c.money)});
        BootedGame g(path);
        ASSERT_TRUE(g.booted);
        g.Frames(2);
        EXPECT_EQ(g.store().GetString("Money"), "0");
        EXPECT_EQ(SaveManager::instance->moneyText->text, "0");
        EXPECT_EQ(g.store().GetInt("firstlock00"), 1) << "the rest of the save survives";
        // The notice names the copy, and the copy holds the save as it was.
        eng::GameObject* notice = g.world.Find("BalanceNoticeText");
        ASSERT_NE(notice, nullptr);
        const std::string& text = notice->GetComponent<eng::Text>()->text;
        std::string copy;
        for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
            if (e.path().filename().string().rfind("save.db.unreadable-", 0) == 0)
                copy = e.path().string();
        }
        ASSERT_FALSE(copy.empty());
        EXPECT_NE(text.find(copy), std::string::npos) << text;
        eng::KeyValueStore kept;
        ASSERT_EQ(kept.Open(copy).status, eng::KeyValueStore::OpenStatus::Opened);
        EXPECT_EQ(kept.GetString("Money"), c.money);
        EXPECT_EQ(kept.GetInt("firstlock00"), 1);
        // Income is counted again.
        SaveManager::instance->UpdateMoney(eng::BigInt(25));
        EXPECT_EQ(g.store().GetString("Money"), "25");
    }
}

// Rows written by hand into what the game never writes, and a level stored as a text: the game
// starts on the rest of the save, the screen names each mended key, and a level held as a text
// is read as that level (or said to be lost), never taken silently as level 0.
TEST(HandEditedSave, AMalformedRowIsMendedAloneAndTheScreenSaysWhich) {
    const struct {
        const char* what;
        const char* sql;
        const char* scene;     // the scene play starts in
        const char* onScreen;  // a piece of the notice
        const char* key;       // the key mended
        int expect;            // its integer afterwards
    } cases[] = {
        {"a level stored as the text \"1\"",
         "UPDATE kv SET kind = 1, int_value = NULL, text_value = '1' WHERE key = 'level'", "level1",
         "read as level 1", "level", 1},
        {"a level stored as a text that is no number",
         "UPDATE kv SET kind = 1, int_value = NULL, text_value = 'one' WHERE key = 'level'",
         "level0", "could not be read; play starts at level 0", "level", 0},
        {"a level beyond 32 bits (the last level opens)",
         "UPDATE kv SET int_value = 5000000000 WHERE key = 'level'", "level2",
         "\"level\" brought back into range", "level", 2147483647},
        {"a grade stored as a real number",
         "INSERT OR REPLACE INTO kv VALUES ('machine_curgrade00', 0, 3.5, NULL)", "level0",
         "\"machine_curgrade00\" brought back into range", "machine_curgrade00", 3},
        {"a NULL grade", "INSERT OR REPLACE INTO kv VALUES ('machine_curgrade00', 0, NULL, NULL)",
         "level0", "\"machine_curgrade00\" dropped", "machine_curgrade00", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string path = dir.File("save.db");
        WriteSave(path, {Int("level", 0)});
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        eng::Log::Clear();
        BootedGame g(path);
        ASSERT_TRUE(g.booted) << (eng::Log::Errors().empty() ? "" : eng::Log::Errors()[0]);
        g.Frames(2);
        EXPECT_EQ(g.world.sceneName(), c.scene);
        EXPECT_EQ(g.store().GetInt(c.key), c.expect);
        EXPECT_FALSE(g.store().IsText(c.key));
        EXPECT_EQ(g.store().GetInt("firstlock00"), 1) << "the rest of the save survives";
        if (std::string(c.scene) == "level0") {
            EXPECT_EQ(g.store().GetString("Money"), "1234");
        }
        EXPECT_TRUE(Logged("\"" + std::string(c.key) + "\""));
        eng::GameObject* notice = g.world.Find("RepairNoticeText");
        ASSERT_NE(notice, nullptr);
        const std::string& text = notice->GetComponent<eng::Text>()->text;
        EXPECT_NE(text.find(c.onScreen), std::string::npos) << text;
        bool moved = false;
        for (const auto& e : fs::directory_iterator(dir.path)) {
            moved = moved || e.path().filename().string().rfind("save.db.broken", 0) == 0;
        }
        EXPECT_FALSE(moved) << "the save was not thrown away";
    }
}

}  // namespace
