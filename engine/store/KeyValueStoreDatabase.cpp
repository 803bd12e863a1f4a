#include <sqlite3.h>

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/LogSync.h"
#include "engine/store/Sqlite.h"

// The SQLite file behind a store: its set-up and its checks.
namespace eng {

using namespace store;

std::string KeyValueStore::OpenDatabase(const std::string& path, bool fresh, bool* fatal,
                                        bool load) {
    *fatal = false;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string problem =
            db_ ? Problem(db_, "cannot open", fatal) : "cannot open: out of memory";
        if (!db_) *fatal = true;
        return problem;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is known to be a save this version reads, closing it must not copy its
    // log into it: a save that is refused is left byte for byte as it was.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Exclusive locking, set before the first read: the first read locks the file itself (so
    // no other store reaches it through a link), the lock is kept until the store closes, and
    // the log's index lives in this program's memory, with no lock calls per transaction.
    if (path != kInMemory && !Exec(db_, "PRAGMA locking_mode = EXCLUSIVE"))
        return Problem(db_, "cannot lock", fatal);

    if (fresh) {
        std::string problem = CreateSchema();
        if (!problem.empty()) {
            *fatal = true;
            return problem;
        }
    } else {
        std::string id;
        if (!QueryText(db_, "PRAGMA application_id", &id))
            return Problem(db_, "not readable", fatal);
        if (id == "0" && HoldsNoTable(db_)) {
            // A program ended during the first set-up of a new save, before its first commit,
            // and SQLite rolled the set-up back: nothing was saved yet, so a new save is made.
            Log::Info("KeyValueStore: " + path + " was left empty by an unfinished set-up");
            if (std::string problem = CreateSchema(); !problem.empty()) {
                *fatal = true;
                return problem;
            }
            unfinished_ = true;
            fresh = true;
        } else {
            if (id != std::to_string(kApplicationId)) return "it is not a save of this game";
            std::string format;
            if (!QueryText(db_, "PRAGMA user_version", &format))
                return Problem(db_, "not readable", fatal);
            if (format != std::to_string(kFormat)) {
                // A later version of the game may have changed the file in ways this one cannot
                // see: such a save is left to that version, not moved aside.
                const std::string known = std::to_string(kFormat);
                newerFormat_ = std::strtoll(format.c_str(), nullptr, 10) > kFormat;
                if (newerFormat_) {
                    return "it was written by a newer version of the game (save format " + format +
                           ", this version reads format " + known + ")";
                }
                return "it has save format " + format + ", this program reads format " + known;
            }
            std::string check;
            if (!CheckFile(db_, "PRAGMA integrity_check", &check))
                return Problem(db_, "damaged", fatal);
            if (check != "ok") return "damaged: " + check;
        }
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (path != kInMemory) {
        std::string mode;
        if (!QueryText(db_, "PRAGMA journal_mode = WAL", &mode)) {
            return Problem(db_, "cannot switch to WAL mode", fatal);
        }
        if (mode != "wal") {
            Log::Warning("KeyValueStore: " + path + " stays in journal mode " + mode);
        }
        // In WAL mode a commit only writes the log; the store syncs it (Commit at once,
        // CommitDue on its sync thread). SQLite still syncs the log before each checkpoint and
        // the file after it, so the log is never reused before the file holds it.
        syncLog_ = mode == "wal";
        const std::string settings =
            std::string("PRAGMA synchronous = ") + (syncLog_ ? "NORMAL" : "FULL") +
            "; PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages) +
            "; PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimit);
        if (!Exec(db_, settings.c_str())) return Problem(db_, "cannot set up the log", fatal);
    }
    if (std::string problem = PrepareStatements(); !problem.empty()) {
        *fatal = false;
        return problem;
    }
    return fresh || !load ? "" : LoadAll();
}

std::string KeyValueStore::CreateSchema() {
    // One transaction: a crash here leaves an empty file, which reads as no save.
    const std::string sql = "BEGIN; PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kFormat) + "; " + kSchema +
                            "; COMMIT;";
    if (!Exec(db_, sql.c_str())) {
        std::string problem = std::string("cannot create the save: ") + sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK");
        return problem;
    }
    return "";
}

std::string KeyValueStore::PrepareStatements() {
    const struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } statements[] = {
        {"BEGIN", &begin_}, {kUpsert, &upsert_}, {"COMMIT", &commit_}, {"ROLLBACK", &rollback_}};
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
            SQLITE_OK) {
            return std::string("the table of values is not as expected: ") + sqlite3_errmsg(db_);
        }
    }
    return "";
}

void KeyValueStore::CloseDatabase() {
    // The sync under way ends before its log is closed; a closed save has nothing left to sync.
    logSync_->Stop();
    logSync_->MarkSynced(commits_);
    syncLog_ = false;
    for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace eng
