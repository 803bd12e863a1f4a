/*
 * Writes the changed values held in memory to the SQLite save in one transaction and sees that
 * they reach the disk. dirty_ holds iterators to the changed entries, commits_ counts the
 * transactions, and logSync_ knows how many of those are synced, so a sync that failed or still
 * runs is settled before the next transaction begins. A failure leaves dirty_ as it is for the
 * next try, and Diagnose sorts its cause into a Trouble.
 */
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/LogSync.h"
#include "engine/store/SaveFiles.h"
#include "engine/store/Sqlite.h"

// Writing the pending changes, and what keeps a write from going through.
namespace eng {

using namespace store;

bool KeyValueStore::Commit() {
    return WriteCommit(true);
}

bool KeyValueStore::WriteCommit(bool syncNow) {
    // With nothing pending a call is done, unless syncNow is set and the disk lags behind: with
    // commits_ at 5 and Synced() at 4, it goes on to FinishSync and returns without a transaction.
    if (dirty_.empty() && (!syncNow || logSync_->Synced() >= commits_)) return true;
    // Called before dirty_ is walked, so values the callback changes in the store can still join
    // this transaction.
    if (!dirty_.empty() && beforeCommit_) beforeCommit_(*this);
    // SQLite's reason, with the system's when there is one ("File too large", "No space left")
    // and the extended result code; the trouble behind it is diagnosed at once.
    auto reason = [this] {
        std::string why = sqlite3_errmsg(db_);
        if (const int code = sqlite3_system_errno(db_); code != 0)
            why += std::string(" (") + std::strerror(code) + ")";
        const int code = sqlite3_extended_errcode(db_);
        trouble_ = Diagnose(code);
        why += " [SQLite result " + std::to_string(code) + "]";
        if (trouble_ == Trouble::DiskFull) why += ": the disk is full";
        if (trouble_ == Trouble::ReadOnly) why += ": the file, its log or its folder is read-only";
        if (trouble_ == Trouble::SizeLimit) why += ": the file has reached the file-size limit";
        return why;
    };
    auto failed = [this](const std::string& why) {
        lastError_ = why;
        if (trouble_ == Trouble::None) trouble_ = Trouble::Other;
        lastTry_ = Now();
        // Only the first failure in a row is logged; later ones just update lastError_ and
        // lastTry_.
        if (!commitFailing_) {
            Log::Error("KeyValueStore: " + std::to_string(dirty_.size()) +
                       " changes could not be saved" + (path_.empty() ? "" : " to " + path_) +
                       ": " + why);
        }
        commitFailing_ = true;
        return false;
    };
    // A save read as read-only has no database open, so it is reopened first, without loading: the
    // values in memory are the newer ones.
    if (std::string why; readOnly_ && !ReopenWritable(&why)) {
        trouble_ = Trouble::ReadOnly;
        return failed(why);
    }
    if (db_ == nullptr) return failed("no save is open");
    // The sync of the commit before: a failed one is tried again here.
    auto syncFailed = [this, &failed](int code) {
        trouble_ = Diagnose(code);
        return failed("the save's log could not be kept on the disk [SQLite result " +
                      std::to_string(code) + "]");
    };
    auto succeeded = [this] {
        if (commitFailing_) Log::Info("KeyValueStore: the save " + path_ + " is written again");
        commitFailing_ = false;
        trouble_ = Trouble::None;
        lastError_.clear();
        return true;
    };
    if (const int rc = FinishSync(); rc != SQLITE_OK) return syncFailed(rc);
    if (dirty_.empty()) return succeeded();
    if (!Step(begin_)) return failed(reason());
    for (const Map::iterator& it : dirty_) {
        if (!UpsertRow(it->first, it->second)) {
            // Read before the rollback, because the next SQLite call replaces the connection's
            // error.
            const std::string why = reason();
            Step(rollback_);
            return failed(why);
        }
    }
    if (!Step(commit_)) {
        const std::string why = reason();
        // SQLite may have rolled back by itself after the failed COMMIT; autocommit is off only
        // while the transaction is still open.
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
        return failed(why);
    }
    for (const Map::iterator& it : dirty_) it->second.dirty = false;
    dirty_.clear();
    urgent_ = false;
    ++commits_;
    if (!syncLog_) {
        logSync_->MarkSynced(commits_);  // kept by the commit itself
    } else if (sqlite3_file* log = LogFile(); log == nullptr) {
        // The rows are committed and no longer dirty here, so after a failed sync the next Commit
        // repeats only the sync.
        return syncFailed(SQLITE_IOERR_FSYNC);
    } else if (syncNow) {
        if (const int rc = logSync_->SyncNow(log, commits_); rc != SQLITE_OK) return syncFailed(rc);
    } else {
        // Only requested: the FinishSync of a later call collects the outcome.
        logSync_->Request(log, commits_);
    }
    return succeeded();
}

bool KeyValueStore::UpsertRow(const std::string& key, const Value& v) {
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so key and v must outlive the
    // step, until the bindings are cleared.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, v.isText ? 1 : 0);
    if (v.isText) {
        sqlite3_bind_null(upsert_, 3);
        sqlite3_bind_text(upsert_, 4, v.text.data(), static_cast<int>(v.text.size()),
                          SQLITE_STATIC);
    } else {
        sqlite3_bind_int64(upsert_, 3, v.number);
        sqlite3_bind_null(upsert_, 4);
    }
    const bool ok = Step(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
}

int KeyValueStore::FinishSync() {
    const int rc = logSync_->Wait();
    // Synced() decides, not rc: whatever the wait left unsynced is synced here on the calling
    // thread.
    if (logSync_->Synced() >= commits_) return SQLITE_OK;
    sqlite3_file* log = LogFile();
    if (log == nullptr) return rc != SQLITE_OK ? rc : SQLITE_IOERR_FSYNC;
    return logSync_->SyncNow(log, commits_);
}

sqlite3_file* KeyValueStore::LogFile() const {
    sqlite3_file* log = nullptr;
    if (db_ == nullptr || !syncLog_ ||
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK)
        return nullptr;
    return log != nullptr && log->pMethods != nullptr ? log : nullptr;
}

KeyValueStore::Trouble KeyValueStore::Diagnose(int code) const {
    // The low byte is the primary code: 1032 (SQLITE_READONLY_DBMOVED) & 0xff is 8,
    // SQLITE_READONLY.
    switch (code & 0xff) {
        case SQLITE_FULL:
            return Trouble::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return Trouble::ReadOnly;
        default:
            break;
    }
    // A failed write says no more: the files, the folder and the limits are asked.
    if (!WriteRefusal(path_).empty()) return Trouble::ReadOnly;
    const std::string folder = FolderOf(path_);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // Within a checkpoint's worth of pages of the limit: the next transaction may not fit.
        const std::intmax_t size = std::max(FileSize(path_), FileSize(path_ + "-wal"));
        // The limit holds per file, so the larger one counts. If kCheckpointPages were 1000, the
        // margin would be 4,096,000 bytes, and a limit of 10,000,000 would be reported from
        // 5,904,000 on. A negative size must be ruled out before the unsigned cast.
        if (size >= 0 && static_cast<rlim_t>(size) + kCheckpointPages * 4096 >= limit.rlim_cur)
            return Trouble::SizeLimit;
    }
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return Trouble::DiskFull;
    return Trouble::Other;
}

}  // namespace eng
