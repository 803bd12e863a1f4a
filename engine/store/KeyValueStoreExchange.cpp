/*
 * Exports the save to a file and imports another in its place. Both go through VacuumInto, which
 * gives the player a complete file on export and makes the backup on import. Import checks the
 * file from the outside, opens a private copy with a second store, and touches the current save
 * only once that copy has loaded without repairs. It then commits, backs up, replaces the rows in
 * one transaction, and swaps the map in memory last.
 */
#include <sqlite3.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFiles.h"
#include "engine/store/Sqlite.h"

// A save taken out to a file of the player's choosing, and one brought in from such a file.
namespace eng {

namespace fs = std::filesystem;
using namespace store;

namespace {

// Writes the store's database into target, whole, through a file beside it that is renamed
// over target once complete (an existing target is replaced, never left half-written).
std::string VacuumInto(sqlite3* db, const std::string& target) {
    // Beside the target means on the same file system, where the rename can replace it in one
    // step.
    const std::string part = FreeName(target, "part");
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, part.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    std::error_code ec;
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(db);
        fs::remove(part, ec);
        return why;
    }
    fs::rename(part, target, ec);
    if (ec) {
        fs::remove(part, ec);
        return "cannot write " + target + ": " + ec.message();
    }
    return "";
}

bool StartsLikeSqlite(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    // The 16 bytes are the 15 characters and the closing zero, which the literal supplies. A
    // missing or shorter file fails the count. This shows only that it is an SQLite file;
    // OpenDatabase checks whose it is.
    return in.gcount() == sizeof head && std::memcmp(head, "SQLite format 3", 16) == 0;
}

}  // namespace

std::string KeyValueStore::ExportTo(const std::string& target) {
    if (db_ == nullptr) {
        return readOnly_ ? "the save cannot be written where it is, so it cannot be exported; "
                           "copy its file instead"
                         : "no save is open";
    }
    // Checked before anything is written, since the rename in VacuumInto would replace the save
    // itself.
    if (const std::string clash = OutputClash(target, path_); !clash.empty()) return clash;
    if (!Commit()) return "the save's last changes cannot be committed: " + lastError_;
    return VacuumInto(db_, target);
}

KeyValueStore::ImportResult KeyValueStore::Import(const std::string& file,
                                                  const std::string& backup) {
    ImportResult result;
    auto refuse = [&](ImportProblem problem, std::string why) {
        result.problem = problem;
        result.message = "cannot import " + file + ": " + why + "; the save was not changed";
        // The player's file, not a fault of the program.
        Log::Warning("KeyValueStore: " + result.message);
        return result;
    };
    if (db_ == nullptr) return refuse(ImportProblem::NotWritable, "the save cannot be written now");
    // The clash check serves for input too: it also catches the save's log or lock, and links to
    // them.
    if (const std::string clash = OutputClash(file, path_); !clash.empty())
        return refuse(ImportProblem::SaveItself, "it is this save's own file");
    const std::intmax_t size = FileSize(file);
    if (size < 0) return refuse(ImportProblem::Unreadable, "there is no such file");
    if (size == 0) return refuse(ImportProblem::Empty, "the file is empty");
    if (size > kLargestSave || FileSize(file + "-wal") > kLargestSave) {
        return refuse(ImportProblem::TooLarge,
                      "it is " + std::to_string(size >> 20) + " MB, far beyond any save (" +
                          std::to_string(kLargestSave >> 20) + " MB at most)");
    }
    if (!StartsLikeSqlite(file))
        return refuse(ImportProblem::NotASave, "it is not a save of this game");

    // The file is read from a private copy: opening it where it is would let SQLite write
    // beside it, and a file that changes while it is read would be read half old, half new.
    std::error_code ec;
    // mkdtemp replaces the six X's in place and makes a folder only this user can enter, hence the
    // writable string.
    std::string folder = (fs::temp_directory_path(ec) / "idleward-import-XXXXXX").string();
    if (ec || mkdtemp(folder.data()) == nullptr) {
        return refuse(ImportProblem::Unreadable,
                      std::string("no folder to read it in: ") + std::strerror(errno));
    }
    const std::string copy = folder + "/save.db";
    fs::copy_file(file, copy, ec);
    // The log goes along under the matching name, or commits not yet in the main file would be
    // missing from the import.
    if (!ec && FileSize(file + "-wal") > 0) fs::copy_file(file + "-wal", copy + "-wal", ec);
    if (ec) {
        fs::remove_all(folder, ec);
        return refuse(ImportProblem::Unreadable, "it cannot be read: " + ec.message());
    }
    Map imported;
    std::string problem;
    ImportProblem kind = ImportProblem::None;
    {
        // Read as a save is read, but quietly and never mended or moved: whatever is wrong
        // with it refuses the file.
        KeyValueStore candidate;
        bool fatal = false;
        const std::string unreadable = candidate.OpenDatabase(copy, false, &fatal);
        // Asked first: a newer format also comes back as a problem that is not fatal, and would
        // otherwise be reported as NotASave.
        if (candidate.newerFormat_) {
            kind = ImportProblem::Newer;
            problem = "it was written by a newer version of the game";
        } else if (candidate.unfinished_) {
            // OpenDatabase succeeds here, having made a fresh schema in the copy. Without this
            // case the import would go through with no keys and empty the player's save.
            kind = ImportProblem::Empty;
            problem = "it holds no saved game";
        } else if (!unreadable.empty()) {
            kind = fatal ? ImportProblem::Unreadable : ImportProblem::NotASave;
            problem = fatal
                          ? "it cannot be read (" + unreadable + ")"
                          : "it is not a save of this game, or it is damaged (" + unreadable + ")";
        } else if (!candidate.repairs_.empty()) {
            const std::string& what = candidate.repairs_.front().what;
            kind = ImportProblem::Malformed;
            // Only the part before the first ';' is quoted, or the whole text if there is none.
            // With three repairs the message ends "(and 2 more rows ...".
            problem = "its " + what.substr(0, what.find(';'));
            if (candidate.repairs_.size() > 1) {
                problem += " (and " + std::to_string(candidate.repairs_.size() - 1) +
                           " more rows are not as the game writes them)";
            }
        } else {
            imported = std::move(candidate.values_);
        }
        candidate.values_.clear();
        // Closed before the folder that holds its files is removed.
        candidate.CloseDatabase();
    }
    fs::remove_all(folder, ec);
    if (kind != ImportProblem::None) return refuse(kind, problem);

    // The save as it is now, kept first.
    if (!Commit()) {
        return refuse(ImportProblem::NotWritable,
                      "the save's last changes cannot be committed: " + lastError_);
    }
    // A free name is picked when no backup path is given; a given one is used as it stands, and a
    // file already there is replaced.
    const std::string keep = backup.empty() ? FreeName(path_, "before-import") : backup;
    if (const std::string why = VacuumInto(db_, keep); !why.empty())
        return refuse(ImportProblem::NotWritable, "no backup of the save could be made: " + why);

    // One transaction, so a failure at any row brings the old rows back. The DELETE is needed
    // because the upserts alone would leave keys that the imported save does not have.
    bool ok = Exec(db_, "BEGIN") && Exec(db_, "DELETE FROM kv");
    for (auto it = imported.begin(); ok && it != imported.end(); ++it)
        ok = UpsertRow(it->first, it->second);
    ok = ok && Step(commit_);
    if (!ok) {
        // Taken before the rollback, which would replace the message.
        const std::string why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
        return refuse(ImportProblem::NotWritable, "it could not be written into the save: " + why +
                                                      " (the save as it was is also at " + keep +
                                                      ")");
    }
    for (auto& [key, value] : imported) value.dirty = false;
    // Only after the COMMIT, so a refused import leaves the values in memory alone. dirty_ points
    // into the map replaced here and must not keep entries from it.
    values_ = std::move(imported);
    dirty_.clear();
    urgent_ = false;
    // Counts the import as a commit, so that FinishSync sees work to do: with both at 7, commits_
    // becomes 8 while Synced() is still 7. Without it, FinishSync would return at once.
    ++commits_;
    // On the disk before the import is reported done, as a Commit is.
    if (const int rc = FinishSync(); rc != SQLITE_OK) {
        // The rows stay committed, and as Synced() remains behind commits_, the next Commit tries
        // the sync again.
        trouble_ = Diagnose(rc);
        lastError_ = "the imported save could not be kept on the disk [SQLite result " +
                     std::to_string(rc) + "]";
        commitFailing_ = true;
        Log::Error("KeyValueStore: " + lastError_);
    }
    result.backup = keep;
    result.keys = values_.size();
    Log::Info("KeyValueStore: imported " + file + " into " + path_ + " (" +
              std::to_string(result.keys) + " keys); the save it replaced is kept at " + keep);
    return result;
}

}  // namespace eng
