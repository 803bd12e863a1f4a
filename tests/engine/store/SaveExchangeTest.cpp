/*
 * Moves a whole save from one store through a file into another, and checks that an import either
 * replaces every key or changes nothing. ExportedSave builds the file that the first test imports
 * as it is and that several cases of the refusal test damage, each in its own way. Contents turns
 * a store into a map, so one comparison catches a missing key, a leftover key and a changed value.
 * Stores are closed and opened again before the later comparisons, which shows that the result is
 * on the disk and not only in memory.
 */
#include <functional>
#include <map>
#include <string>

#include "tests/engine/store/StoreTest.h"

// A save taken out to a file and brought back in, and files that must never be brought in.
namespace eng {
namespace {

using namespace storetest;
using Problem = KeyValueStore::ImportProblem;

// Every key of a store with its value ("i:3" or "t:abc").
std::map<std::string, std::string> Contents(const KeyValueStore& s) {
    // The prefix keeps the two types apart: the text "3" gives "t:3" and the number 3 gives "i:3",
    // so a value that comes back as the other type fails the comparison. Changes not yet committed
    // are included, since the getters already see them.
    std::map<std::string, std::string> out;
    for (const std::string& key : s.Keys())
        out[key] = s.IsText(key) ? "t:" + s.GetString(key) : "i:" + std::to_string(s.GetInt(key));
    return out;
}

class SaveExchange : public StoreTest {
protected:
    std::string At(const std::string& name) const { return (dir_ / name).string(); }

    // An exported save of another player: texts and numbers at their edges.
    std::string ExportedSave() {
        // The checks here are EXPECT and not ASSERT because a fatal assertion can only be used in
        // a function that returns void.
        KeyValueStore other;
        EXPECT_TRUE(other.Open(At("other.db")).ok());
        // Thirty digits fit no 64-bit integer, so this balance survives only if it is carried as
        // text all the way.
        other.SetString("Money", "123456789012345678901234567890");
        other.SetInt("level", 3);
        other.SetInt("low", INT32_MIN);
        other.SetInt("high", INT32_MAX);
        other.SetString("empty", "");
        // Bytes beyond ASCII in both the key and the value.
        other.SetString("name.\xe5\x8c\xbb", "\xe9\x99\xa2");
        other.SetInt("Money.pending", 7);  // not committed yet: the export commits first
        EXPECT_EQ(other.ExportTo(At("export.db")), "");
        return At("export.db");
    }
};

TEST_F(SaveExchange, AnExportedSaveImportsWholeAndTheReplacedSaveIsKeptToRestore) {
    const std::string exported = ExportedSave();
    EXPECT_FALSE(fs::exists(exported + "-wal"));  // one file, complete by itself
    std::map<std::string, std::string> theirs;
    {
        KeyValueStore alone;
        ASSERT_EQ(alone.Open(exported).status, KeyValueStore::OpenStatus::Opened);
        theirs = Contents(alone);
    }
    // The seventh key is "Money.pending", set but not committed when the export began.
    ASSERT_EQ(theirs.size(), 7u);
    // Read after `alone` is gone, so whatever opening and closing the file may do to it is already
    // part of these bytes, and the later comparison tests the import alone.
    const std::string exportedBytes = ReadBytes(exported);

    KeyValueStore mine;
    ASSERT_TRUE(mine.Open(At("save.db")).ok());
    mine.SetString("Money", "50");
    mine.SetInt("only.mine", 1);
    ASSERT_TRUE(mine.Commit());
    mine.SetInt("level", 9);  // pending: part of the save that is kept
    const std::map<std::string, std::string> before = Contents(mine);
    const uint64_t commits = mine.CommitCount();

    const KeyValueStore::ImportResult r = mine.Import(exported);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.keys, theirs.size());
    EXPECT_EQ(Contents(mine), theirs);  // nothing of the old save is left in it
    EXPECT_EQ(mine.PendingCount(), 0u);
    EXPECT_GT(mine.CommitCount(), commits);
    EXPECT_EQ(mine.SyncedCount(), mine.CommitCount()) << "the import is on the disk";
    EXPECT_TRUE(ReadBytes(exported) == exportedBytes);  // only read
    // rfind with position 0 matches only at the start, so this is a prefix test; the rest of the
    // backup's name is left open.
    ASSERT_EQ(r.backup.rfind(At("save.db.before-import-"), 0), 0u) << r.backup;
    {
        KeyValueStore kept;
        ASSERT_EQ(kept.Open(r.backup).status, KeyValueStore::OpenStatus::Opened);
        // `before` was taken with level 9 still pending, so the backup has to hold that change as
        // well as the committed ones.
        EXPECT_EQ(Contents(kept), before);
    }
    mine.Close();
    ASSERT_TRUE(mine.Open(At("save.db")).ok());
    EXPECT_EQ(Contents(mine), theirs);

    // Restoring the backup is an import of it; with the backup's own name as the place to keep
    // the save it replaces, restoring twice goes back and forth.
    const std::string backup = r.backup;
    // Source and backup are the same file here, so the source must be read before the replaced
    // save takes its place. After this call the file holds `theirs`, which the second call brings
    // back.
    const KeyValueStore::ImportResult back = mine.Import(backup, backup);
    ASSERT_TRUE(back.ok()) << back.message;
    EXPECT_EQ(Contents(mine), before);
    ASSERT_TRUE(mine.Import(backup, backup).ok());
    EXPECT_EQ(Contents(mine), theirs);
}

TEST_F(SaveExchange, AnExportReplacesAFileWholeAndNeverNamesTheSavesOwnFiles) {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(At("save.db")).ok());
    s.SetInt("level", 2);
    // The target already exists and is no database, so the export has to replace it and cannot
    // open it or add to it.
    WriteBytes(At("out.db"), std::string(100000, 'x'));
    ASSERT_EQ(s.ExportTo(At("out.db")), "");
    {
        KeyValueStore out;
        ASSERT_EQ(out.Open(At("out.db")).status, KeyValueStore::OpenStatus::Opened);
        EXPECT_EQ(out.GetInt("level"), 2);
    }
    // The last name is another spelling of the first, so comparing the paths as plain text would
    // let it through.
    for (const char* name : {"save.db", "save.db-wal", "save.db.lock", "./save.db"}) {
        SCOPED_TRACE(name);
        const std::string why = s.ExportTo(At(name));
        EXPECT_NE(why.find("would overwrite progress"), std::string::npos) << why;
    }
    EXPECT_EQ(s.GetInt("level"), 2);
    s.Close();
    ASSERT_TRUE(s.Open(At("save.db")).ok());
    EXPECT_EQ(s.GetInt("level"), 2);
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
}

// Files that are not what an export writes: each is refused before anything changes; the save
// keeps every value (its pending change too, committed or not), no backup is made, and the file
// is left as it was.
TEST_F(SaveExchange, AFileThatIsNotASoundSaveOfThisGameIsRefusedAndChangesNothing) {
    const std::string exported = ExportedSave();
    // Kept in memory so that each case that starts from a sound save writes a fresh copy, and no
    // damage carries over to the next.
    const std::string good = ReadBytes(exported);
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> make;  // writes the file, gives its path
        Problem problem;
        const char* says;
    } cases[] = {
        {"no such file", [](const std::string& at) { return at + ".missing"; }, Problem::Unreadable,
         "no such file"},
        {"an empty file",
         [](const std::string& at) {
             WriteBytes(at, "");
             return at;
         },
         Problem::Empty, "empty"},
        {"a text file",
         [](const std::string& at) {
             WriteBytes(at, "Money=1000000\nlevel=9\n");
             return at;
         },
         Problem::NotASave, "not a save of this game"},
        {"a database of another program",
         [](const std::string& at) {
             // The table has the name kv and the columns that later cases update in a real save,
             // so those alone must not make a file pass as one.
             EXPECT_TRUE(Sql(at,
                             "CREATE TABLE kv (key TEXT, kind INTEGER, int_value INTEGER, "
                             "text_value TEXT); INSERT INTO kv VALUES ('Money', 1, NULL, '9');"));
             return at;
         },
         Problem::NotASave, "not a save of this game"},
        {"a save of a newer format",
         [&](const std::string& at) {
             WriteBytes(at, good);
             EXPECT_TRUE(Sql(at, "PRAGMA user_version = 2"));
             return at;
         },
         Problem::Newer, "newer version"},
        {"a save cut off halfway",
         [&](const std::string& at) {
             // The front half keeps the database header, so the file still looks like SQLite and
             // the loss has to be found further in.
             WriteBytes(at, good.substr(0, good.size() / 2));
             return at;
         },
         Problem::NotASave, "damaged"},
        {"a save with a page overwritten",
         [&](const std::string& at) {
             std::string bytes = good;
             // Bytes 4096 to 8191 are the second page when pages are 4096 bytes; the header in the
             // first stays intact. The check against size() keeps the loop inside a shorter file.
             for (size_t i = 4096; i < bytes.size() && i < 8192; ++i) bytes[i] = char(0x5a);
             WriteBytes(at, bytes);
             return at;
         },
         Problem::NotASave, "damaged"},
        {"a file far beyond any save's size",
         [](const std::string& at) {
             WriteBytes(at, "SQLite format 3");
             // One byte over the limit. The resize fills the rest with zeros, the first of which
             // completes SQLite's 16-byte signature after the 15 characters written.
             fs::resize_file(at, std::uintmax_t(KeyValueStore::kLargestSave) + 1);
             return at;
         },
         Problem::TooLarge, "far beyond any save"},
        {"a real number where a whole number belongs",
         [&](const std::string& at) {
             WriteBytes(at, good);
             // SQLite accepts this update, so the import has to check the type of the stored value
             // itself.
             EXPECT_TRUE(Sql(at, "UPDATE kv SET int_value = 2.5 WHERE key = 'level'"));
             return at;
         },
         Problem::Malformed, "\"level\" held the real number 2.5"},
        {"a number beyond 32 bits",
         [&](const std::string& at) {
             WriteBytes(at, good);
             // It fits SQLite's 64-bit integers but not an int32_t, whose largest value is
             // 2147483647; cut to 32 bits it would silently become 705032704.
             EXPECT_TRUE(Sql(at, "UPDATE kv SET int_value = 5000000000 WHERE key = 'high'"));
             return at;
         },
         Problem::Malformed, "\"high\" held the integer 5000000000"},
        {"no value where a text belongs",
         [&](const std::string& at) {
             WriteBytes(at, good);
             EXPECT_TRUE(Sql(at, "UPDATE kv SET text_value = NULL WHERE key = 'Money'"));
             return at;
         },
         Problem::Malformed, "\"Money\" held no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the search for backups below cannot find one from an
        // earlier case.
        fs::remove_all(dir_ / "case");
        fs::create_directories(dir_ / "case");
        const std::string file = c.make((dir_ / "case" / "chosen.db").string());
        // For the missing file nothing useful is read here; the comparison below is skipped when
        // the file does not exist.
        const std::string chosen = ReadBytes(file);

        KeyValueStore mine;
        ASSERT_TRUE(mine.Open(At("case/save.db")).ok());
        mine.SetString("Money", "50");
        ASSERT_TRUE(mine.Commit());
        // Left pending on purpose: it must still be there right after the refusal and also after
        // closing and opening again.
        mine.SetInt("level", 4);
        const auto before = Contents(mine);
        const KeyValueStore::ImportResult r = mine.Import(file);
        EXPECT_EQ(r.problem, c.problem) << r.message;
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("the save was not changed"), std::string::npos) << r.message;
        EXPECT_TRUE(r.backup.empty());
        EXPECT_EQ(Contents(mine), before);
        mine.Close();
        ASSERT_TRUE(mine.Open(At("case/save.db")).ok());
        EXPECT_EQ(Contents(mine), before);
        mine.Close();
        if (fs::exists(file)) {
            EXPECT_TRUE(ReadBytes(file) == chosen);
        }
        for (const auto& e : fs::directory_iterator(dir_ / "case")) {
            EXPECT_EQ(e.path().filename().string().find("before-import"), std::string::npos)
                << e.path();
        }
    }

    // The save's own file is no file to import.
    KeyValueStore mine;
    ASSERT_TRUE(mine.Open(At("save.db")).ok());
    mine.SetInt("level", 1);
    const KeyValueStore::ImportResult itself = mine.Import(At("save.db"));
    EXPECT_EQ(itself.problem, Problem::SaveItself) << itself.message;
    EXPECT_EQ(mine.GetInt("level"), 1);
}

}  // namespace
}  // namespace eng
