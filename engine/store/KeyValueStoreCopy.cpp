/*
 * Makes copies of a save under a free name beside it, checks output paths against the save's own
 * files, and works out the default save path. KeepCopy commits first and lets SQLite write the
 * copy; for a read-only save, which has no open database, it falls back on copying the files
 * themselves. Both return the copy's path, or an empty string with the reason in error.
 */
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFiles.h"

// Copies of a save kept beside it, where the save lives by default, and the names no other
// output may take.
namespace eng {

namespace fs = std::filesystem;
using namespace store;

std::string KeyValueStore::CopyFiles(const std::string& tag, std::string* error) const {
    // No program writes the file while it is read-only: its bytes are the save.
    const std::string target = FreeName(path_, tag);
    std::error_code ec;
    const auto writable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read;
    // The log may hold commits the main file lacks, so it is copied too, under the target's name
    // plus "-wal", where SQLite looks for it.
    for (const char* suffix : {"", "-wal"}) {
        if (*suffix != '\0' && FileSize(path_ + suffix) <= 0) continue;
        fs::copy_file(path_ + suffix, target + suffix, ec);
        // copy_file carries the source's mode over, so a copy of a read-only save would be
        // read-only as well.
        if (!ec) fs::permissions(target + suffix, writable, ec);
        if (ec) {
            *error = ec.message();
            fs::remove(target, ec);
            fs::remove(target + "-wal", ec);
            return "";
        }
    }
    return target;
}

std::string KeyValueStore::KeepCopy(const std::string& tag, std::string* error) {
    if (readOnly_) return CopyFiles(tag, error);
    if (db_ == nullptr || path_ == kInMemory) {
        *error = "the save is not a file";
        return "";
    }
    // Values still in memory are unknown to SQLite, so they are committed before the copy is made.
    if (!Commit()) {
        *error = lastError_;
        return "";
    }
    const std::string target = FreeName(path_, tag);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        // Bound as a parameter, so a quote in the path needs no escaping.
        sqlite3_bind_text(stmt, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        std::error_code ec;
        // A failed VACUUM INTO can leave a partial file, which must not pass for a copy.
        fs::remove(target, ec);
        return "";
    }
    return target;
}

// Returns an empty string when there is no clash. For a save /s/save.db, the output /s/save.db-wal
// is refused even while no log exists, because the names are compared as well as the files.
std::string KeyValueStore::OutputClash(const std::string& output, const std::string& save) {
    if (save.empty() || save == kInMemory || output.empty()) return "";
    std::error_code ec;
    const fs::path out = fs::weakly_canonical(output, ec);
    const bool outExists = fs::exists(output, ec);
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
        const std::string file = save + suffix;
        // The same file by any path or link, or the name a file of the save will be made under.
        const bool same = (outExists && fs::exists(file, ec) && fs::equivalent(output, file, ec)) ||
                          (!out.empty() && out == fs::weakly_canonical(file, ec));
        if (!same) continue;
        const std::string what = *suffix == '\0'                  ? "the save"
                                 : std::string(suffix) == ".lock" ? "the save's lock"
                                 : std::string(suffix) == "-wal"  ? "the save's log"
                                                                  : "a file of the save";
        return output + " is " + what + " (" + file + "); writing it would overwrite progress";
    }
    return "";
}

std::string KeyValueStore::DefaultPath() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is ignored. With it unset and HOME=/home/p, the result is
    // /home/p/.local/share/idleward/save.db.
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
    // The path is returned all the same; opening a save there then reports the failure.
    if (ec) Log::Error("KeyValueStore: cannot create " + dir.string() + ": " + ec.message());
    return (dir / "save.db").string();
}

}  // namespace eng
