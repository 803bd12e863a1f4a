/*
 * Answers questions about a save's files by name, without opening them, and moves a broken save
 * out of the way. MoveAside asks FreeName for a target that is unused with each companion suffix
 * too, then renames the save and its companions to it.
 */
#include "engine/store/SaveFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/log/Log.h"

namespace eng::store {

namespace fs = std::filesystem;

namespace {

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

}  // namespace

bool Exists(const std::string& path) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling symbolic link still counts as a
    // taken name.
    return fs::exists(fs::symlink_status(path, ec));
}

std::intmax_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::intmax_t>(size);
}

std::string FreeName(const std::string& path, const std::string& tag) {
    const std::string base = path + "." + tag + "-" + Timestamp();
    std::string target = base;
    // The time is only exact to the second, so a second move within it finds the base name taken
    // and tries "-2", then "-3".
    for (int n = 2;; ++n) {
        bool taken = Exists(target);
        for (const char* suffix : kCompanions) taken = taken || Exists(target + suffix);
        if (!taken) return target;
        target = base + "-" + std::to_string(n);
    }
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

bool IsRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

std::string WriteRefusal(const std::string& path) {
    for (const std::string& file : {path, path + "-wal"}) {
        // A log that does not exist is passed over, and errors other than a refusal are not
        // reported here.
        if (Exists(file) && ::access(file.c_str(), W_OK) != 0 && IsRefusal(errno))
            return file + " cannot be written (" + std::strerror(errno) + ")";
    }
    const std::string folder = FolderOf(path);
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && IsRefusal(errno))
        return "the folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    return "";
}

std::string LinkRefusal(const std::string& path) {
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0 || info.st_nlink <= 1) continue;
        return file + " has " + std::to_string(info.st_nlink) +
               " names (hard links), and a save must have one, or progress made under one name "
               "is lost under another; remove the other names (find them with find -samefile " +
               file + ") and start again; it was left as it is";
    }
    return "";
}

std::string MoveAside(const std::string& path, std::string* error) {
    const std::string target = FreeName(path, "broken");
    std::error_code ec;
    if (Exists(path)) {
        // The save goes first: if its rename fails, nothing has moved yet and the companions still
        // match it.
        fs::rename(path, target, ec);
        if (ec) {
            *error = ec.message();
            return "";
        }
    }
    for (const char* suffix : kCompanions) {
        if (!Exists(path + suffix)) continue;
        // SQLite finds a log by the database's name plus the suffix, so each companion keeps its
        // suffix under the new name. A failure here is only logged, as the save has already moved.
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            Log::Warning("KeyValueStore: could not move " + path + suffix +
                         " aside: " + ec.message());
        }
    }
    return target;
}

}  // namespace eng::store
