#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Status = KeyValueStore::OpenStatus;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs body in a forked child and gives its exit code (-1 when it did not exit normally).
template <class Body>
int InChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test gets its own folder; error messages are kept quiet and cleared.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("idleward-store-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "save.db").string();
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        Log::SetEcho(true);
        Log::Clear();
        fs::remove_all(dir_);
    }
    // The files in the folder whose names start with prefix.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        }
        return out;
    }

    fs::path dir_;
    std::string path_;
};

TEST(KeyValueStoreMemory, AbsentKeysReadAsZeroAndEmpty) {
    KeyValueStore s;
    ASSERT_EQ(s.Open(KeyValueStore::kInMemory).status, Status::Created);
    EXPECT_EQ(s.GetInt("level"), 0);
    EXPECT_EQ(s.GetString("Money"), "");
    EXPECT_FALSE(s.HasKey("level"));
    EXPECT_FALSE(s.HasKey(""));
    s.SetInt("level", 0);
    EXPECT_TRUE(s.HasKey("level"));
    EXPECT_FALSE(s.HasKey("leve"));
    EXPECT_FALSE(s.HasKey("level0"));
    s.SetString("", "");
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_TRUE(s.Commit());
}

TEST(KeyValueStoreMemory, AKeyHoldsTheTypeOfItsLastWrite) {
    KeyValueStore s;
    s.Open(KeyValueStore::kInMemory);
    s.SetInt("k", 5);
    EXPECT_EQ(s.GetString("k"), "");
    s.SetString("k", "12");
    EXPECT_EQ(s.GetInt("k"), 0);
    EXPECT_EQ(s.GetString("k"), "12");
    s.SetInt("k", 7);
    EXPECT_EQ(s.GetInt("k"), 7);
    EXPECT_EQ(s.GetString("k"), "");
    EXPECT_EQ(s.PendingCount(), 1u);
    EXPECT_TRUE(s.Commit());
    EXPECT_EQ(s.PendingCount(), 0u);
    EXPECT_TRUE(s.Commit());  // nothing pending
}

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
    const struct {
        std::string key;
        int32_t value;
    } ints[] = {
        {"level", 3}, {"min", INT32_MIN},         {"max", INT32_MAX},  {"minus one", -1},
        {"zero", 0},  {"machine_curgrade25", 12}, {"关卡\"引号'", 42}, {"'; DROP TABLE kv; --", 9}};
    const struct {
        std::string key, value;
    } texts[] = {{"Money", "123456789012345678901234567890"},
                 {"Diamond", "1"},
                 {"empty", ""},
                 {"名字", "一号店的\"老板\"说：'你好'"},
                 {"quote\"key'", "value with ' and \" and ; -- and \\"},
                 {"emoji", "\xF0\x9F\x8D\x9C"},
                 {"nul", std::string("a\0b", 3)},
                 {"long", std::string(100000, 'x')}};
    {
        KeyValueStore s;
        ASSERT_EQ(s.Open(path_).status, Status::Created);
        for (const auto& c : ints) s.SetInt(c.key, c.value);
        for (const auto& c : texts) s.SetString(c.key, c.value);
        ASSERT_TRUE(s.Commit());
        s.Close();
        EXPECT_FALSE(s.IsOpen());
        EXPECT_FALSE(s.HasKey("level"));  // a closed store reads nothing
    }
    KeyValueStore s;
    const KeyValueStore::OpenResult r = s.Open(path_);
    ASSERT_EQ(r.status, Status::Opened) << r.message;
    EXPECT_TRUE(r.message.empty());
    for (const auto& c : ints) {
        EXPECT_TRUE(s.HasKey(c.key)) << c.key;
        EXPECT_EQ(s.GetInt(c.key), c.value) << c.key;
    }
    for (const auto& c : texts) {
        EXPECT_TRUE(s.HasKey(c.key)) << c.key;
        EXPECT_EQ(s.GetString(c.key), c.value) << c.key;
    }
    EXPECT_FALSE(Log::HasError(""));
}

TEST_F(StoreTest, KeysAreListedInByteOrderWithTheirTypesAcrossAReopen) {
    {
        KeyValueStore s;
        ASSERT_EQ(s.Open(path_).status, Status::Created);
        EXPECT_TRUE(s.Keys().empty());
        s.SetString("b", "2");
        s.SetInt("a", 1);
        s.SetInt("B", 0);
        s.SetString("\xe9\xa1\xbe", "");  // a key outside ASCII sorts after every ASCII key
        s.SetInt("b", 3);                 // the last write decides the type
    }
    KeyValueStore s;
    ASSERT_EQ(s.Open(path_).status, Status::Opened);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"B", "a", "b", "\xe9\xa1\xbe"}));
    EXPECT_FALSE(s.IsText("b"));
    EXPECT_TRUE(s.IsText("\xe9\xa1\xbe"));
    EXPECT_FALSE(s.IsText("absent"));
}

TEST_F(StoreTest, CloseAndDestructionCommitWhatIsPending) {
    {
        KeyValueStore s;
        s.Open(path_);
        s.SetInt("a", 1);
        s.SetString("b", "x");
        s.Close();
    }
    {
        KeyValueStore s;
        s.Open(path_);
        EXPECT_EQ(s.GetInt("a"), 1);
        EXPECT_EQ(s.GetString("b"), "x");
        s.SetString("a", "now text");
        s.SetInt("b", 2);
    }  // destroyed without Commit
    KeyValueStore s;
    ASSERT_EQ(s.Open(path_).status, Status::Opened);
    EXPECT_EQ(s.GetString("a"), "now text");
    EXPECT_EQ(s.GetInt("a"), 0);
    EXPECT_EQ(s.GetInt("b"), 2);
    EXPECT_EQ(s.GetString("b"), "");
}

TEST_F(StoreTest, AKilledProgramLeavesEveryCommittedValueAndNoUncommittedOne) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no fork(): one tab per save is kept by the browser's locks";
#endif
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        KeyValueStore s;
        if (!s.Open(path_).ok()) _exit(2);
        // Many frames, each with a commit, like play does.
        for (int frame = 0; frame < 200; ++frame) {
            s.SetInt("frame", frame);
            s.SetString("Money", std::to_string(frame * 1000));
            s.SetInt("key" + std::to_string(frame), frame);
            if (!s.Commit()) _exit(3);
        }
        s.SetInt("frame", -1);
        s.SetString("Money", "lost");
        s.SetInt("uncommitted", 1);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // The dead program's lock is gone with it.
    KeyValueStore s;
    const KeyValueStore::OpenResult r = s.Open(path_);
    ASSERT_EQ(r.status, Status::Opened) << r.message;
    EXPECT_EQ(s.GetInt("frame"), 199);
    EXPECT_EQ(s.GetString("Money"), "199000");
    for (int frame = 0; frame < 200; ++frame) {
        EXPECT_EQ(s.GetInt("key" + std::to_string(frame)), frame);
    }
    EXPECT_FALSE(s.HasKey("uncommitted"));
}

TEST_F(StoreTest, ASecondProgramIsRefusedWhileTheSaveIsOpen) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's flock() always succeeds: one tab per save is kept by the "
                    "browser's locks";
#endif
    KeyValueStore first;
    ASSERT_EQ(first.Open(path_).status, Status::Created);
    first.SetInt("a", 1);
    first.Commit();
    const int refused = InChild([this] {
        KeyValueStore second;
        const KeyValueStore::OpenResult r = second.Open(path_);
        const bool clear = r.message.find(path_) != std::string::npos &&
                           r.message.find("in use") != std::string::npos;
        if (r.status != Status::Locked) return 1;
        if (!clear || second.IsOpen()) return 2;
        return 0;
    });
    EXPECT_EQ(refused, 0);
    // Another store in this program is refused too.
    KeyValueStore again;
    EXPECT_EQ(again.Open(path_).status, Status::Locked);
    EXPECT_TRUE(Log::HasError("in use"));
    EXPECT_EQ(first.GetInt("a"), 1);

    first.Close();
    const int allowed = InChild([this] {
        KeyValueStore second;
        if (second.Open(path_).status != Status::Opened) return 1;
        return second.GetInt("a") == 1 ? 0 : 2;
    });
    EXPECT_EQ(allowed, 0);
}

TEST_F(StoreTest, ASaveHeldByAnotherProgramIsRefusedHere) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no fork(): one tab per save is kept by the browser's locks";
#endif
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        KeyValueStore s;
        const char byte = s.Open(path_).ok() ? 1 : 0;
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        char wait = 0;
        if (read(done[0], &wait, 1) != 1) _exit(5);
        s.Close();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    KeyValueStore here;
    const KeyValueStore::OpenResult r = here.Open(path_);
    EXPECT_EQ(r.status, Status::Locked);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message.find(path_ + ".lock"), std::string::npos) << r.message;
    EXPECT_FALSE(here.IsOpen());
    // Refused, but the save itself is untouched.
    EXPECT_TRUE(FilesStartingWith("save.db.broken").empty());
    ASSERT_EQ(write(done[1], &byte, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(here.Open(path_).status, Status::Opened);
}

// Saves that cannot be read, each made by a function that writes the file at a path.
TEST_F(StoreTest, AnUnreadableFileIsMovedAsideAndANewSaveStarted) {
    auto writeSave = [](const std::string& path) {
        KeyValueStore s;
        s.Open(path);
        for (int i = 0; i < 400; ++i) {
            s.SetString("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
        }
    };
    auto sqliteFile = [](const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"garbage",
         [](const std::string& p) {
             std::string bytes;
             for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
             WriteBytes(p, bytes);
         },
         "not readable"},
        {"text file", [](const std::string& p) { WriteBytes(p, "Money=100\n"); }, "not readable"},
        {"truncated save",
         [&](const std::string& p) {
             writeSave(p);
             const std::string bytes = ReadBytes(p);
             WriteBytes(p, bytes.substr(0, bytes.size() * 6 / 10 + 123));
         },
         "malformed"},
        {"header only",
         [&](const std::string& p) {
             writeSave(p);
             WriteBytes(p, ReadBytes(p).substr(0, 100));
         },
         ""},
        {"another program's database",
         [&](const std::string& p) {
             sqliteFile(p, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
         },
         "not a save of this game"},
        {"save format 0",
         [&](const std::string& p) {
             writeSave(p);
             sqliteFile(p, "PRAGMA user_version = 0;");
         },
         "save format 0"},
        {"negative save format",
         [&](const std::string& p) {
             writeSave(p);
             sqliteFile(p, "PRAGMA user_version = -3;");
         },
         "save format -3"},
        {"table missing",
         [&](const std::string& p) {
             writeSave(p);
             sqliteFile(p, "DROP TABLE kv;");
         },
         "table of values"},
        // Two keys swapped in the file: the keys are out of order, so a look-up of either
        // misses it (a quick check finds nothing wrong), and a write of it would add a second
        // row beside the old one. Such a save is not read as if it were whole.
        {"keys out of order",
         [&](const std::string& p) {
             writeSave(p);
             std::string bytes = ReadBytes(p);
             // "key3" holds 200 'd's and "key4" 200 'e's; each key's text runs into its value.
             const size_t three = bytes.find("key3" + std::string(8, 'd'));
             const size_t four = bytes.find("key4" + std::string(8, 'e'));
             ASSERT_NE(three, std::string::npos);
             ASSERT_NE(four, std::string::npos);
             std::swap(bytes[three + 3], bytes[four + 3]);
             WriteBytes(p, bytes);
         },
         "PRIMARY KEY order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::Clear();
        c.make(path_);
        const std::string before = ReadBytes(path_);
        ASSERT_FALSE(before.empty());

        KeyValueStore s;
        const KeyValueStore::OpenResult r = s.Open(path_);
        ASSERT_EQ(r.status, Status::Recovered) << r.message;
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(s.IsOpen());
        EXPECT_EQ(r.movedTo.rfind(path_ + ".broken-", 0), 0u) << r.movedTo;
        EXPECT_NE(r.message.find(r.movedTo), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
        EXPECT_TRUE(Log::HasError(r.movedTo));
        // The old file is kept byte for byte.
        ASSERT_TRUE(fs::exists(r.movedTo));
        EXPECT_EQ(ReadBytes(r.movedTo), before);
        // The new save starts empty and works.
        EXPECT_FALSE(s.HasKey("key1"));
        s.SetInt("after", 1);
        s.Close();
        EXPECT_EQ(s.Open(path_).status, Status::Opened);
        EXPECT_EQ(s.GetInt("after"), 1);
    }
}

// A save a newer version wrote (its format is above ours), with its log still beside it as a
// killed program leaves it, or the format change only in the log: neither file changes by one
// byte, nothing is moved aside, nothing is opened, and the message says why.
TEST_F(StoreTest, ASaveOfANewerFormatIsLeftAsItIsAndNotOpened) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no fork()";
#endif
    for (const int format : {2, 99, 1 << 30}) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE("format " + std::to_string(format) + (readOnly ? ", read-only" : ""));
            fs::permissions(dir_, fs::perms::owner_all);
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            {
                KeyValueStore s;
                ASSERT_EQ(s.Open(path_).status, Status::Created);
                s.SetInt("level", 3);
            }
            // The newer version's last writes, left in the log by a kill.
            const int child = InChild([&] {
                sqlite3* db = nullptr;
                if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) return 1;
                const std::string sql =
                    "PRAGMA journal_mode = WAL; PRAGMA user_version = " + std::to_string(format) +
                    "; INSERT INTO kv VALUES ('newer.key', 1, NULL, 'x');";
                return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0
                                                                                             : 2;
            });
            ASSERT_EQ(child, 0);
            ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
            const std::string save = ReadBytes(path_);
            const std::string log = ReadBytes(path_ + "-wal");
            if (readOnly) fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

            Log::Clear();
            KeyValueStore s;
            const KeyValueStore::OpenResult r = s.Open(path_);
            EXPECT_EQ(r.status, Status::Newer) << r.message;
            EXPECT_FALSE(r.ok());
            EXPECT_FALSE(s.IsOpen());
            EXPECT_NE(r.message.find("newer version"), std::string::npos) << r.message;
            EXPECT_NE(r.message.find("format " + std::to_string(format)), std::string::npos)
                << r.message;
            EXPECT_TRUE(Log::HasError("newer version"));
            s.SetInt("level", 0);
            EXPECT_FALSE(s.Commit());
            s.Close();
            fs::permissions(dir_, fs::perms::owner_all);
            EXPECT_EQ(ReadBytes(path_), save);
            EXPECT_EQ(ReadBytes(path_ + "-wal"), log);
            EXPECT_TRUE(FilesStartingWith("save.db.broken").empty());
            // Asked again, the same answer: nothing was changed by the first refusal.
            EXPECT_EQ(KeyValueStore().Open(path_).status, Status::Newer);
            EXPECT_EQ(ReadBytes(path_), save);
        }
    }
}

// One row edited by hand into what the game never writes: that row alone is brought into range
// or dropped, named in the log and in the result; every other value is kept; a copy of the save
// as it was is kept; the mended save reads sound at the next start.
TEST_F(StoreTest, OneMalformedRowIsMendedOrDroppedAloneAndTheRestIsKept) {
    const struct {
        const char* what;
        const char* set;  // the SET clause of the edit of the row "bad"
        bool kept;
        bool isText;
        int32_t number;
        const char* text;
        const char* logged;  // a piece of the line in the log
    } cases[] = {
        {"real number", "kind = 0, int_value = 3.75, text_value = NULL", true, false, 3, "",
         "real number 3.75"},
        {"negative real number", "kind = 0, int_value = -2.5, text_value = NULL", true, false, -2,
         "", "real number -2.5"},
        {"huge real number", "kind = 0, int_value = 1e300, text_value = NULL", true, false,
         INT32_MAX, "", "it is now 2147483647"},
        {"integer above 32 bits", "kind = 0, int_value = 5000000000, text_value = NULL", true,
         false, INT32_MAX, "", "integer 5000000000"},
        {"integer below 32 bits", "kind = 0, int_value = -5000000000, text_value = NULL", true,
         false, INT32_MIN, "", "it is now -2147483648"},
        {"NULL integer", "kind = 0, int_value = NULL, text_value = NULL", false, false, 0, "",
         "NULL"},
        {"text where a number belongs", "kind = 0, int_value = 'x', text_value = NULL", false,
         false, 0, "", "the text \"x\""},
        {"number text with a sign", "kind = 0, int_value = CAST('+12' AS BLOB), text_value = NULL",
         false, false, 0, "", "blob of 3 bytes"},
        {"NULL text", "kind = 1, int_value = NULL, text_value = NULL", false, false, 0, "", "NULL"},
        {"blob text", "kind = 1, int_value = NULL, text_value = x'00ff'", false, false, 0, "",
         "blob of 2 bytes"},
        {"unknown kind with a number", "kind = 7, int_value = 12, text_value = NULL", true, false,
         12, "", "unknown kind the integer 7"},
        {"unknown kind with a text", "kind = 'z', int_value = NULL, text_value = 'abc'", true, true,
         0, "abc", "unknown kind the text \"z\""},
        {"unknown kind with no value", "kind = 3, int_value = NULL, text_value = NULL", false,
         false, 0, "", "no value"},
        {"unknown kind with two values", "kind = 2, int_value = 1, text_value = 'a'", false, false,
         0, "", "two values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::Clear();
        {
            KeyValueStore s;
            ASSERT_EQ(s.Open(path_).status, Status::Created);
            for (int i = 0; i < 300; ++i) s.SetInt("n" + std::to_string(i), i * 7 - 900);
            for (int i = 0; i < 100; ++i) s.SetString("t" + std::to_string(i), std::string(i, 'q'));
            s.SetInt("bad", 5);
        }
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
            const std::string sql =
                std::string("PRAGMA ignore_check_constraints = 1; UPDATE kv SET ") + c.set +
                " WHERE key = 'bad';";
            char* error = nullptr;
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
                << (error ? error : "");
            sqlite3_free(error);
            sqlite3_close(db);
        }
        const std::string before = ReadBytes(path_);

        KeyValueStore s;
        const KeyValueStore::OpenResult r = s.Open(path_);
        ASSERT_EQ(r.status, Status::Opened) << r.message;
        ASSERT_EQ(r.repaired.size(), 1u);
        EXPECT_EQ(r.repaired[0].key, "bad");
        EXPECT_EQ(r.repaired[0].kept, c.kept);
        EXPECT_NE(r.repaired[0].what.find(c.logged), std::string::npos) << r.repaired[0].what;
        EXPECT_TRUE(Log::HasError("\"bad\"")) << r.repaired[0].what;
        EXPECT_TRUE(FilesStartingWith("save.db.broken").empty());
        EXPECT_EQ(s.HasKey("bad"), c.kept);
        EXPECT_EQ(s.IsText("bad"), c.kept && c.isText);
        EXPECT_EQ(s.GetInt("bad"), c.number);
        EXPECT_EQ(s.GetString("bad"), c.text);
        for (int i = 0; i < 300; ++i) ASSERT_EQ(s.GetInt("n" + std::to_string(i)), i * 7 - 900);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(s.GetString("t" + std::to_string(i)), std::string(i, 'q'));
        EXPECT_EQ(s.Keys().size(), c.kept ? 401u : 400u);
        // The save as it was, byte for byte, beside it.
        ASSERT_EQ(r.repairCopy.rfind(path_ + ".malformed-", 0), 0u) << r.repairCopy;
        {
            KeyValueStore copy;
            const KeyValueStore::OpenResult again = copy.Open(r.repairCopy);
            EXPECT_EQ(again.repaired.size(), 1u);
        }
        s.Close();
        // The mended save is sound: nothing to mend the next time, the same values.
        const KeyValueStore::OpenResult next = s.Open(path_);
        ASSERT_EQ(next.status, Status::Opened);
        EXPECT_TRUE(next.repaired.empty());
        EXPECT_EQ(s.HasKey("bad"), c.kept);
        EXPECT_EQ(s.GetInt("bad"), c.number);
        EXPECT_EQ(s.GetString("bad"), c.text);
        EXPECT_EQ(s.GetInt("n299"), 299 * 7 - 900);
        (void)before;
    }
}

TEST_F(StoreTest, MovingAsideNeverOverwritesAnEarlierBrokenFile) {
    std::vector<std::string> moved;
    for (int i = 0; i < 3; ++i) {
        WriteBytes(path_, "garbage number " + std::to_string(i) + std::string(3000, '#'));
        KeyValueStore s;
        const KeyValueStore::OpenResult r = s.Open(path_);
        ASSERT_EQ(r.status, Status::Recovered);
        moved.push_back(r.movedTo);
    }
    // Within one second the names differ by a counter; every old file is still there.
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_NE(moved[1], moved[2]);
    EXPECT_NE(moved[0], moved[2]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadBytes(moved[i]).substr(0, 16), "garbage number " + std::to_string(i));
    }
}

TEST_F(StoreTest, AnEmptyFileIsANewSave) {
    WriteBytes(path_, "");
    KeyValueStore s;
    EXPECT_EQ(s.Open(path_).status, Status::Created);
    EXPECT_TRUE(FilesStartingWith("save.db.broken").empty());
}

TEST_F(StoreTest, ALogLeftWithoutItsSaveIsKeptAside) {
    WriteBytes(path_ + "-wal", std::string(5000, 'w'));
    KeyValueStore s;
    const KeyValueStore::OpenResult r = s.Open(path_);
    ASSERT_EQ(r.status, Status::Recovered) << r.message;
    EXPECT_EQ(ReadBytes(r.movedTo + "-wal"), std::string(5000, 'w'));
    s.SetInt("x", 1);
    EXPECT_TRUE(s.Commit());
}

TEST_F(StoreTest, OpeningWhereNoSaveCanBeMadeFailsCleanly) {
    fs::create_directories(dir_ / "folder");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing folder", (dir_ / "no" / "such" / "save.db").string()},
        {"a folder", (dir_ / "folder").string()},
    };
    for (const auto& c : cases) {
        Log::Clear();
        KeyValueStore s;
        const KeyValueStore::OpenResult r = s.Open(c.path);
        EXPECT_EQ(r.status, Status::Failed) << c.what;
        EXPECT_FALSE(s.IsOpen()) << c.what;
        EXPECT_NE(r.message.find(c.path), std::string::npos) << r.message;
        EXPECT_TRUE(Log::HasError(c.path)) << c.what;
        // Writes still land in the cache; the commit reports that nothing is open.
        s.SetInt("x", 1);
        EXPECT_FALSE(s.Commit());
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
}

TEST_F(StoreTest, FailedCommitsAreLoggedOnce) {
    KeyValueStore s;
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Commit());
    EXPECT_FALSE(s.Commit());
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(s.PendingCount(), 1u);
}

TEST_F(StoreTest, DefaultPathFollowsXdg) {
    auto save = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const std::optional<std::string> xdg = save("XDG_DATA_HOME"), home = save("HOME");
    const struct {
        const char* what;
        std::optional<std::string> xdg, home;
        fs::path want;
    } cases[] = {
        {"XDG_DATA_HOME set", (dir_ / "xdg").string(), (dir_ / "home").string(),
         dir_ / "xdg" / "idleward" / "save.db"},
        {"XDG_DATA_HOME empty", "", (dir_ / "home").string(),
         dir_ / "home" / ".local" / "share" / "idleward" / "save.db"},
        {"XDG_DATA_HOME relative", "relative", (dir_ / "home").string(),
         dir_ / "home" / ".local" / "share" / "idleward" / "save.db"},
        {"only HOME", std::nullopt, (dir_ / "home2").string(),
         dir_ / "home2" / ".local" / "share" / "idleward" / "save.db"},
    };
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
        const std::string got = KeyValueStore::DefaultPath();
        EXPECT_EQ(got, c.want.string()) << c.what;
        EXPECT_TRUE(fs::is_directory(c.want.parent_path())) << c.what;
    }
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

// The end-of-frame commit: each step sets keys at a time and says how many changes are still
// pending after CommitDue.
TEST(KeyValueStoreMemory, FrequentKeysWaitASecondAndEveryOtherChangeIsCommittedAtOnce) {
    const struct {
        double at;
        const char* key;  // nullptr: no change this frame
        size_t pendingAfter;
    } steps[] = {
        {0.0, "Money", 1},    {0.5, "Money", 1},
        {0.99, "Diamond", 2}, {1.0, nullptr, 0},      // the oldest change is a second old
        {1.2, "Money", 1},    {1.3, "boxlock01", 0},  // a purchase takes the balance with it
        {1.4, nullptr, 0},    {2.0, "Money", 1},
        {2.999, nullptr, 1},  {3.0, nullptr, 0},
    };
    KeyValueStore s;
    double now = 0.0;
    s.SetClock([&now] { return now; });
    s.SetFrequentKeys({"Money", "Diamond"});
    ASSERT_TRUE(s.Open(KeyValueStore::kInMemory).ok());
    for (const auto& step : steps) {
        now = step.at;
        if (step.key) s.SetInt(step.key, 1);
        EXPECT_TRUE(s.CommitDue());
        EXPECT_EQ(s.PendingCount(), step.pendingAfter) << "at " << step.at;
    }
}

// What a slower copy of the save (the web page's) follows: commits that wrote something.
TEST(KeyValueStoreMemory, OnlyCommitsThatWroteSomethingAreCounted) {
    KeyValueStore s;
    double now = 0.0;
    s.SetClock([&now] { return now; });
    s.SetFrequentKeys({"Money"});
    ASSERT_TRUE(s.Open(KeyValueStore::kInMemory).ok());
    EXPECT_EQ(s.CommitCount(), 0u);
    EXPECT_TRUE(s.Commit());
    EXPECT_EQ(s.CommitCount(), 0u) << "nothing was pending";
    s.SetInt("Money", 5);
    EXPECT_TRUE(s.CommitDue());
    EXPECT_EQ(s.CommitCount(), 0u) << "a balance waits";
    s.SetInt("firstlock00", 1);
    EXPECT_TRUE(s.CommitDue());
    EXPECT_EQ(s.CommitCount(), 1u) << "a purchase is written at once, with the balance";
    now = 5.0;
    EXPECT_TRUE(s.CommitDue());
    EXPECT_EQ(s.CommitCount(), 1u);
    now = 6.0;
    s.SetInt("Money", 6);
    EXPECT_TRUE(s.CommitDue());
    EXPECT_EQ(s.CommitCount(), 1u);
    now = 7.0;
    EXPECT_TRUE(s.CommitDue());
    EXPECT_EQ(s.CommitCount(), 2u) << "the balance a second later";
}

// The frame's commit is synced by the store's thread, and only the last one may still be on its
// way to the disk; Commit (also with nothing pending) returns with every commit on the disk.
TEST_F(StoreTest, OnlyTheLastFrameCommitWaitsForItsSyncAndCommitSyncsEveryOne) {
    for (const bool onFile : {true, false}) {
        SCOPED_TRACE(onFile ? "a save on a file" : "a save in memory");
        KeyValueStore s;
        ASSERT_TRUE(s.Open(onFile ? path_ : KeyValueStore::kInMemory).ok());
        for (int purchase = 1; purchase <= 20; ++purchase) {
            s.SetInt("bought" + std::to_string(purchase), 1);
            ASSERT_TRUE(s.CommitDue());
            ASSERT_EQ(s.CommitCount(), uint64_t(purchase));
            EXPECT_GE(s.SyncedCount() + 1, s.CommitCount());
        }
        EXPECT_TRUE(s.Commit()) << "nothing pending, the last sync awaited";
        EXPECT_EQ(s.SyncedCount(), s.CommitCount());
        s.SetInt("bought21", 1);
        EXPECT_TRUE(s.Commit());
        EXPECT_EQ(s.SyncedCount(), 21u);
        s.SetInt("bought22", 1);
        EXPECT_TRUE(s.CommitDue());
        s.Close();
        EXPECT_EQ(s.SyncedCount(), 22u) << "closed: nothing left to sync";
        if (!onFile) continue;
        ASSERT_EQ(s.Open(path_).status, KeyValueStore::OpenStatus::Opened);
        EXPECT_EQ(s.GetInt("bought22"), 1);
    }
}

// A stamp written just before each commit goes with the changes it comes with: one commit, on
// the disk after a reopen, and never a commit when nothing else changed, but for the last
// commit at Close, which always carries it.
TEST_F(StoreTest, WhatTheHookBeforeACommitSetsGoesWithThatCommit) {
    int calls = 0;
    {
        KeyValueStore s;
        double now = 0.0;
        s.SetClock([&now] { return now; });
        s.SetFrequentKeys({"Money", "stamp"});
        ASSERT_TRUE(s.Open(path_).ok());
        s.SetBeforeCommit(
            [&calls](KeyValueStore& store) { store.SetString("stamp", std::to_string(++calls)); });
        EXPECT_TRUE(s.Commit());
        now = 5.0;
        EXPECT_TRUE(s.CommitDue());
        EXPECT_EQ(calls, 0) << "nothing changed, nothing stamped";
        EXPECT_EQ(s.CommitCount(), 0u);
        s.SetInt("firstlock00", 1);
        EXPECT_TRUE(s.CommitDue());
        EXPECT_EQ(s.CommitCount(), 1u) << "the stamp is in the purchase's commit";
        EXPECT_EQ(s.PendingCount(), 0u);
        now = 10.0;
        EXPECT_TRUE(s.CommitDue());
        EXPECT_EQ(s.CommitCount(), 1u) << "a stamp does not ask for a commit of its own";
        s.SetString("Money", "7");
        now = 11.0;
        EXPECT_TRUE(s.CommitDue());
        EXPECT_EQ(s.CommitCount(), 2u);
        EXPECT_EQ(calls, 2);
    }
    EXPECT_GE(calls, 3) << "Close stamps the last commit";
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(path_).ok());
    EXPECT_EQ(reopened.GetString("stamp"), std::to_string(calls));
    EXPECT_EQ(reopened.GetString("Money"), "7");
}

// A file-size limit stands for a full disk: the write fails (the program is not killed by the
// limit's signal), the changes stay pending, the commit is retried a second later and goes
// through once there is room again.
TEST_F(StoreTest, WhileCommitsFailTheyAreKeptAndRetriedOnceASecond) {
    const int code = InChild([this] {
        KeyValueStore s;
        double now = 0.0;
        s.SetClock([&now] { return now; });
        if (!s.Open(path_).ok()) return 1;
        s.SetInt("a", 1);
        if (!s.Commit()) return 2;
        const auto size = std::max(fs::file_size(path_), fs::file_size(path_ + "-wal"));
        rlimit limit{size, RLIM_INFINITY};
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, as in the game's programs
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        s.SetInt("b", 2);
        if (s.CommitDue() || !s.CommitFailing() || s.PendingCount() != 1) return 4;
        if (s.LastError().empty()) return 5;
        limit.rlim_cur = RLIM_INFINITY;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 6;
        now = 0.5;  // too soon: not tried
        if (s.CommitDue() || s.PendingCount() != 1) return 7;
        now = 1.0;
        if (!s.CommitDue() || s.CommitFailing() || s.PendingCount() != 0) return 8;
        s.Close();
        if (!s.Open(path_).ok() || s.GetInt("b") != 2) return 9;
        return Log::Errors().size() == 1 ? 0 : 10;
    });
    EXPECT_EQ(code, 0);
}

// Another name for the same file: a hard link or a symbolic link, in this program or another.
TEST_F(StoreTest, TheSameSaveUnderAnotherNameIsRefusedWhileItIsOpen) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no hard links and no working file locks: one tab per save "
                    "is kept by the browser's locks";
#endif
    KeyValueStore first;
    ASSERT_EQ(first.Open(path_).status, Status::Created);
    first.SetInt("a", 1);
    ASSERT_TRUE(first.Commit());
    const std::string hard = (dir_ / "hard.db").string();
    const std::string soft = (dir_ / "soft.db").string();
    fs::create_hard_link(path_, hard);
    fs::create_symlink(path_, soft);
    // A file with two names is refused (see the test of hard links below), and once it has one
    // again, a symbolic link leads to the one file and is refused while it is open.
    const struct {
        std::string name;
        Status status;
        const char* says;
    } others[] = {{hard, Status::Failed, "hard links"}, {soft, Status::Locked, "in use"}};
    for (const auto& other : others) {
        KeyValueStore second;
        const KeyValueStore::OpenResult r = second.Open(other.name);
        EXPECT_EQ(r.status, other.status) << other.name << ": " << r.message;
        EXPECT_NE(r.message.find(other.says), std::string::npos) << r.message;
        EXPECT_FALSE(second.IsOpen());
        const int child = InChild([&other] {
            KeyValueStore s;
            return s.Open(other.name).status == other.status ? 0 : 1;
        });
        EXPECT_EQ(child, 0) << other.name;
        fs::remove(hard);
    }
    // The first store lost nothing and still writes; nothing was moved aside.
    first.SetInt("a", 2);
    EXPECT_TRUE(first.Commit());
    EXPECT_TRUE(FilesStartingWith("save.db.broken").empty());
    EXPECT_TRUE(FilesStartingWith("hard.db.broken").empty());
    first.Close();
    KeyValueStore viaLink;
    ASSERT_EQ(viaLink.Open(soft).status, Status::Opened);
    EXPECT_EQ(viaLink.GetInt("a"), 2);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A save reached by two names (a hard link): played by name A and killed with commits still in
// A's log, then started by name B, then A again. Without a refusal, B started from older
// progress (its log is named after B) and A's stale log was replayed over what B committed.
// Now B is refused, untouched, and A keeps every committed purchase.
TEST_F(StoreTest, ASaveWithTwoNamesIsRefusedByEitherAndNothingCommittedIsLost) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no hard links and no fork()";
#endif
    const std::string other = (dir_ / "other.db").string();
    // Played by name A and killed: the last purchases are only in A's log.
    const int played = InChild([this] {
        KeyValueStore s;
        if (!s.Open(path_).ok()) return 1;
        for (int i = 0; i < 27; ++i) {
            s.SetInt("bought" + std::to_string(i), 1);
            if (!s.Commit()) return 2;
        }
        kill(getpid(), SIGKILL);
        return 3;
    });
    ASSERT_EQ(played, -1);
    ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
    fs::create_hard_link(path_, other);
    const std::string save = ReadBytes(path_);
    const std::string log = ReadBytes(path_ + "-wal");

    for (const std::string& name : {other, path_}) {
        SCOPED_TRACE(name);
        Log::Clear();
        KeyValueStore s;
        const KeyValueStore::OpenResult r = s.Open(name);
        EXPECT_EQ(r.status, Status::Failed) << r.message;
        EXPECT_FALSE(s.IsOpen());
        EXPECT_NE(r.message.find("2 names (hard links)"), std::string::npos) << r.message;
        EXPECT_TRUE(Log::HasError("hard links"));
        s.SetInt("bought0", 0);
        EXPECT_FALSE(s.Commit());
    }
    // Nothing was written, moved or started beside either name.
    EXPECT_EQ(ReadBytes(path_), save);
    EXPECT_EQ(ReadBytes(path_ + "-wal"), log);
    EXPECT_FALSE(fs::exists(other + "-wal"));
    EXPECT_TRUE(FilesStartingWith("save.db.broken").empty());
    EXPECT_TRUE(FilesStartingWith("other.db.broken").empty());

    // Its log hard-linked away from it is refused just the same.
    const std::string logLink = (dir_ / "log-copy").string();
    fs::remove(other);
    fs::create_hard_link(path_ + "-wal", logLink);
    EXPECT_EQ(KeyValueStore().Open(path_).status, Status::Failed);
    fs::remove(logLink);

    // With one name again, every purchase is there.
    KeyValueStore s;
    ASSERT_EQ(s.Open(path_).status, Status::Opened);
    for (int i = 0; i < 27; ++i) EXPECT_EQ(s.GetInt("bought" + std::to_string(i)), 1) << i;
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A file far beyond any save's size (a real one is some hundreds of kilobytes), or such a log:
// refused at once with its size named, not read into memory, never moved aside or changed.
TEST_F(StoreTest, AFileFarBeyondAnySavesSizeIsRefusedAndKept) {
    for (const char* grown : {"", "-wal"}) {
        SCOPED_TRACE(std::string("grown: save") + grown);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            KeyValueStore s;
            ASSERT_EQ(s.Open(path_).status, Status::Created);
            s.SetInt("level", 4);
        }
        if (*grown != '\0') WriteBytes(path_ + grown, "");
        const std::string save = ReadBytes(path_);
        // The first bytes of the save, read without reading a gigabyte.
        auto head = [this] {
            std::ifstream in(path_, std::ios::binary);
            std::string bytes(4096, '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<size_t>(in.gcount()));
            return bytes;
        };
        const std::string before = head();
        // Sparse: the size is a gigabyte, the disk holds next to nothing.
        fs::resize_file(path_ + grown, std::uintmax_t(1) << 30);
        Log::Clear();
        KeyValueStore s;
        const KeyValueStore::OpenResult r = s.Open(path_);
        EXPECT_EQ(r.status, Status::Failed) << r.message;
        EXPECT_FALSE(s.IsOpen());
        EXPECT_NE(r.message.find("1024 MB, far beyond any save"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("left as it is"), std::string::npos) << r.message;
        EXPECT_EQ(fs::file_size(path_ + grown), std::uintmax_t(1) << 30);
        EXPECT_EQ(head(), before);
        EXPECT_TRUE(FilesStartingWith("save.db.broken").empty());
        // One byte beyond the limit is refused just the same; once the file is a save's size
        // again it opens with its values.
        fs::resize_file(path_ + grown, KeyValueStore::kLargestSave + 1);
        EXPECT_EQ(KeyValueStore().Open(path_).status, Status::Failed);
        if (*grown != '\0') {
            fs::remove(path_ + grown);
        } else {
            fs::resize_file(path_, save.size());
        }
        KeyValueStore fits;
        EXPECT_TRUE(fits.Open(path_).ok());
        EXPECT_EQ(fits.GetInt("level"), 4);
    }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A program killed during the very first set-up of a new save, before its first commit: what is
// on the disk then holds no progress (SQLite rolls an unfinished first transaction back to an
// empty file). The next start makes a new save there, with no message and no file kept aside.
TEST_F(StoreTest, ASaveKilledBeforeItsFirstCommitStartsAsANewGameQuietly) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no fork()";
#endif
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        // Killed inside the first transaction once pages were already written to the file: a
        // hot journal beside a file that is not empty; rolled back, the file is empty.
        {"killed with pages written and a journal beside",
         [](const std::string& path) {
             const int code = InChild([&path] {
                 sqlite3* db = nullptr;
                 if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
                 std::string sql = "PRAGMA cache_size = 2; BEGIN; CREATE TABLE kv (k, v);";
                 for (int i = 0; i < 400; ++i) {
                     sql += "INSERT INTO kv VALUES (" + std::to_string(i) + ", '" +
                            std::string(900, 'v') + "');";
                 }
                 if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                     return 2;
                 kill(getpid(), SIGKILL);
                 return 3;
             });
             ASSERT_EQ(code, -1);
             ASSERT_GT(fs::file_size(path), 0u);
             ASSERT_TRUE(fs::exists(path + "-journal"));
         }},
        // What such a file holds once rolled back: a header and no table.
        {"a database with no table",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE t (x); DROP TABLE t;", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             ASSERT_GT(fs::file_size(path), 0u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(path_);
        Log::Clear();
        KeyValueStore s;
        const KeyValueStore::OpenResult r = s.Open(path_);
        EXPECT_EQ(r.status, Status::Created) << r.message;
        EXPECT_EQ(r.message, "");
        EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
        EXPECT_TRUE(FilesStartingWith("save.db.broken").empty());
        s.SetInt("level", 2);
        ASSERT_TRUE(s.Commit());
        s.Close();
        ASSERT_EQ(s.Open(path_).status, Status::Opened);
        EXPECT_EQ(s.GetInt("level"), 2);
    }
    // A file with tables of another program is still not taken for an unfinished save.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t (x);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(KeyValueStore().Open(path_).status, Status::Recovered);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The balances' wait is bound by the wall clock and, where one is set, by the game's clock: a run
// faster than real time commits them after a second of game time, a slower one after a second of
// wall time. Steps are binary fractions, so the frame of the commit is exact.
TEST(KeyValueStoreMemory, FrequentKeysWaitAtMostASecondOfEitherClock) {
    const struct {
        const char* what;
        double wallStep, gameStep;
        bool gameClock;
        int commitFrame;
    } cases[] = {
        {"128 times faster than real time", 1.0 / 1024, 1.0 / 8, true, 8},
        {"real time", 1.0 / 128, 1.0 / 128, true, 128},
        {"128 times slower than real time", 1.0 / 8, 1.0 / 1024, true, 8},
        {"no game clock: the wall clock alone", 1.0 / 1024, 1.0 / 8, false, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyValueStore s;
        ASSERT_EQ(s.Open(KeyValueStore::kInMemory).status, Status::Created);
        double wall = 100.0, game = 5.0;
        s.SetClock([&wall] { return wall; });
        if (c.gameClock) s.SetGameClock([&game] { return game; });
        s.SetFrequentKeys({"Money"});
        s.SetString("Money", "1");
        int committedAt = -1;
        for (int frame = 1; frame <= 2000 && committedAt < 0; ++frame) {
            wall += c.wallStep;
            game += c.gameStep;
            ASSERT_TRUE(s.CommitDue());
            if (s.CommitCount() == 1) committedAt = frame;
        }
        EXPECT_EQ(committedAt, c.commitFrame);
        // The next change waits its own second again, counted from when it was made.
        s.SetString("Money", "2");
        for (int frame = 1; frame < c.commitFrame; ++frame) {
            wall += c.wallStep;
            game += c.gameStep;
            s.CommitDue();
        }
        EXPECT_EQ(s.CommitCount(), 1u);
        wall += c.wallStep;
        game += c.gameStep;
        s.CommitDue();
        EXPECT_EQ(s.CommitCount(), 2u);
    }
}

}  // namespace
}  // namespace eng
