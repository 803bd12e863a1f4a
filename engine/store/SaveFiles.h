#pragma once

#include <cstdint>
#include <string>

// The files of a save on the disk, for the store's own use: names beside the save, sizes, and
// whether the system lets the save be written where it is.
namespace eng::store {

// SQLite's companion files of a save, by the suffix added to its name.
inline constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path);
// The size of the file at path; -1 when there is none.
std::intmax_t FileSize(const std::string& path);
// "<path>.<tag>-<time>[-n]": a name that neither a file nor its companions have yet.
std::string FreeName(const std::string& path, const std::string& tag);
// The folder that holds the file at path.
std::string FolderOf(const std::string& path);
// The errors by which the system refuses a write outright (a read-only file, folder or disk).
bool IsRefusal(int error);
// Why the save at path cannot be written where it is, or "" when it can: the file and its log
// (when there is one) must take writes, and the folder must take the log. Asked by name: opening
// the file and closing it again would drop this program's locks on it.
std::string WriteRefusal(const std::string& path);
// Why the file at path (or its log) cannot be a save by this name, or "" when it can: it has
// more than one name (hard links), so its progress would be split between logs.
std::string LinkRefusal(const std::string& path);
// Renames the file at path (and SQLite's companion files) to a name no file has yet,
// "<path>.broken-<time>[-n]". Returns the new name, or "" with *error set.
std::string MoveAside(const std::string& path, std::string* error);

}  // namespace eng::store
