// A save that can be read but not written, made so for real in a forked child: the file is
// immutable, the player may not write it, or the disk shows it read-only. It opens with every
// value, is never touched nor moved aside, every commit fails and keeps the changes in memory,
// and once the file can be written the next commit saves them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTest.h"
#include "tests/fixtures/DiskSandbox.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
namespace box = DiskSandbox;
using Status = KeyValueStore::OpenStatus;

// Every file of the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

std::string Chmod(const std::string& path, mode_t mode) {
    return !fs::exists(path) || chmod(path.c_str(), mode) == 0 ? "" : box::Errno("chmod");
}

// One way for a save to be read-only: what the child does first, then to make the save
// read-only and writable again.
struct Way {
    const char* name;
    std::function<std::string(const std::string& dir)> enter;
    std::function<std::string(const std::string& dir, const std::string& save)> lock;
    std::function<std::string(const std::string& dir, const std::string& save)> unlock;
};

const Way kWays[] = {
    {"an immutable file", [](const std::string&) { return std::string(); },
     [](const std::string&, const std::string& save) {
         std::string e = box::SetImmutable(save, true);
         if (e.empty() && fs::exists(save + "-wal")) e = box::SetImmutable(save + "-wal", true);
         return e;
     },
     [](const std::string& dir, const std::string&) {
         box::ClearImmutable(dir);
         return std::string();
     }},
    {"a file the player may not write", box::BecomePlayer,
     [](const std::string&, const std::string& save) {
         const std::string e = Chmod(save, 0444);
         return e.empty() ? Chmod(save + "-wal", 0444) : e;
     },
     [](const std::string&, const std::string& save) {
         const std::string e = Chmod(save, 0644);
         return e.empty() ? Chmod(save + "-wal", 0644) : e;
     }},
    {"a read-only disk", [](const std::string&) { return box::EnterOwnMounts(); },
     [](const std::string& dir, const std::string&) { return box::MakeFolderReadOnly(dir); },
     [](const std::string& dir, const std::string&) { return box::MakeFolderWritable(dir); }},
};

class ReadOnlySaveTest : public storetest::StoreTest {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "the web build keeps the save in the browser's database";
#endif
        StoreTest::SetUp();
    }
    void TearDown() override {
        if (dir_.empty()) return;
        box::ClearImmutable(dir_.string());
        StoreTest::TearDown();
    }

    // A save with an area, a balance and, when logLeft, a box that a crash left in the log.
    void WriteSave(bool logLeft) {
        {
            KeyValueStore s;
            ASSERT_TRUE(s.Open(path_).ok());
            s.SetInt("area0", 3);
            s.SetString("Money", "123");
        }
        if (!logLeft) return;
        const std::string left = box::InChild([this] {
            KeyValueStore s;
            if (!s.Open(path_).ok()) return std::string("cannot open");
            s.SetInt("box0", 7);
            if (!s.Commit()) return s.LastError();
            _exit(0);  // as a crash: the log is not copied into the file
        });
        ASSERT_EQ(left, "");
        ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
    }
};

// The save is read while it cannot be written, played on, then freed and committed.
std::string PlayReadOnly(const Way& way, const std::string& dir, const std::string& save,
                         bool logLeft) {
    if (std::string e = way.enter(dir); !e.empty()) return e;
    if (std::string e = way.lock(dir, save); !e.empty()) return e;
    const auto before = Snapshot(dir);
    KeyValueStore s;
    const KeyValueStore::OpenResult opened = s.Open(save);
    if (opened.status != Status::ReadOnly) return "it opened as " + opened.message;
    if (s.GetInt("area0") != 3 || s.GetString("Money") != "123") return "values were lost";
    if (logLeft && s.GetInt("box0") != 7) return "the log's value was lost";
    if (!s.CommitFailing() || s.LastError().find("cannot be written") == std::string::npos)
        return "no failure is reported: " + s.LastError();
    s.SetInt("grade0", 5);
    if (s.Commit()) return "a commit went through";
    if (s.GetInt("grade0") != 5 || s.PendingCount() != 1) return "the change left memory";
    if (Snapshot(dir) != before) return "the folder changed";
    if (std::string e = way.unlock(dir, save); !e.empty()) return e;
    if (!s.Commit() || s.CommitFailing()) return "no commit once writable: " + s.LastError();
    s.Close();
    KeyValueStore again;
    if (again.Open(save).status != Status::Opened) return "it does not open again";
    if (again.GetInt("grade0") != 5 || again.GetInt("area0") != 3 ||
        (logLeft && again.GetInt("box0") != 7))
        return "the save lost values";
    return "";
}

TEST_F(ReadOnlySaveTest, OpensWithEveryValueIsLeftUntouchedAndIsWrittenOnceItCanBe) {
    for (const Way& way : kWays) {
        for (const bool logLeft : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (logLeft ? ", with a log left by a crash" : ""));
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            WriteSave(logLeft);
            const std::string dir = dir_.string();
            const std::string result =
                box::InChild([&] { return PlayReadOnly(way, dir, path_, logLeft); });
            box::ClearImmutable(dir);
            if (box::IsSkip(result)) {
                std::printf("[ skipped  ] %s: %s\n", way.name, result.c_str());
                continue;
            }
            EXPECT_EQ(result, "");
        }
    }
}

TEST_F(ReadOnlySaveTest, AnUnreadableFileThatCannotBeWrittenIsRefusedAndLeftAsItIs) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(path_, std::ios::binary) << "not a save at all, but someone's file";
        std::ofstream(path_ + ".lock");  // as an earlier run left it
        const std::string dir = dir_.string();
        const std::string result = box::InChild([&] {
            if (std::string e = way.enter(dir); !e.empty()) return e;
            if (std::string e = way.lock(dir, path_); !e.empty()) return e;
            const auto before = Snapshot(dir);
            KeyValueStore s;
            const KeyValueStore::OpenResult opened = s.Open(path_);
            if (opened.status != Status::Failed) return "it opened as " + opened.message;
            if (opened.message.find("left as it is") == std::string::npos)
                return "the message does not say the file was kept: " + opened.message;
            if (Snapshot(dir) != before) return std::string("the folder changed");
            return std::string();
        });
        box::ClearImmutable(dir);
        if (box::IsSkip(result)) {
            std::printf("[ skipped  ] %s: %s\n", way.name, result.c_str());
            continue;
        }
        EXPECT_EQ(result, "");
    }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// SQLite copies the log into the file in the background and says nothing when it cannot: the
// commits stay in the log, which the next open reads, read-only or not.
TEST_F(ReadOnlySaveTest, WhenOnlyTheFileBecomesReadOnlyEveryCommitIsKeptInTheLog) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path_).ok());
        s.SetInt("area0", 1);
        ASSERT_TRUE(s.Commit());
        const std::string locked = box::SetImmutable(path_, true);
        if (box::IsSkip(locked)) GTEST_SKIP() << locked;
        ASSERT_EQ(locked, "");
        // Past several checkpoints' worth of pages.
        for (int i = 0; i < 300; ++i) {
            s.SetString("note" + std::to_string(i), std::string(2000, 'x'));
            ASSERT_TRUE(s.Commit()) << i << ": " << s.LastError();
        }
    }
    {
        KeyValueStore s;
        const KeyValueStore::OpenResult opened = s.Open(path_);
        EXPECT_EQ(opened.status, Status::ReadOnly) << opened.message;
        EXPECT_EQ(s.GetInt("area0"), 1);
        EXPECT_EQ(s.GetString("note299"), std::string(2000, 'x'));
    }
    box::ClearImmutable(dir_.string());
    KeyValueStore s;
    ASSERT_EQ(s.Open(path_).status, Status::Opened);
    EXPECT_EQ(s.Keys().size(), 301u);
    EXPECT_EQ(s.GetString("note299"), std::string(2000, 'x'));
}

}  // namespace
}  // namespace eng
