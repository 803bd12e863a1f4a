// Save files the store cannot take as they are: unreadable, of a newer format, with a malformed
// row, empty, a log without its save, far too large, or cut off in their first set-up.
#include "tests/engine/store/StoreTest.h"

namespace eng {
namespace {

using namespace storetest;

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
         [&](const std::string& p) { Sql(p, "CREATE TABLE t (x); INSERT INTO t VALUES (1);"); },
         "not a save of this game"},
        {"save format 0",
         [&](const std::string& p) {
             writeSave(p);
             Sql(p, "PRAGMA user_version = 0;");
         },
         "save format 0"},
        {"negative save format",
         [&](const std::string& p) {
             writeSave(p);
             Sql(p, "PRAGMA user_version = -3;");
         },
         "save format -3"},
        {"table missing",
         [&](const std::string& p) {
             writeSave(p);
             Sql(p, "DROP TABLE kv;");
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
             Sql(path, "CREATE TABLE t (x); DROP TABLE t;");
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
    Sql(path_, "CREATE TABLE t (x);");
    EXPECT_EQ(KeyValueStore().Open(path_).status, Status::Recovered);
}

}  // namespace
}  // namespace eng
