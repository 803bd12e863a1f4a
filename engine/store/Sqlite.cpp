/*
 * Wraps SQLite calls so that the store gets plain answers: success as a bool, text through an out
 * parameter. The query helpers finalize their own statements, while Step resets one that the
 * caller keeps for reuse.
 */
#include "engine/store/Sqlite.h"

#include <sqlite3.h>

namespace eng::store {

bool IsEnvironmentError(int code) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ, 266, becomes 10,
    // SQLITE_IOERR.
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

std::string Problem(sqlite3* db, const std::string& what, bool* fatal) {
    *fatal = IsEnvironmentError(sqlite3_extended_errcode(db));
    return what + ": " + sqlite3_errmsg(db);
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool QueryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *out = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    // A query without rows also gives false and leaves *out as it was.
    return rc == SQLITE_ROW;
}

bool CheckFile(sqlite3* db, const char* sql, std::string* verdict) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    *verdict = "ok";
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* line = sqlite3_column_text(stmt, 0);
        const std::string text = line ? reinterpret_cast<const char*>(line) : "";
        if (text == "ok" || text.rfind("CHECK constraint failed", 0) == 0 ||
            text.rfind("NULL value in ", 0) == 0)
            continue;
        *verdict = text;
        break;
    }
    sqlite3_finalize(stmt);
    // SQLITE_ROW means the loop broke off at a complaint, which is still a check that ran. On
    // false the verdict may already say "ok", so the return value has to be looked at first.
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool HoldsNoTable(sqlite3* db) {
    std::string format, tables;
    // A query that fails makes this false, so an unreadable file does not pass for an empty one.
    return QueryText(db, "PRAGMA user_version", &format) && format == "0" &&
           QueryText(db, "SELECT count(*) FROM sqlite_master", &tables) && tables == "0";
}

bool Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Reset after a failure too, so the statement can run again; its bindings stay until they are
    // replaced.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace eng::store
