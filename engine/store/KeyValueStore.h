#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;

namespace eng {

namespace store {
class LogSync;
}  // namespace store

// The persistent key-value store of one save: 32-bit integers and texts under text keys.
// Reads come from a cache filled when the save is opened; writes change the cache at once
// and are written to the file by Commit, all in one transaction that is on the disk (synced)
// when Commit returns, so a crash or a power cut loses at most the writes since the last
// commit and never leaves a half-written save. The frame loop calls CommitDue instead: changes
// to frequent keys (SetFrequentKeys, the balances) wait up to a second and go with the next
// commit, every other change is committed at once. CommitDue only writes its transaction (a
// crash of the program loses nothing written); a thread of the store's own then syncs it to
// the disk, and the next commit waits for that sync first, so a power cut loses at most the
// last commit: about two seconds of the balances, and a purchase only when it came within a
// sync's time of the cut. The file is SQLite in WAL mode with
// exclusive locking; the log is checkpointed into the file every few hundred kilobytes. While a
// store has the save open, no other program or store can open it, by this name or any other
// (a lock file beside it, "<save>.lock", and a lock on the file itself). A file that is not a
// readable save is moved aside to "<save>.broken-<time>", never overwritten or deleted, and a
// new save is started; a save of a newer format than this version's is left as it is and not
// opened. Main thread only (SyncedCount excepted).
// The game's save is a world service: world.Install<KeyValueStore>(), then Open.
class KeyValueStore {
public:
    // The path that opens a store kept in memory only, for tests.
    static constexpr const char* kInMemory = ":memory:";

    enum class OpenStatus {
        Opened,     // an existing save was read
        Created,    // there was no save; a new one was made
        Recovered,  // the file was not a readable save: it was moved aside, a new one made
        ReadOnly,   // the save was read, but it cannot be written: commits fail for now
        Locked,     // another program has this save open; nothing was opened
        Newer,      // a newer version of the game wrote the save; it was left as it is
        Failed,     // the save could not be opened or made (folder, permissions, disk)
    };

    // A row of the save that held what the game never writes (a real number, a NULL, an
    // integer beyond 32 bits, an unknown kind).
    struct Repair {
        std::string key;
        bool kept = false;  // brought into range and kept (else dropped on its own)
        std::string what;   // the key, what it held and what was done, for the log
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        // What happened, naming the files; empty for Opened and Created.
        std::string message;
        // For Recovered: where the unreadable file was moved.
        std::string movedTo;
        // The rows brought into range or dropped, each on its own; every other value is read
        // as it was. Each is also in the error log.
        std::vector<Repair> repaired;
        // When rows were repaired: a copy of the save as it was before, "<save>.malformed-<time>"
        // ("" when none could be made, or the save cannot be written and was not changed).
        std::string repairCopy;

        // True when the store is open and usable.
        bool ok() const {
            return status == OpenStatus::Opened || status == OpenStatus::Created ||
                   status == OpenStatus::Recovered || status == OpenStatus::ReadOnly;
        }
    };

    KeyValueStore();
    // Commits and closes.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the save at path, or a store in memory for kInMemory. A store that
    // is already open is closed first. Problems other than Opened and Created are also
    // written to the error log. Never throws, whatever the file holds.
    OpenResult Open(const std::string& path);
    // Commits what is pending, closes the file and releases the lock. The cache is emptied.
    void Close();
    bool IsOpen() const { return db_ != nullptr || readOnly_; }
    const std::string& Path() const { return path_; }

    // 0 when the key is absent or holds a text.
    int32_t GetInt(std::string_view key) const;
    // "" when the key is absent or holds an integer.
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // Every key, in byte order of the key (a stable order for dumps of the whole save).
    std::vector<std::string> Keys() const;
    // True when the key holds a text (false when it holds an integer or is absent).
    bool IsText(std::string_view key) const;
    // A key holds one value at a time: the last write decides its type.
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);

    // Writes every key changed since the last commit, in one transaction, and syncs it to the
    // disk. Does nothing (and runs no SQL) when nothing changed. On failure the changes stay
    // pending, an error is logged (once until a commit succeeds again) and false is returned.
    bool Commit();
    // The end-of-frame commit: commits when a key other than the frequent ones changed, when
    // the oldest pending change is kFrequentDelay old, or, while commits fail, when the last
    // try is kFrequentDelay old. Otherwise does nothing. False when it tried and failed.
    bool CommitDue();
    size_t PendingCount() const { return dirty_.size(); }
    // Successful commits that wrote something, since the store was made. A program that keeps
    // the file somewhere slower (the web page's copy to the browser's database) follows it.
    uint64_t CommitCount() const { return commits_; }
    // The number of the last commit (as CommitCount counts them) that is known to be on the
    // disk: CommitCount after Commit, at least CommitCount - 1 after CommitDue. Any thread.
    uint64_t SyncedCount() const;
    // Keys whose changes may wait for CommitDue's next timed commit (they change every frame).
    void SetFrequentKeys(std::vector<std::string> keys);
    // Called by every commit that has something to write, before it writes: what it sets goes
    // with that commit (a time stamp that rides along with the changes, never a commit of its
    // own). Not called when nothing changed, except by Close: the last commit of a save that can
    // be written (and is not failing) always carries it.
    void SetBeforeCommit(std::function<void(KeyValueStore&)> hook) {
        beforeCommit_ = std::move(hook);
    }
    // True from a failed commit (or the open of a save that cannot be written) until a commit
    // succeeds; LastError says why.
    bool CommitFailing() const { return commitFailing_; }
    const std::string& LastError() const { return lastError_; }
    // What keeps the commits from going through, in the terms a player would use.
    enum class Trouble {
        None,       // commits go through
        DiskFull,   // the disk has no room left
        ReadOnly,   // the file, its log, its folder or its disk cannot be written
        SizeLimit,  // the file has reached the size limit set for the program's files
        Other,      // another failure of the disk or of the file
    };
    Trouble LastTrouble() const { return trouble_; }

    // The largest save file (and log) that is opened, in bytes; a larger one is refused and
    // left as it is. A save of every level's keys is a few hundred kilobytes.
    static constexpr std::intmax_t kLargestSave = std::intmax_t(64) << 20;

    // The longest a frequent key's change waits in CommitDue, in seconds: what a crash may
    // lose of the balances (a power cut: twice as much, the last commit may not be synced).
    static constexpr double kFrequentDelay = 1.0;
    // The clock CommitDue reads, in seconds; a steady clock unless a test sets another.
    void SetClock(std::function<double()> clock);
    // A second clock for the frequent keys' wait, the game's time in seconds: a run faster than
    // real time (headless) commits them once either clock has gone kFrequentDelay on, so a kill
    // loses at most a second of game time too. None by default.
    void SetGameClock(std::function<double()> clock);

    // Commits, then writes a copy of the whole save beside it, "<save>.<tag>-<time>[-n]" (a
    // name no file has yet), that opens as a save (of a save opened read-only: a copy of its
    // files). Returns its path, or "" with *error set.
    std::string KeepCopy(const std::string& tag, std::string* error);

    // Writes the whole save, as it is after a commit, to a file of the player's choosing: one
    // SQLite file that opens as a save by itself (no log beside it), replacing any file of that
    // name. Refused for a name of the save's own files (OutputClash) and for a save opened
    // read-only. "" on success, else why.
    std::string ExportTo(const std::string& target);

    // Why an import was refused, in terms a program can put in its own words.
    enum class ImportProblem {
        None,
        Unreadable,   // the file cannot be read
        Empty,        // the file is empty, or a save with nothing in it yet
        TooLarge,     // beyond kLargestSave
        NotASave,     // not a save of this game, or damaged
        Newer,        // a save of a newer format than this version's
        Malformed,    // a row holds what the game never writes
        SaveItself,   // the file is this save (or one of its files)
        NotWritable,  // this save cannot be written now, or the backup could not be made
    };
    struct ImportResult {
        ImportProblem problem = ImportProblem::None;
        std::string message;  // what was wrong, naming the file (or the row); "" on success
        std::string backup;   // where the save it replaced was kept
        size_t keys = 0;      // the keys the imported save holds
        bool ok() const { return problem == ImportProblem::None; }
    };
    // Replaces everything this save holds with what the save file at `file` holds, checked
    // first as hostile input: it must be a readable save of this game in this version's format,
    // within kLargestSave, every row as the game writes it (a row that would have to
    // be mended refuses the whole file). The file itself is only read (from a private copy).
    // Before anything changes, the save as it is (pending changes committed) is kept at
    // `backup`, replaced whole, or for "" at "<save>.before-import-<time>". The replacement is
    // one transaction: afterwards the save holds the imported values exactly, or on any failure
    // exactly what it held before. Counts as a commit (CommitCount).
    ImportResult Import(const std::string& file, const std::string& backup = "");

    // Why a program's output file (a report, a picture) must not be written at output with
    // the save at save, or "" when it may: output names the save, its log, its other companion
    // files or its lock, by the same name, another path to it, or a link to it (such a write
    // would overwrite progress). "" for a save kept in memory.
    static std::string OutputClash(const std::string& output, const std::string& save);

    // $XDG_DATA_HOME/idleward/save.db, else $HOME/.local/share/idleward/save.db; the folder
    // is created.
    static std::string DefaultPath();

private:
    struct Value {
        bool isText = false;
        int32_t number = 0;
        std::string text;
        bool dirty = false;
    };
    using Map = std::map<std::string, Value, std::less<>>;

    Value& Write(std::string_view key);
    double Now() const;
    // Opens path with SQLite and, when load is set, reads it into the cache; "" on success,
    // else why the file is not a readable save. Environment failures (permissions, I/O) set
    // *fatal.
    std::string OpenDatabase(const std::string& path, bool fresh, bool* fatal, bool load = true);
    // Reads the save at path, which cannot be written, into the cache from a private copy;
    // "" on success, else why it could not be read.
    std::string LoadReadOnly(const std::string& path);
    // For a save opened read-only: opens it for writing if it can be written now; false with
    // *why set when it cannot.
    bool ReopenWritable(std::string* why);
    // KeepCopy for a save opened read-only: a copy of its files.
    std::string CopyFiles(const std::string& tag, std::string* error) const;
    // The trouble behind a failed write with SQLite's result code.
    Trouble Diagnose(int code) const;
    std::string CreateSchema();
    // Puts the lines of repairs_ into *result and the log; with rewrite, keeps a copy of the
    // save as it was and writes the repaired rows back.
    void ReportRepairs(OpenResult* result, bool rewrite);
    // Reads every row into the cache, noting in repairs_ each row brought into range or
    // dropped; "" on success, else why the file cannot be read.
    std::string LoadAll();
    // Writes the rows of repairs_ back as the cache now holds them (or deletes them); "" on
    // success, else SQLite's reason.
    std::string RewriteRepairs();
    std::string PrepareStatements();
    void CloseDatabase();
    // Writes one row through the prepared upsert (inside the caller's transaction); false when
    // SQLite refused it.
    bool UpsertRow(const std::string& key, const Value& v);
    // Commit and CommitDue: writes the pending changes; with syncNow, syncs them before it
    // returns, else asks the sync thread.
    bool WriteCommit(bool syncNow);
    // Waits for the sync under way; when the last written commit is still not on the disk
    // (a sync failed), syncs here. SQLite's result.
    int FinishSync();
    // The open log whose sync keeps the commits (WAL mode), or nullptr.
    sqlite3_file* LogFile() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int lockFd_ = -1;
    std::string path_;
    Map values_;
    std::vector<Map::iterator> dirty_;
    std::vector<std::string> frequent_;
    bool urgent_ = false;        // a pending change is to a key that is not frequent
    double pendingSince_ = 0.0;  // clock when the oldest pending change was made
    double lastTry_ = 0.0;       // clock of the last failed commit
    std::function<double()> clock_;
    std::function<double()> gameClock_;
    std::function<void(KeyValueStore&)> beforeCommit_;
    double gamePendingSince_ = 0.0;  // game clock when the oldest pending change was made
    bool commitFailing_ = false;
    bool readOnly_ = false;     // the save was read but cannot be written; no file is open
    bool newerFormat_ = false;  // the last file opened has a format above this version's
    bool unfinished_ = false;   // the last file opened was left empty by an unfinished set-up
    Trouble trouble_ = Trouble::None;
    uint64_t commits_ = 0;
    bool syncLog_ = false;  // commits are kept by syncing the log (WAL mode on a file)
    std::unique_ptr<store::LogSync> logSync_;
    std::string lastError_;
    std::vector<Repair> repairs_;  // of the last load
};

}  // namespace eng
