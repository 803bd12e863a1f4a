#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// The sync of the save's log to the disk, away from the frame: after the frame loop's commit
// is written (into the operating system's cache), a thread of the store's own asks the disk
// to keep it, and counts the commits the disk holds. At most one sync is under way; the store
// waits for it before it writes the next commit, so only the last commit can be missing after
// a power cut. The page has no threads: there Request syncs at once.
namespace eng::store {

class LogSync {
public:
    LogSync() = default;
    // Waits for the sync under way and ends the thread.
    ~LogSync();
    LogSync(const LogSync&) = delete;
    LogSync& operator=(const LogSync&) = delete;

    // Commit number `commit` is written to the log `file`: keep it on the disk (the thread
    // starts with the first request). The caller has waited for the previous sync (Wait) and
    // touches the file again only after the next Wait.
    void Request(sqlite3_file* file, uint64_t commit);
    // Waits until no sync is under way; SQLite's result of the last sync.
    int Wait();
    // Syncs file on the calling thread (after Wait): commit number `commit` and every one
    // before it are on the disk when it returns SQLITE_OK.
    int SyncNow(sqlite3_file* file, uint64_t commit);
    // Notes commits that are on the disk without a sync of the log (a store in memory).
    void MarkSynced(uint64_t commit) { synced_.store(commit); }
    // The number of the last commit known to be on the disk. Any thread may ask.
    uint64_t Synced() const { return synced_.load(); }
    // Ends the thread (after the sync under way); a later Request starts it again.
    void Stop();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::thread thread_;
    sqlite3_file* file_ = nullptr;  // the log of the requested sync
    uint64_t requested_ = 0;        // the commit to sync (0: none asked)
    bool busy_ = false;             // a sync is asked or under way
    bool stop_ = false;
    int result_ = SQLITE_OK;
    std::atomic<uint64_t> synced_{0};
};

}  // namespace eng::store
