// One save, one program, one name: a save open in another program, or reached by another name,
// is refused and nothing committed is lost.
#include "tests/engine/store/StoreTest.h"

namespace eng {
namespace {

using namespace storetest;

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
