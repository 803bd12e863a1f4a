/*
 * Keeps a save in memory and writes its changes to a SQLite file in transactions. Open takes a
 * lock file, loads the rows into values_ and settles whether the save is opened, created, only
 * read or set aside; the getters then need memory alone. The setters go through Write, which
 * queues changed entries in dirty_, and Commit or CommitDue upserts that queue. A failed commit
 * keeps the queue for the next try. While the save is read-only no database stays open, until
 * Commit finds that the file takes writes again.
 */
#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/log/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Marks a SQLite file as an Idleward save ("IDLW").
constexpr int kApplicationId = 0x49444C57;
// Stored as user_version. OpenDatabase accepts this number alone, and Open moves a save with
// another one aside, so raising it without a conversion step sets existing saves aside.
constexpr int kFormat = 1;

// The log is copied into the file once it holds this many pages (4 KB each), and cut back to
// kLogSizeLimit bytes after, so it stays a few hundred kilobytes.
constexpr int kCheckpointPages = 64;
constexpr int kLogSizeLimit = 512 * 1024;

constexpr const char* kSchema =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"  // 0 integer, 1 text
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID";

// The parameters are key, kind, integer and text, in the order in which Commit binds them. The
// column that is not in use is overwritten with null, so a key that changes its type keeps no old
// value.
constexpr const char* kUpsert =
    "INSERT INTO kv (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "text_value = excluded.text_value";

// Failures of the surroundings rather than of the file's content: the file is left alone.
bool IsEnvironmentError(int code) {
    // An extended code carries its primary code in the low byte: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Code and message describe the latest call on the connection, so this must run before any other
// call on it.
std::string Problem(sqlite3* db, const std::string& what, bool* fatal) {
    *fatal = IsEnvironmentError(sqlite3_extended_errcode(db));
    return what + ": " + sqlite3_errmsg(db);
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of the first row of a query, as text; false when the query fails.
bool QueryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *out = text ? reinterpret_cast<const char*>(text) : "";
    }
    // The text had to be copied out first: finalizing frees the column's buffer.
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW;
}

// Runs a statement that yields no rows. The reset makes it ready for its next use, and the answer
// comes from the step itself.
bool Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

// Changes to the system's date do not move this clock, so the commit delays can neither shrink nor
// stretch with them. Only differences between two readings mean anything.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Looks at the name itself without following a link, so a link that leads nowhere still counts as
// taken.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The size of the file at path; -1 when there is none.
std::intmax_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::intmax_t>(size);
}

// In UTC, with the largest unit first, so names with the same prefix sort by age.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// SQLite finds these files by the name of the database plus the suffix, so they must be renamed or
// copied together with it, under the same new name.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// "<path>.<tag>-<time>[-n]": a name that neither a file nor its companions have yet.
std::string FreeName(const std::string& path, const std::string& tag) {
    // The first try has no number, the next ones end in -2, -3 and so on. The companions are
    // checked too, because SQLite would take a stray log beside the new name for the file's own.
    const std::string base = path + "." + tag + "-" + Timestamp();
    std::string target = base;
    for (int n = 2;; ++n) {
        bool taken = Exists(target);
        for (const char* suffix : kCompanions) taken = taken || Exists(target + suffix);
        if (!taken) return target;
        target = base + "-" + std::to_string(n);
    }
}

// The folder that holds the file at path.
std::string FolderOf(const std::string& path) {
    // A bare file name such as save.db has no parent, and the current folder stands in for it.
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// The errors by which the system refuses a write outright (a read-only file, folder or disk).
bool IsRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Why the save at path cannot be written where it is, or "" when it can: the file and its log
// (when there is one) must take writes, and the folder must take the log. Asked by name: opening
// the file and closing it again would drop this program's locks on it.
std::string WriteRefusal(const std::string& path) {
    // Only refusals count here. Other errors of access are passed over and left to show up when
    // the file is really used.
    for (const std::string& file : {path, path + "-wal"}) {
        if (Exists(file) && ::access(file.c_str(), W_OK) != 0 && IsRefusal(errno))
            return file + " cannot be written (" + std::strerror(errno) + ")";
    }
    const std::string folder = FolderOf(path);
    // Creating a file in a folder takes both the right to write it and the right to enter it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && IsRefusal(errno))
        return "the folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    return "";
}

// Renames the file at path (and SQLite's companion files) to a name no file has yet,
// "<path>.broken-<time>[-n]". Returns the new name, or "" with *error set.
std::string MoveAside(const std::string& path, std::string* error) {
    // One name is chosen before the first rename, so the save and its log still belong together
    // afterwards.
    const std::string target = FreeName(path, "broken");
    std::error_code ec;
    // The save itself may be absent, when only its log was left behind; then just the companions
    // move.
    if (Exists(path)) {
        fs::rename(path, target, ec);
        if (ec) {
            *error = ec.message();
            return "";
        }
    }
    for (const char* suffix : kCompanions) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            Log::Warning("KeyValueStore: could not move " + path + suffix +
                         " aside: " + ec.message());
        }
    }
    return target;
}

}  // namespace

// Pending changes get one last commit here, but a failure can only be logged.
KeyValueStore::~KeyValueStore() {
    Close();
}

// The order matters: the lock file comes first, so that no other copy of the game is at work while
// the files are checked, moved or created. The check for writing comes before SQLite touches
// anything, and a stray log is moved before a new database could take it up.
KeyValueStore::OpenResult KeyValueStore::Open(const std::string& path) {
    Close();
    OpenResult result;
    // Brings the store back to the closed state, with the lock released, so that Open can be
    // called again.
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
    bool fatal = false;

    // A store in memory has no file to share, so it needs no lock, no log and no recovery.
    if (path == kInMemory) {
        const std::string problem = OpenDatabase(path, true, &fatal);
        if (!problem.empty())
            return fail(OpenStatus::Failed, "cannot open a store in memory: " + problem);
        result.status = OpenStatus::Created;
        return result;
    }

    // A file-size limit must make a write fail (and the commit report it), not end the program.
    signal(SIGXFSZ, SIG_IGN);
    // The lock is held as long as the store is open; the system drops it if the program dies.
    const std::string lockPath = path + ".lock";
    // Close-on-exec keeps child programs from inheriting the descriptor, which would hold the lock
    // after this program has ended.
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Kept at once, since the calls below may overwrite errno.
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
    // Does not wait: a lock held elsewhere comes back at once as EWOULDBLOCK. An exclusive flock
    // also works on the descriptor opened read-only above.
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

    // An empty or absent file is a new save. SQLite would delete a log file left beside it,
    // so such a file is kept aside instead.
    const bool fresh = FileSize(path) <= 0;
    // A new save skips this check: it has no content to play on from, so a folder that refuses
    // writes ends in Failed instead.
    if (const std::string refusal = fresh ? "" : WriteRefusal(path); !refusal.empty()) {
        // Read, never touched (not even by SQLite's side files), and never moved aside.
        const std::string problem = LoadReadOnly(path);
        if (!problem.empty()) {
            return fail(OpenStatus::Failed, "cannot open the save " + path + ": " + refusal +
                                                " and it cannot be read (" + problem +
                                                "); it was left as it is");
        }
        readOnly_ = true;
        // Set from the start, so CommitDue retries at most once per kFrequentDelay and the first
        // commit that succeeds is logged as the save being written again.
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
    // Must come before CloseDatabase, as the error code is read from the open connection. A busy
    // file belongs to someone else and must not be moved aside.
    if (!problem.empty() && db_ != nullptr &&
        (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_BUSY) {
        // The file itself is locked: another store has it open under another name (a link).
        return fail(OpenStatus::Locked, "the save " + path +
                                            " is in use by another running copy of the game "
                                            "(the file is open under another name); close that "
                                            "one first");
    }
    if (problem.empty() && orphan.empty()) {
        result.status = fresh ? OpenStatus::Created : OpenStatus::Opened;
        return result;
    }
    if (problem.empty()) {
        result.status = OpenStatus::Recovered;
        // Only the log was moved, so the file to look for is this name with -wal added.
        result.movedTo = orphan;
        result.message = "the save " + path + " was missing but its log " + path +
                         "-wal was there; the log was moved to " + orphan +
                         "-wal and a new save was started";
        Log::Error(result.message);
        return result;
    }
    // The connection has to be closed before the files are renamed under it.
    CloseDatabase();
    values_.clear();
    // A full disk or a failed read says nothing against the content, so moving the save aside
    // would cost the player a good one. A new save has nothing worth keeping.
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
    // The path is free now, so this creates an empty save; the lock file, which has its own name,
    // is still held.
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

// Fills values_ and leaves no database open; the copy and its folder are removed whether or not
// reading worked.
std::string KeyValueStore::LoadReadOnly(const std::string& path) {
    // SQLite would write beside the file to read its log, or refuse: it reads a private copy.
    std::error_code ec;
    // mkdtemp replaces the X characters in place and creates the folder for this user alone.
    std::string folder = (fs::temp_directory_path(ec) / "idleward-read-XXXXXX").string();
    if (ec || mkdtemp(folder.data()) == nullptr)
        return std::string("cannot make a folder to read a copy in: ") + std::strerror(errno);
    const std::string copy = folder + "/save.db";
    std::string problem;
    fs::copy_file(path, copy, ec);
    // Commits that were not yet copied back live only in the log; without it the newest changes
    // would be missing.
    if (!ec && FileSize(path + "-wal") > 0) fs::copy_file(path + "-wal", copy + "-wal", ec);
    // A copy takes over the mode of a read-only original, but OpenDatabase opens its file for
    // writing.
    for (const std::string& file : {copy, copy + "-wal"}) {
        if (!ec && Exists(file))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    }
    if (ec) problem = "cannot copy it: " + ec.message();
    bool fatal = false;
    if (problem.empty()) problem = OpenDatabase(copy, false, &fatal);
    // Closes the connection before its files are deleted. The loaded values stay, as CloseDatabase
    // touches only the connection and its statements.
    CloseDatabase();
    fs::remove_all(folder, ec);
    return problem;
}

// Commit calls this on each try while the save is read-only. On failure the store stays read-only,
// with the reason in *why.
bool KeyValueStore::ReopenWritable(std::string* why) {
    *why = WriteRefusal(path_);
    if (!why->empty()) return false;
    bool fatal = false;
    // Opened without loading: values_ already holds the save plus the changes made since, and a
    // failed load would clear it while dirty_ still points into it.
    if (std::string problem = OpenDatabase(path_, false, &fatal, false); !problem.empty()) {
        CloseDatabase();
        *why = "the save cannot be opened for writing: " + problem;
        return false;
    }
    readOnly_ = false;
    Log::Info("KeyValueStore: the save " + path_ + " can be written again");
    return true;
}

// Returns the problem, or an empty text on success. *fatal tells Open that the file must stay
// where it is. After a failure db_ may still be set, so that the caller can ask for the error
// code; the caller then has to call CloseDatabase.
std::string KeyValueStore::OpenDatabase(const std::string& path, bool fresh, bool* fatal,
                                        bool load) {
    *fatal = false;
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use the
    // store at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string problem =
            db_ ? Problem(db_, "cannot open", fatal) : "cannot open: out of memory";
        // SQLite hands back a connection even when opening fails, except when it has no memory for
        // one.
        if (!db_) *fatal = true;
        return problem;
    }
    sqlite3_extended_result_codes(db_, 1);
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
        // The first real read: a file that is no database fails here with SQLITE_NOTADB, which is
        // not an error of the surroundings, so Open moves it aside.
        if (!QueryText(db_, "PRAGMA application_id", &id))
            return Problem(db_, "not readable", fatal);
        if (id != std::to_string(kApplicationId)) return "it is not a save of this game";
        std::string format;
        if (!QueryText(db_, "PRAGMA user_version", &format))
            return Problem(db_, "not readable", fatal);
        if (format != std::to_string(kFormat)) {
            return "it has save format " + format + ", this program reads format " +
                   std::to_string(kFormat);
        }
        std::string check;
        // A sound file gives the single row "ok"; otherwise the first row describes the first
        // damage found, and that one is reported.
        if (!QueryText(db_, "PRAGMA quick_check", &check)) return Problem(db_, "damaged", fatal);
        if (check != "ok") return "damaged: " + check;
    }
    if (path != kInMemory) {
        std::string mode;
        if (!QueryText(db_, "PRAGMA journal_mode = WAL", &mode)) {
            return Problem(db_, "cannot switch to WAL mode", fatal);
        }
        if (mode != "wal") {
            Log::Warning("KeyValueStore: " + path + " stays in journal mode " + mode);
        }
        // Every commit is synced to the disk before it returns.
        const std::string settings =
            "PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = " +
            std::to_string(kCheckpointPages) +
            "; PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimit);
        if (!Exec(db_, settings.c_str())) return Problem(db_, "cannot set up the log", fatal);
    }
    // Preparing the statements also proves that the table has the expected columns, so a wrong one
    // shows up now and not at the first commit.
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
        // The message is taken before the rollback, which would replace it.
        std::string problem = std::string("cannot create the save: ") + sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK");
        return problem;
    }
    return "";
}

// Statements prepared before a failure stay in their members until CloseDatabase finalizes them.
// The persistent flag tells SQLite that they will be kept and reused.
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

// Loads all or nothing: one bad row makes the whole save count as unreadable, rather than letting
// the game go on with a part of it.
std::string KeyValueStore::LoadAll() {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM kv", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        return std::string("the table of values is not as expected: ") + sqlite3_errmsg(db_);
    }
    std::string problem;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The length comes from SQLite and not from the terminator, so a key with a zero byte
        // inside is kept whole.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int kind = sqlite3_column_int(stmt, 1);
        Value value;
        // SQLite lets a column hold values of other types, so the stored type is checked along
        // with kind. A row of kind 0 whose int_value is null or text counts as malformed.
        if (kind == 0 && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
            const int64_t n = sqlite3_column_int64(stmt, 2);
            // Values are 32 bits wide in memory: 2147483648, one above the maximum, is refused
            // rather than cut to a wrong number.
            if (n < std::numeric_limits<int32_t>::min() ||
                n > std::numeric_limits<int32_t>::max()) {
                problem = "the integer under \"" + key + "\" is out of range";
                break;
            }
            value.number = static_cast<int32_t>(n);
        } else if (kind == 1 && sqlite3_column_type(stmt, 3) == SQLITE_TEXT) {
            value.isText = true;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
            value.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 3)));
        } else {
            problem = "the value under \"" + key + "\" is malformed";
            break;
        }
        values_.emplace(std::move(key), std::move(value));
    }
    // A loop left by break has set a problem already; otherwise anything but SQLITE_DONE means
    // that reading stopped early.
    if (problem.empty() && rc != SQLITE_DONE) {
        problem = std::string("damaged: ") + sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    if (!problem.empty()) values_.clear();
    return problem;
}

// Can be called on a half-opened or closed store, since finalizing a null statement does nothing.
// The statements go first, because they belong to the connection.
void KeyValueStore::CloseDatabase() {
    for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::Close() {
    // Comes first because Commit needs the path, the connection and the queue. If it fails, the
    // pending changes are lost with the clearing below.
    if (IsOpen()) Commit();
    CloseDatabase();
    // Released only after the database is closed, so the next holder does not meet a file still in
    // use.
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
    values_.clear();
    dirty_.clear();
    path_.clear();
    urgent_ = false;
    commitFailing_ = false;
    readOnly_ = false;
    trouble_ = Trouble::None;
    lastError_.clear();
}

// A missing key and a text both read as 0; HasKey and IsText tell them apart from a stored 0.
int32_t KeyValueStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() || it->second.isText ? 0 : it->second.number;
}

// Numbers are not converted: a key that holds an integer reads as an empty text.
std::string KeyValueStore::GetString(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() || !it->second.isText ? std::string() : it->second.text;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

bool KeyValueStore::IsText(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.isText;
}

// Returns the entry for the caller to fill, already marked as changed; the new value is not
// compared with the old one. dirty_ holds iterators into values_, so an entry must not be erased
// while it is queued.
KeyValueStore::Value& KeyValueStore::Write(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    // The flag keeps an entry from being queued twice: five writes to one key before a commit
    // become one row.
    if (!it->second.dirty) {
        // Holds the time of the oldest pending change, so later writes do not push the commit
        // further back.
        if (dirty_.empty()) pendingSince_ = Now();
        it->second.dirty = true;
        dirty_.push_back(it);
    }
    // One key outside the frequent list makes the whole queue due at the next CommitDue.
    if (!urgent_ && std::find(frequent_.begin(), frequent_.end(), key) == frequent_.end())
        urgent_ = true;
    return it->second;
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    Value& v = Write(key);
    v.isText = false;
    v.number = value;
    v.text.clear();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Value& v = Write(key);
    v.isText = true;
    v.number = 0;
    v.text.assign(value);
}

// Writes the whole queue in one transaction, so the file gets all the changes or none. An empty
// queue is a success, even while the save is read-only.
bool KeyValueStore::Commit() {
    if (dirty_.empty()) return true;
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
        // Covers failures that no diagnosis has named, such as having no save open.
        if (trouble_ == Trouble::None) trouble_ = Trouble::Other;
        lastTry_ = Now();
        // Logged once per run of failures, or a full disk would fill the log with retries;
        // lastError_ is still renewed each time.
        if (!commitFailing_) {
            Log::Error("KeyValueStore: " + std::to_string(dirty_.size()) +
                       " changes could not be saved" + (path_.empty() ? "" : " to " + path_) +
                       ": " + why);
        }
        commitFailing_ = true;
        return false;
    };
    // Each commit on a read-only save first tries to get it back for writing, and the queue is
    // written only if that works.
    if (std::string why; readOnly_ && !ReopenWritable(&why)) {
        trouble_ = Trouble::ReadOnly;
        return failed(why);
    }
    if (db_ == nullptr) return failed("no save is open");
    if (!Step(begin_)) return failed(reason());
    for (const Map::iterator& it : dirty_) {
        const std::string& key = it->first;
        const Value& v = it->second;
        // SQLITE_STATIC makes SQLite use the bytes in place, without a copy. They belong to the
        // map entry, which does not change before the step below.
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
        // Lets go of the pointers into the entry, whose text may be changed by the next SetString.
        sqlite3_clear_bindings(upsert_);
        if (!ok) {
            // Asked for before the rollback, which would overwrite SQLite's error.
            const std::string why = reason();
            Step(rollback_);
            return failed(why);
        }
    }
    if (!Step(commit_)) {
        const std::string why = reason();
        // Some failed commits have already been rolled back by SQLite. Autocommit is off only
        // while a transaction is still open, and only then is there something to roll back.
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
        return failed(why);
    }
    // Entries count as saved only after the COMMIT has succeeded; until then each path out leaves
    // the queue whole for another try.
    for (const Map::iterator& it : dirty_) it->second.dirty = false;
    dirty_.clear();
    urgent_ = false;
    ++commits_;
    if (commitFailing_) Log::Info("KeyValueStore: the save " + path_ + " is written again");
    commitFailing_ = false;
    trouble_ = Trouble::None;
    lastError_.clear();
    return true;
}

// Turns an SQLite code into a cause. The clear codes are answered directly; for the others the
// checks run from refused writes over the file-size limit to free space, and the first that fits
// wins.
KeyValueStore::Trouble KeyValueStore::Diagnose(int code) const {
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
        // The margin is 64 * 4096 = 262144 bytes: under a limit of 1000000, a file or log of
        // 737856 bytes or more counts as having reached it.
        if (size >= 0 && static_cast<rlim_t>(size) + kCheckpointPages * 4096 >= limit.rlim_cur)
            return Trouble::SizeLimit;
    }
    struct statvfs disk {};
    // f_bavail counts the blocks open to ordinary users, which can reach 0 while some are still
    // reserved for root.
    if (statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return Trouble::DiskFull;
    return Trouble::Other;
}

// Meant to be called again and again. False means that changes cannot be saved at present; true
// may also mean that they are still waiting for their delay.
bool KeyValueStore::CommitDue() {
    if (dirty_.empty()) return true;
    const double now = Now();
    if (commitFailing_) return now - lastTry_ < kFrequentDelay ? false : Commit();
    // Changes to frequent keys alone are gathered for kFrequentDelay, counted from the first of
    // them.
    if (!urgent_ && now - pendingSince_ < kFrequentDelay) return true;
    return Commit();
}

// Applies to later writes only: a queue that is already urgent stays so until it is committed.
void KeyValueStore::SetFrequentKeys(std::vector<std::string> keys) {
    frequent_ = std::move(keys);
}

// Times already noted came from the clock before, so set it before the first change is written.
void KeyValueStore::SetClock(std::function<double()> clock) {
    clock_ = std::move(clock);
}

double KeyValueStore::Now() const {
    return clock_ ? clock_() : SteadySeconds();
}

std::string KeyValueStore::CopyFiles(const std::string& tag, std::string* error) const {
    // No program writes the file while it is read-only: its bytes are the save.
    const std::string target = FreeName(path_, tag);
    std::error_code ec;
    const auto writable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read;
    for (const char* suffix : {"", "-wal"}) {
        // A missing or empty log is passed over, while the save itself has to be copied.
        if (*suffix != '\0' && FileSize(path_ + suffix) <= 0) continue;
        fs::copy_file(path_ + suffix, target + suffix, ec);
        if (!ec) fs::permissions(target + suffix, writable, ec);
        if (ec) {
            *error = ec.message();
            // A save without its log could lack the newest commits, so half a copy is removed
            // rather than left behind.
            fs::remove(target, ec);
            fs::remove(target + "-wal", ec);
            return "";
        }
    }
    return target;
}

std::string KeyValueStore::KeepCopy(const std::string& tag, std::string* error) {
    // This copies the bytes on disk; changes still waiting in memory are not in it.
    if (readOnly_) return CopyFiles(tag, error);
    if (db_ == nullptr || path_ == kInMemory) {
        *error = "the save is not a file";
        return "";
    }
    // Commits first, so the copy includes the pending changes; if they cannot be saved, no copy is
    // made.
    if (!Commit()) {
        *error = lastError_;
        return "";
    }
    const std::string target = FreeName(path_, tag);
    sqlite3_stmt* stmt = nullptr;
    // Writes the content, including what is still in the log, as one complete file that needs no
    // companions. SQLite refuses a target that already has content, hence the free name.
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        // What was written before the failure is no usable copy, so it is removed.
        std::error_code ec;
        fs::remove(target, ec);
        return "";
    }
    return target;
}

std::string KeyValueStore::DefaultPath() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The XDG rules say that a relative path here is to be ignored, so it falls through to HOME.
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (home != nullptr && *home != '\0') {
        base = fs::path(home) / ".local" / "share";
    } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        base = fs::path(pw->pw_dir) / ".local" / "share";
    } else {
        base = ".";
    }
    const fs::path dir = base / "idleward";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Only logged: the path is still returned, and Open reports the failure if the file cannot be
    // made there.
    if (ec) Log::Error("KeyValueStore: cannot create " + dir.string() + ": " + ec.message());
    return (dir / "save.db").string();
}

}  // namespace eng
