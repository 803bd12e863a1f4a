/*
 * Turns the rows of the kv table into the store's values in memory, then writes back the ones that
 * needed mending. LoadAll steps through the table and hands each row to ReadRow, which picks
 * ReadInteger or ReadText by the kind column, or by which value column is filled when the kind is
 * unknown. The Row that comes back says whether to keep the value and notes what was wrong. Rows
 * with a note are listed in repairs_, which RewriteRepairs turns into upserts and deletes, so
 * LoadAll has to run first.
 */
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/LogSync.h"
#include "engine/store/Sqlite.h"

// Reading every value of a save, row by row: a row that holds what no version of the game
// writes is brought into range or dropped on its own, and the rest of the save is kept.
namespace eng {

using namespace store;

namespace {

// Held in 64 bits so that a value beyond 32 bits can be compared and clamped before it is
// narrowed.
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// The text is fetched before its length, because the fetch may convert the value and the length
// must be that of the converted bytes. Passing the length keeps zero bytes inside a text; NULL
// gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// A stored value as the log names it: "the text \"abc\"", "the real number 3.5", ...
std::string Describe(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return "the integer " + std::to_string(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            return "the real number " + ColumnText(stmt, column);
        case SQLITE_TEXT: {
            const std::string text = ColumnText(stmt, column);
            return text.size() > 40 ? "a text of " + std::to_string(text.size()) + " bytes"
                                    : "the text \"" + text + "\"";
        }
        case SQLITE_BLOB:
            return "a blob of " + std::to_string(sqlite3_column_bytes(stmt, column)) + " bytes";
        default:
            return "no value (NULL)";
    }
}

// A decimal integer with an optional sign and surrounding spaces, clamped to 64 bits.
bool ParseInteger(const std::string& text, int64_t* out) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const size_t digitsFrom = i;
    int64_t n = 0;
    // The clamp sits inside the loop so that n * 10 cannot overflow, however many digits follow:
    // "99999999999" stops at 2147483648, one past kMax, and the caller's clamp makes that
    // 2147483647.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = std::min<int64_t>(n * 10 + (text[i] - '0'), kMax + 1);
    if (i == digitsFrom) return false;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // Anything left over, as in "12abc" or "3.5", refuses the whole text and leaves *out
    // untouched.
    if (i != text.size()) return false;
    *out = negative ? -n : n;
    return true;
}

// What one row becomes.
struct Row {
    bool keep = true;
    bool isText = false;
    int32_t number = 0;
    std::string text;
    std::string note;  // what was wrong and what was done; "" for a sound row
};

Row ReadInteger(sqlite3_stmt* stmt) {
    Row row;
    int64_t n = 0;
    switch (sqlite3_column_type(stmt, 2)) {
        case SQLITE_INTEGER:
            n = sqlite3_column_int64(stmt, 2);
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, 2);
            if (std::isnan(d)) {
                row.keep = false;
                break;
            }
            // Cut toward zero (-3.9 becomes -3) and clamped while still a double, since casting a
            // double that int64_t cannot hold is undefined.
            n = static_cast<int64_t>(std::clamp(std::trunc(d), double(kMin), double(kMax)));
            row.note = "held " + Describe(stmt, 2) + " where a whole number belongs";
            break;
        }
        case SQLITE_TEXT:
            if (!ParseInteger(ColumnText(stmt, 2), &n)) row.keep = false;
            row.note = "held " + Describe(stmt, 2) + " where a whole number belongs";
            break;
        default:
            row.keep = false;
            break;
    }
    if (!row.keep) {
        row.note = "held " + Describe(stmt, 2) + " where a whole number belongs; it was dropped";
        return row;
    }
    const int64_t fixed = std::clamp(n, kMin, kMax);
    // Only a stored integer gets here without a note: 3000000000 becomes 2147483647 and is noted
    // now.
    if (fixed != n && row.note.empty())
        row.note = "held " + Describe(stmt, 2) + ", beyond the range of a 32-bit number";
    row.number = static_cast<int32_t>(fixed);
    if (!row.note.empty()) row.note += "; it is now " + std::to_string(row.number);
    return row;
}

Row ReadText(sqlite3_stmt* stmt) {
    Row row;
    row.isText = true;
    switch (sqlite3_column_type(stmt, 3)) {
        case SQLITE_TEXT:
            row.text = ColumnText(stmt, 3);
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            row.text = ColumnText(stmt, 3);
            row.note = "held " + Describe(stmt, 3) +
                       " where a text belongs; it is now the text \"" + row.text + "\"";
            break;
        default:
            row.keep = false;
            row.note = "held " + Describe(stmt, 3) + " where a text belongs; it was dropped";
            break;
    }
    return row;
}

Row ReadRow(sqlite3_stmt* stmt) {
    // SQLite converts a kind held as a text such as "abc" to 0, so the type is checked too; by its
    // number alone such a row would pass for an integer.
    const bool kindIsNumber = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER;
    const int64_t kind = sqlite3_column_int64(stmt, 1);
    if (kindIsNumber && kind == 0) return ReadInteger(stmt);
    if (kindIsNumber && kind == 1) return ReadText(stmt);
    // An unknown kind: the one value column that holds something says what the value is.
    const bool hasNumber = sqlite3_column_type(stmt, 2) != SQLITE_NULL;
    const bool hasText = sqlite3_column_type(stmt, 3) != SQLITE_NULL;
    const std::string unknown = "had the unknown kind " + Describe(stmt, 1);
    Row row;
    // Equal means that both columns are filled or both are NULL, so nothing tells which one to
    // read.
    if (hasNumber == hasText) {
        row.keep = false;
        row.note = unknown + (hasNumber ? " and two values" : " and no value") + "; it was dropped";
        return row;
    }
    row = hasNumber ? ReadInteger(stmt) : ReadText(stmt);
    if (!row.keep) {
        // Only the front of the inner note is kept: "held a blob of 12 bytes where a whole number
        // belongs; it was dropped" is cut to "held a blob of 12 bytes".
        row.note =
            unknown + " and " + row.note.substr(0, row.note.find(" where")) + "; it was dropped";
        return row;
    }
    // Set even when the value itself was sound, so LoadAll lists the row as a repair. Kind 7 with
    // 5 in int_value gives "had the unknown kind the integer 7; it was read as 5".
    row.note = unknown + "; it was read as " +
               (row.isText ? "the text \"" + row.text + "\"" : std::to_string(row.number)) +
               (row.note.empty() ? "" : " (it " + row.note + ")");
    return row;
}

}  // namespace

std::string KeyValueStore::LoadAll() {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM kv", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        return std::string("the table of values is not as expected: ") + sqlite3_errmsg(db_);
    }
    repairs_.clear();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = ColumnText(stmt, 0);
        Row row = ReadRow(stmt);
        // Listed before the row can be skipped, so that RewriteRepairs also learns which keys to
        // delete. The key is copied here because it is moved into values_ below.
        if (!row.note.empty()) repairs_.push_back({key, row.keep, "\"" + key + "\" " + row.note});
        if (!row.keep) continue;
        Value value;
        value.isText = row.isText;
        value.number = row.number;
        value.text = std::move(row.text);
        values_.emplace(std::move(key), std::move(value));
    }
    std::string problem;
    // Any end but SQLITE_DONE means the table was read only in part; the values and repairs
    // gathered so far are then cleared, so half a save is not taken for a whole one.
    if (rc != SQLITE_DONE) problem = std::string("damaged: ") + sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (!problem.empty()) {
        values_.clear();
        repairs_.clear();
    }
    return problem;
}

std::string KeyValueStore::RewriteRepairs() {
    // The values brought into range are written as they are now read; the rows dropped are
    // taken out, so the next start reads a sound save. All in one transaction.
    sqlite3_stmt* drop = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &drop, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    bool ok = Step(begin_);
    for (const Repair& r : repairs_) {
        if (!ok) break;
        if (r.kept) {
            // LoadAll put the key of each kept repair into values_, and it must still be there,
            // since the iterator is used without a check.
            ok = UpsertRow(r.key, values_.find(r.key)->second);
        } else {
            // SQLITE_STATIC makes SQLite use the key's bytes in place, so repairs_ must not change
            // until the statement has run.
            sqlite3_bind_text(drop, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
            ok = Step(drop);
        }
    }
    ok = ok && Step(commit_);
    // The message is copied before the rollback, which would replace it with its own result.
    std::string problem = ok ? "" : sqlite3_errmsg(db_);
    // Autocommit is off only while a transaction is open. It is already on when the begin failed
    // or when SQLite rolled back by itself, and then there is nothing to undo.
    if (!ok && !sqlite3_get_autocommit(db_)) Step(rollback_);
    sqlite3_finalize(drop);
    // Kept on the disk at once, as a commit is.
    if (sqlite3_file* log = LogFile(); ok && log != nullptr) {
        // The transaction is already committed here, so a failed sync undoes nothing and is only
        // reported.
        if (const int rc = logSync_->SyncNow(log, commits_); rc != SQLITE_OK)
            problem = "the repaired rows could not be kept on the disk [SQLite result " +
                      std::to_string(rc) + "]";
    }
    return problem;
}

}  // namespace eng
