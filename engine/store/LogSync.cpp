/*
 * Hands the sync of a log file to a worker thread and reports its result. Request leaves the file
 * and commit number under the mutex and wakes Run, which syncs and then releases whoever is
 * blocked in Wait. There is room for one request, so a caller has to Wait before the next.
 */
#include "engine/store/LogSync.h"

namespace eng::store {

namespace {

int SyncFile(sqlite3_file* file) {
    return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
}

}  // namespace

LogSync::~LogSync() {
    Stop();
}

void LogSync::Request(sqlite3_file* file, uint64_t commit) {
#ifdef __EMSCRIPTEN__
    result_ = SyncNow(file, commit);
#else
    std::unique_lock<std::mutex> lock(mutex_);
    file_ = file;
    requested_ = commit;
    busy_ = true;
    if (!thread_.joinable()) {
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    lock.unlock();
    wake_.notify_one();
#endif
}

int LogSync::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
    return result_;
}

int LogSync::SyncNow(sqlite3_file* file, uint64_t commit) {
    Wait();
    const int rc = SyncFile(file);
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = rc;
    if (rc == SQLITE_OK && commit > synced_.load()) synced_.store(commit);
    return rc;
}

void LogSync::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) return;
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void LogSync::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || requested_ != 0; });
        // A request still pending when Stop is called is synced first; the thread ends on the
        // following pass.
        if (requested_ == 0) return;  // stopped with nothing left to sync
        sqlite3_file* file = file_;
        const uint64_t commit = requested_;
        requested_ = 0;
        // The mutex is free during the slow sync, while busy_ stays true and keeps Wait blocked.
        lock.unlock();
        const int rc = SyncFile(file);
        lock.lock();
        result_ = rc;
        if (rc == SQLITE_OK && commit > synced_.load()) synced_.store(commit);
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace eng::store
