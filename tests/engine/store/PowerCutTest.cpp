// Power cuts: a file system layer under SQLite records what each file holds on the disk (its
// content at its last sync) and the writes made since. A power cut at any moment leaves the
// synced content plus some first part of the later writes, the last of them possibly cut
// short. Images taken that way at random moments of a long stretch of play (from the frame's
// thread and from the store's sync thread) must open, keep every purchase whose commit the
// store counted as on the disk (all but the last commit) and lose at most about two seconds
// of the balance.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// What the disk holds of one file, and what was written to it since its last sync.
struct DiskFile {
    struct Write {
        sqlite3_int64 offset = 0;
        std::string bytes;
        bool truncate = false;  // a truncation to offset instead of a write
    };
    std::string synced;
    std::vector<Write> since;
};

void Apply(std::string& content, const DiskFile::Write& w, size_t length) {
    const size_t offset = size_t(w.offset);
    if (w.truncate) {
        content.resize(std::min(content.size(), offset));
        return;
    }
    if (content.size() < offset + length) content.resize(offset + length, '\0');
    std::memcpy(content.data() + offset, w.bytes.data(), length);
}

// The recording layer: every file SQLite opens goes through it to the real one. The store
// syncs from a thread of its own: the record and the hook are guarded by mutex().
class RecordingDisk {
public:
    static RecordingDisk& Get() {
        static RecordingDisk disk;
        return disk;
    }
    void Install() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "recording-disk";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        ASSERT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    void Uninstall() {
        sqlite3_vfs_unregister(&vfs_);
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        files_.clear();
    }
    // Held while the hook runs; hold it to take a cut or to change what the hook reads.
    std::recursive_mutex& mutex() { return mutex_; }

    // What the disk would hold of path after a power cut now: the synced content and the
    // first `keep` writes since, the last of them cut to `lastLength` bytes.
    std::string AfterCut(const std::string& path, std::mt19937& rng) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        const auto it = files_.find(path);
        if (it == files_.end()) return "";
        const DiskFile& f = it->second;
        std::string content = f.synced;
        const size_t keep = std::uniform_int_distribution<size_t>(0, f.since.size())(rng);
        for (size_t i = 0; i < keep; ++i) {
            const DiskFile::Write& w = f.since[i];
            size_t length = w.bytes.size();
            if (i + 1 == keep && length > 0)
                length = std::uniform_int_distribution<size_t>(0, length)(rng);
            Apply(content, w, length);
        }
        return content;
    }
    // A hook called before every write and sync reaches the file: where a cut may happen.
    std::function<void()> onDiskAccess;
    size_t largestLog = 0;

private:
    struct File {
        sqlite3_file base;
        RecordingDisk* disk;
        std::string* path;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static RecordingDisk& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->disk; }
    static File& Self(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    DiskFile& Disk(sqlite3_file* f) { return files_[*Self(f).path]; }
    void Touch() {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (onDiskAccess) onDiskAccess();
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* disk = static_cast<RecordingDisk*>(vfs->pAppData);
        File& self = Self(file);
        self.base.pMethods = nullptr;
        const int rc = disk->real_->xOpen(disk->real_, name, self.real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        self.disk = disk;
        self.path = new std::string(name ? name : "");
        std::lock_guard<std::recursive_mutex> lock(disk->mutex_);
        disk->files_.try_emplace(*self.path);
        self.base.pMethods = &kMethods;
        return SQLITE_OK;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* disk = static_cast<RecordingDisk*>(vfs->pAppData);
        std::lock_guard<std::recursive_mutex> lock(disk->mutex_);
        disk->files_.erase(name);
        return disk->real_->xDelete(disk->real_, name, syncDir);
    }
    static int Close(sqlite3_file* f) {
        File& self = Self(f);
        const int rc = self.real()->pMethods->xClose(self.real());
        delete self.path;
        return rc;
    }
    static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
        return Self(f).real()->pMethods->xRead(Self(f).real(), buf, n, off);
    }
    static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
        RecordingDisk& disk = Of(f);
        disk.Touch();
        std::lock_guard<std::recursive_mutex> lock(disk.mutex_);
        disk.Disk(f).since.push_back({off, std::string(static_cast<const char*>(buf), size_t(n))});
        if (Self(f).path->size() > 4 &&
            Self(f).path->compare(Self(f).path->size() - 4, 4, "-wal") == 0) {
            disk.largestLog = std::max(disk.largestLog, size_t(off) + size_t(n));
        }
        return Self(f).real()->pMethods->xWrite(Self(f).real(), buf, n, off);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        Of(f).Touch();
        std::lock_guard<std::recursive_mutex> lock(Of(f).mutex_);
        Of(f).Disk(f).since.push_back({size, "", true});
        return Self(f).real()->pMethods->xTruncate(Self(f).real(), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        RecordingDisk& disk = Of(f);
        disk.Touch();
        // The writes made before the sync began are on the disk when it returns.
        size_t before = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(disk.mutex_);
            before = disk.Disk(f).since.size();
        }
        const int rc = Self(f).real()->pMethods->xSync(Self(f).real(), flags);
        if (rc == SQLITE_OK) {
            std::lock_guard<std::recursive_mutex> lock(disk.mutex_);
            DiskFile& d = disk.Disk(f);
            for (size_t i = 0; i < before; ++i)
                Apply(d.synced, d.since[i], d.since[i].bytes.size());
            d.since.erase(d.since.begin(), d.since.begin() + std::ptrdiff_t(before));
        }
        return rc;
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Self(f).real()->pMethods->xFileSize(Self(f).real(), size);
    }
    static int Lock(sqlite3_file* f, int level) {
        return Self(f).real()->pMethods->xLock(Self(f).real(), level);
    }
    static int Unlock(sqlite3_file* f, int level) {
        return Self(f).real()->pMethods->xUnlock(Self(f).real(), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Self(f).real()->pMethods->xCheckReservedLock(Self(f).real(), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Self(f).real()->pMethods->xFileControl(Self(f).real(), op, arg);
    }
    static int SectorSize(sqlite3_file* f) {
        return Self(f).real()->pMethods->xSectorSize(Self(f).real());
    }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Self(f).real()->pMethods->xDeviceCharacteristics(Self(f).real());
    }

    // Version 1: no shared memory (the store locks exclusively) and no memory mapping.
    static constexpr sqlite3_io_methods kMethods = {1,
                                                    &Close,
                                                    &Read,
                                                    &Write,
                                                    &Truncate,
                                                    &Sync,
                                                    &FileSize,
                                                    &Lock,
                                                    &Unlock,
                                                    &CheckReservedLock,
                                                    &FileControl,
                                                    &SectorSize,
                                                    &DeviceCharacteristics,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr};

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::map<std::string, DiskFile> files_;
    std::recursive_mutex mutex_;
};

// What a cut left, and what had been committed when it came.
struct Cut {
    std::string save, log;
    int frame = 0;            // the frame being played
    int purchasesDone = 0;    // purchases whose commit had returned
    int purchasesSynced = 0;  // purchases in commits the store counted as on the disk
    uint64_t written = 0;     // commits that had returned
    uint64_t synced = 0;      // the store's count of commits on the disk
    bool inCommit = false;    // the cut came during a commit
};

class PowerCutTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("idleward-powercut-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::SetEcho(false);
        RecordingDisk::Get().Install();
    }
    void TearDown() override {
        RecordingDisk::Get().onDiskAccess = nullptr;
        RecordingDisk::Get().Uninstall();
        Log::SetEcho(true);
        Log::Clear();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

constexpr double kFrame = 1.0 / 120.0;

TEST_F(PowerCutTest, ACutAtAnyMomentLosesAtMostTwoSecondsOfIncomeAndNoSyncedPurchase) {
    RecordingDisk& disk = RecordingDisk::Get();
    const std::string path = (dir_ / "save.db").string();
    std::mt19937 rng(20261224);
    std::vector<Cut> cuts;
    // What the frame's thread has done; changed and read with disk.mutex() held.
    int frame = 0, purchasesDone = 0;
    uint64_t written = 0;
    std::vector<uint64_t> purchaseCommit;  // the commit that holds each purchase
    bool inCommit = false;
    const KeyValueStore* playing = nullptr;
    auto takeCut = [&] {
        Cut c;
        // The store's count before the image: the image holds at least what it counts.
        c.synced = playing ? playing->SyncedCount() : 0;
        c.save = disk.AfterCut(path, rng);
        c.log = disk.AfterCut(path + "-wal", rng);
        c.frame = frame;
        c.purchasesDone = purchasesDone;
        c.purchasesSynced = int(std::count_if(purchaseCommit.begin(), purchaseCommit.end(),
                                              [&c](uint64_t n) { return n <= c.synced; }));
        c.written = written;
        c.inCommit = inCommit;
        cuts.push_back(std::move(c));
    };
    // A cut at about one disk access in 40, and between frames about once in 300 frames.
    {
        std::lock_guard<std::recursive_mutex> lock(disk.mutex());
        disk.onDiskAccess = [&] {
            if (std::uniform_int_distribution<int>(0, 39)(rng) == 0) takeCut();
        };
    }

    double now = 0.0;
    {
        KeyValueStore store;
        store.SetClock([&now] { return now; });
        store.SetFrequentKeys({"Money"});
        ASSERT_TRUE(store.Open(path).ok());
        {
            std::lock_guard<std::recursive_mutex> lock(disk.mutex());
            playing = &store;
        }
        // Ten minutes of play: the money is the frame number; a purchase every 2.5 s.
        const int frames = 10 * 60 * 120;
        for (int f = 1; f <= frames; ++f) {
            now = f * kFrame;
            store.SetString("Money", std::to_string(f));
            const bool purchase = f % 300 == 0;
            if (purchase) {
                store.SetInt("bought" + std::to_string(purchasesDone), 1);
                store.SetInt("purchases", purchasesDone + 1);
            }
            {
                std::lock_guard<std::recursive_mutex> lock(disk.mutex());
                frame = f;
                inCommit = true;
            }
            ASSERT_TRUE(store.CommitDue());
            std::lock_guard<std::recursive_mutex> lock(disk.mutex());
            inCommit = false;
            written = store.CommitCount();
            if (purchase) {
                purchaseCommit.push_back(written);
                ++purchasesDone;
            }
            if (std::uniform_int_distribution<int>(0, 299)(rng) == 0) takeCut();
        }
        std::lock_guard<std::recursive_mutex> lock(disk.mutex());
        disk.onDiskAccess = nullptr;
        playing = nullptr;
    }
    ASSERT_GE(cuts.size(), 200u);

    double worstLoss = 0.0, totalLoss = 0.0;
    int inCommitCuts = 0, unsyncedCuts = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        const fs::path image = dir_ / ("cut" + std::to_string(i) + ".db");
        std::ofstream(image, std::ios::binary) << c.save;
        if (!c.log.empty()) std::ofstream(image.string() + "-wal", std::ios::binary) << c.log;
        KeyValueStore s;
        const KeyValueStore::OpenResult r = s.Open(image.string());
        const std::string where =
            "cut " + std::to_string(i) + " at frame " + std::to_string(c.frame) + ": " + r.message;
        // The first cuts may come before the new save was ever synced: a new save then.
        ASSERT_TRUE(r.status == KeyValueStore::OpenStatus::Opened ||
                    (r.status == KeyValueStore::OpenStatus::Created && c.frame <= 1))
            << where;
        // Only the last commit may still be on its way to the disk.
        EXPECT_GE(c.synced + 1, c.written) << where;
        const int purchases = s.GetInt("purchases");
        EXPECT_GE(purchases, c.purchasesSynced) << where;
        EXPECT_LE(purchases, c.purchasesDone + 1) << where;
        for (int p = 0; p < purchases; ++p)
            EXPECT_EQ(s.GetInt("bought" + std::to_string(p)), 1) << where << ", purchase " << p;
        const int money = s.HasKey("Money") ? std::stoi(s.GetString("Money")) : 0;
        const double loss = (c.frame - money) * kFrame;
        EXPECT_GE(money, 0) << where;
        EXPECT_LE(loss, 2 * (KeyValueStore::kFrequentDelay + kFrame)) << where;
        worstLoss = std::max(worstLoss, loss);
        totalLoss += loss;
        inCommitCuts += c.inCommit;
        unsyncedCuts += c.synced < c.written;
        s.Close();
    }
    // The log is checkpointed into the save: it never grew past about half a megabyte.
    EXPECT_LE(disk.largestLog, 600u * 1024u);
    std::printf(
        "%zu cuts (%d during a commit, %d before the last commit's sync): income lost at "
        "worst %.3f s, on average %.3f s; largest log %zu bytes\n",
        cuts.size(), inCommitCuts, unsyncedCuts, worstLoss, totalLoss / double(cuts.size()),
        disk.largestLog);
}

}  // namespace
}  // namespace eng
