// The store kept in memory and in a file: values, types, commits and when they happen, the
// default path, and a program killed between commits.
#include "tests/engine/store/StoreTest.h"

namespace eng {
namespace {

using namespace storetest;

TEST(KeyValueStoreMemory, AbsentKeysReadAsZeroAndEmpty) {
    KeyValueStore s;
    ASSERT_EQ(s.Open(KeyValueStore::kInMemory).status, Status::Created);
    EXPECT_EQ(s.GetInt("level"), 0);
    EXPECT_EQ(s.GetString("Money"), "");
    EXPECT_FALSE(s.HasKey("level"));
    EXPECT_FALSE(s.HasKey(""));
    s.SetInt("level", 0);
    // A stored 0 reads the same as an absent key, so HasKey is the only way to tell them apart.
    EXPECT_TRUE(s.HasKey("level"));
    // One character shorter and one longer than the stored key: the match has to be on the whole
    // key.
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
    // Reading with the other type gives the same result as an absent key. Nothing is converted, so
    // the text "12" below reads as the integer 0, not 12.
    EXPECT_EQ(s.GetString("k"), "");
    s.SetString("k", "12");
    EXPECT_EQ(s.GetInt("k"), 0);
    EXPECT_EQ(s.GetString("k"), "12");
    s.SetInt("k", 7);
    EXPECT_EQ(s.GetInt("k"), 7);
    EXPECT_EQ(s.GetString("k"), "");
    // Pending changes are counted by key, not by write: three writes to "k" make one.
    EXPECT_EQ(s.PendingCount(), 1u);
    EXPECT_TRUE(s.Commit());
    EXPECT_EQ(s.PendingCount(), 0u);
    EXPECT_TRUE(s.Commit());  // nothing pending
}

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
    // Covers both ends of the 32-bit range, and keys holding quotes, SQL text and characters
    // outside ASCII, which must come back as plain data.
    const struct {
        std::string key;
        int32_t value;
    } ints[] = {
        {"level", 3}, {"min", INT32_MIN},         {"max", INT32_MAX},  {"minus one", -1},
        {"zero", 0},  {"machine_curgrade25", 12}, {"关卡\"引号'", 42}, {"'; DROP TABLE kv; --", 9}};
    // The 30-digit Money value fits no built-in integer type, so it has to stay text. The "nul"
    // case passes its length of 3 because a plain literal would end at the zero byte.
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
        // Close ends the reads as well: the cached values are no longer visible through this
        // object, although they are in the file.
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
    // Order is by byte value, so the capital "B" comes before "a", and "b" is listed once although
    // it was written twice.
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
        // Both keys change type here, so the reopen below also shows that the old value of the
        // other type does not come back.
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
    // The child reports through this pipe that it has reached the state to be killed in; a sleep
    // could fire too early or too late.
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
            // Each frame is committed on its own, so after the kill the file must hold the last of
            // 200 commits and all those before it.
            if (!s.Commit()) _exit(3);
        }
        // These three writes stay in the cache only. The first two overwrite committed values and
        // the third adds a key, so both kinds of loss are checked.
        s.SetInt("frame", -1);
        s.SetString("Money", "lost");
        s.SetInt("uncommitted", 1);
        const char byte = 1;
        // Sent only after the uncommitted writes, so the parent cannot kill the child before they
        // are made.
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        // Keeps the child from leaving the block, because the store's destructor would commit the
        // pending writes.
        for (;;) pause();
    }
    // The parent gives up its copy of the write end. If the child exits early, the read below then
    // sees the end of the pipe and fails the test instead of waiting forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or handler gets to commit or clean up.
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone; before that its lock could still be held when the
    // store is opened below.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // The dead program's lock is gone with it.
    KeyValueStore s;
    const KeyValueStore::OpenResult r = s.Open(path_);
    ASSERT_EQ(r.status, Status::Opened) << r.message;
    // The last committed frame is 199 with Money 199 * 1000; the later -1 and "lost" must not
    // appear.
    EXPECT_EQ(s.GetInt("frame"), 199);
    EXPECT_EQ(s.GetString("Money"), "199000");
    for (int frame = 0; frame < 200; ++frame) {
        EXPECT_EQ(s.GetInt("key" + std::to_string(frame)), frame);
    }
    EXPECT_FALSE(s.HasKey("uncommitted"));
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
    // The store was never opened, so both commits fail for the same reason. The second adds no log
    // entry, and the change stays pending.
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Commit());
    EXPECT_FALSE(s.Commit());
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(s.PendingCount(), 1u);
}

TEST_F(StoreTest, DefaultPathFollowsXdg) {
    // Copies the value, since setenv may invalidate the pointer from getenv, and keeps a variable
    // that is not set apart from one that is empty, so both can be put back exactly.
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
        // Each case sets or removes both variables, so nothing carries over from the case before
        // it.
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
        const std::string got = KeyValueStore::DefaultPath();
        EXPECT_EQ(got, c.want.string()) << c.what;
        // DefaultPath also creates the folder for the save; the cases point it below the test's
        // own folder, so that gets removed again.
        EXPECT_TRUE(fs::is_directory(c.want.parent_path())) << c.what;
    }
    // The environment belongs to the whole process, so it is restored for later tests. The loop
    // uses only EXPECT checks, which do not return early and skip this.
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

// The end-of-frame commit: each step sets keys at a time and says how many changes are still
// pending after CommitDue.
TEST(KeyValueStoreMemory, FrequentKeysWaitASecondAndEveryOtherChangeIsCommittedAtOnce) {
    // The age is that of the oldest pending change: writing Money again at 0.5 does not restart
    // the wait, and Diamond goes along at 1.0 although it is only 0.01 s old. Later, Money written
    // at 2.0 still waits at 2.999 and is committed at exactly 3.0.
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
    // The store reads time through this reference, so the test moves time by assigning to now; now
    // therefore has to outlive the store's use of it.
    s.SetClock([&now] { return now; });
    s.SetFrequentKeys({"Money", "Diamond"});
    ASSERT_TRUE(s.Open(KeyValueStore::kInMemory).ok());
    for (const auto& step : steps) {
        now = step.at;
        // The value is 1 every time, so writing what is already stored still counts as a change:
        // at 1.2 Money is pending again.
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
    // A commit with nothing to write succeeds but is not counted, so a follower of the count sees
    // no false change.
    EXPECT_EQ(s.CommitCount(), 0u) << "nothing was pending";
    s.SetInt("Money", 5);
    EXPECT_TRUE(s.CommitDue());
    EXPECT_EQ(s.CommitCount(), 0u) << "a balance waits";
    s.SetInt("firstlock00", 1);
    EXPECT_TRUE(s.CommitDue());
    EXPECT_EQ(s.CommitCount(), 1u) << "a purchase is written at once, with the balance";
    // Time alone commits nothing: the earlier balance was already written along with the purchase.
    now = 5.0;
    EXPECT_TRUE(s.CommitDue());
    EXPECT_EQ(s.CommitCount(), 1u);
    now = 6.0;
    // The wait starts at this write, not at the last commit. Five seconds have passed since that
    // one, yet the balance is still held until 7.0.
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
