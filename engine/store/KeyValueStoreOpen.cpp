#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFiles.h"

// Opening a save: the lock, a save that cannot be written, a missing or unreadable file.
namespace eng {

namespace fs = std::filesystem;
using namespace store;

KeyValueStore::OpenResult KeyValueStore::Open(const std::string& path) {
    Close();
    OpenResult result;
    auto fail = [&](OpenStatus status, std::string message) {
        CloseDatabase();
        values_.clear();
        if (lockFd_ >= 0) close(lockFd_);
        lockFd_ = -1;
        path_.clear();
        readOnly_ = false;
        result.status = status;
        result.message = std::move(message);
        Log::Error(result.message);
        return result;
    };
    path_ = path;
    newerFormat_ = false;
    unfinished_ = false;
    repairs_.clear();
    bool fatal = false;

    if (path == kInMemory) {
        const std::string problem = OpenDatabase(path, true, &fatal);
        if (!problem.empty())
            return fail(OpenStatus::Failed, "cannot open a store in memory: " + problem);
        result.status = OpenStatus::Created;
        return result;
    }

    // The lock is held as long as the store is open; the system drops it if the program dies.
    const std::string lockPath = path + ".lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int lockError = errno;
    // A folder that takes no new files may still hold a save to read: its lock is taken
    // read-only, and when it has none, no running copy of the game has the save open.
    if (lockFd_ < 0 && IsRefusal(lockError) && FileSize(path) > 0) {
        lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd_ < 0 && errno != ENOENT) {
            return fail(OpenStatus::Failed, "cannot open the save " + path + ": cannot open " +
                                                lockPath + ": " + std::strerror(errno));
        }
    } else if (lockFd_ < 0) {
        return fail(OpenStatus::Failed, "cannot open the save " + path + ": cannot create " +
                                            lockPath + ": " + std::strerror(lockError));
    }
    if (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return fail(OpenStatus::Locked, "the save " + path +
                                                " is in use by another running copy of the game "
                                                "(its lock " +
                                                lockPath + " is held); close that one first");
        }
        return fail(OpenStatus::Failed,
                    "cannot lock the save " + path + ": " + std::strerror(errno));
    }

    // A save holds a few thousand keys, some hundreds of kilobytes: a file far beyond that is
    // not a save to read into memory (a gigabyte took seconds and as much memory). Kept as it is.
    for (const std::string& file : {path, path + "-wal"}) {
        if (const std::intmax_t size = FileSize(file); size > kLargestSave) {
            return fail(OpenStatus::Failed, "cannot open the save " + path + ": " + file + " is " +
                                                std::to_string(size >> 20) +
                                                " MB, far beyond any save of this game (" +
                                                std::to_string(kLargestSave >> 20) +
                                                " MB at most); it was left as it is");
        }
    }
    // One save, one name: SQLite names the log after the name it is given, so a file reached
    // by two hard links would have two logs, and each name would replay its own stale log over
    // what the other committed. Such a file is refused, untouched, before SQLite reads it.
    if (const std::string linked = LinkRefusal(path); !linked.empty())
        return fail(OpenStatus::Failed, "cannot open the save " + path + ": " + linked);

    // An empty or absent file is a new save. SQLite would delete a log file left beside it,
    // so such a file is kept aside instead.
    const bool fresh = FileSize(path) <= 0;
    if (const std::string refusal = fresh ? "" : WriteRefusal(path); !refusal.empty()) {
        // Read, never touched (not even by SQLite's side files), and never moved aside.
        const std::string problem = LoadReadOnly(path);
        if (!problem.empty()) {
            return fail(newerFormat_ ? OpenStatus::Newer : OpenStatus::Failed,
                        "cannot open the save " + path + ": " + refusal +
                            " and it cannot be read (" + problem + "); it was left as it is");
        }
        ReportRepairs(&result, false);
        readOnly_ = true;
        commitFailing_ = true;
        trouble_ = Trouble::ReadOnly;
        lastError_ = refusal;
        result.status = OpenStatus::ReadOnly;
        result.message = "the save " + path + " was read, but " + refusal +
                         "; play goes on and is saved once the file can be written";
        Log::Error(result.message);
        return result;
    }
    std::string orphan;
    if (fresh && FileSize(path + "-wal") > 0) {
        std::string error;
        orphan = MoveAside(path, &error);
        if (orphan.empty()) {
            return fail(OpenStatus::Failed, "cannot move aside " + path + "-wal: " + error);
        }
    }

    std::string problem = OpenDatabase(path, fresh, &fatal);
    if (!problem.empty() && db_ != nullptr &&
        (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_BUSY) {
        // The file itself is locked: another store has it open under another name (a link).
        return fail(OpenStatus::Locked, "the save " + path +
                                            " is in use by another running copy of the game "
                                            "(the file is open under another name); close that "
                                            "one first");
    }
    if (newerFormat_) {
        return fail(OpenStatus::Newer, "the save " + path + " cannot be opened: " + problem +
                                           "; it was left as it is, for that version to open");
    }
    if (problem.empty() && orphan.empty()) {
        result.status = fresh || unfinished_ ? OpenStatus::Created : OpenStatus::Opened;
        ReportRepairs(&result, true);
        return result;
    }
    if (problem.empty()) {
        result.status = OpenStatus::Recovered;
        result.movedTo = orphan;
        result.message = "the save " + path + " was missing but its log " + path +
                         "-wal was there; the log was moved to " + orphan +
                         "-wal and a new save was started";
        Log::Error(result.message);
        return result;
    }
    CloseDatabase();
    values_.clear();
    if (fatal || fresh)
        return fail(OpenStatus::Failed, "cannot open the save " + path + ": " + problem);

    // The file is there but is not a readable save: keep it, start a new one.
    std::string moveError;
    const std::string moved = MoveAside(path, &moveError);
    if (moved.empty()) {
        return fail(OpenStatus::Failed, "the save " + path + " cannot be read (" + problem +
                                            ") and could not be moved aside (" + moveError +
                                            "); it was left as it is");
    }
    const std::string again = OpenDatabase(path, true, &fatal);
    if (!again.empty()) {
        return fail(OpenStatus::Failed, "the save " + path + " cannot be read (" + problem +
                                            "); it was moved to " + moved +
                                            ", but a new save could not be made: " + again);
    }
    result.status = OpenStatus::Recovered;
    result.movedTo = moved;
    result.message = "the save " + path + " could not be read (" + problem + "); it was moved to " +
                     moved + " and a new save was started";
    Log::Error(result.message);
    return result;
}

void KeyValueStore::ReportRepairs(OpenResult* result, bool rewrite) {
    if (repairs_.empty()) return;
    for (const Repair& r : repairs_) Log::Error("KeyValueStore: the save's " + r.what);
    result->repaired = repairs_;
    if (!rewrite) return;
    // The save as it was is kept first: what was dropped may still be wanted.
    std::string error;
    result->repairCopy = KeepCopy("malformed", &error);
    if (result->repairCopy.empty())
        Log::Error("KeyValueStore: no copy of the save " + path_ + " could be kept: " + error);
    if (const std::string problem = RewriteRepairs(); !problem.empty()) {
        Log::Error("KeyValueStore: the repaired values could not be written to " + path_ + ": " +
                   problem + "; they are repaired again at the next start");
    }
}

std::string KeyValueStore::LoadReadOnly(const std::string& path) {
    // SQLite would write beside the file to read its log, or refuse: it reads a private copy.
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "idleward-read-XXXXXX").string();
    if (ec || mkdtemp(folder.data()) == nullptr)
        return std::string("cannot make a folder to read a copy in: ") + std::strerror(errno);
    const std::string copy = folder + "/save.db";
    std::string problem;
    fs::copy_file(path, copy, ec);
    if (!ec && FileSize(path + "-wal") > 0) fs::copy_file(path + "-wal", copy + "-wal", ec);
    for (const std::string& file : {copy, copy + "-wal"}) {
        if (!ec && Exists(file))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    }
    if (ec) problem = "cannot copy it: " + ec.message();
    bool fatal = false;
    if (problem.empty()) problem = OpenDatabase(copy, false, &fatal);
    CloseDatabase();
    fs::remove_all(folder, ec);
    return problem;
}

bool KeyValueStore::ReopenWritable(std::string* why) {
    *why = WriteRefusal(path_);
    if (!why->empty()) return false;
    bool fatal = false;
    if (std::string problem = OpenDatabase(path_, false, &fatal, false); !problem.empty()) {
        CloseDatabase();
        *why = "the save cannot be opened for writing: " + problem;
        return false;
    }
    readOnly_ = false;
    Log::Info("KeyValueStore: the save " + path_ + " can be written again");
    return true;
}

}  // namespace eng
