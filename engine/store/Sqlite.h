#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

// The save's layout in SQLite and small helpers over SQLite's calls, for the store's own use.
namespace eng::store {

// Marks a SQLite file as an Idleward save ("IDLW").
inline constexpr int kApplicationId = 0x49444C57;
inline constexpr int kFormat = 1;

// The log is copied into the file once it holds this many pages (4 KB each), and cut back to
// kLogSizeLimit bytes after, so it stays a few hundred kilobytes.
inline constexpr int kCheckpointPages = 64;
inline constexpr int kLogSizeLimit = 512 * 1024;

inline constexpr const char* kSchema =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"  // 0 integer, 1 text
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID";

inline constexpr const char* kUpsert =
    "INSERT INTO kv (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "text_value = excluded.text_value";

// Failures of the surroundings rather than of the file's content: the file is left alone.
bool IsEnvironmentError(int code);
// "<what>: <SQLite's message>"; *fatal tells whether the surroundings are at fault.
std::string Problem(sqlite3* db, const std::string& what, bool* fatal);
bool Exec(sqlite3* db, const char* sql);
// The first column of the first row of a query, as text; false when the query fails.
bool QueryText(sqlite3* db, const char* sql, std::string* out);
// Runs a check of the file (sql: "PRAGMA quick_check" or "PRAGMA integrity_check") and sets
// *verdict to "ok" or to its first complaint about the file's structure. Complaints about the
// values of single rows (a CHECK or NOT NULL constraint) are left to the reading of the rows,
// which mends such a row on its own. False when the check cannot run.
bool CheckFile(sqlite3* db, const char* sql, std::string* verdict);
// True when the file holds no table and no format: a database whose making never finished.
bool HoldsNoTable(sqlite3* db);
// Steps a statement that returns no rows and resets it; true when it ran to the end.
bool Step(sqlite3_stmt* stmt);

}  // namespace eng::store
