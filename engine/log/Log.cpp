/*
 * Stores log messages in one process-wide list and, while echo is on, prints each to stderr. The
 * three level methods feed Write; the queries read the same list, so what they can find depends on
 * Clear and on the trimming in Write.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace eng {

namespace {
// A function-local static is built on first use, so logging works even from other static
// initialisers.
std::vector<Log::Entry>& Store() {
    static std::vector<Log::Entry> entries;
    return entries;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
constexpr size_t kMaxEntries = 10000;
}  // namespace

void Log::Info(const std::string& text) {
    Write(Level::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(Level::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(Level::Error, text);
}

const std::vector<Log::Entry>& Log::Entries() {
    return Store();
}

std::vector<std::string> Log::Errors() {
    std::vector<std::string> out;
    for (const Entry& e : Store()) {
        if (e.level == Level::Error) out.push_back(e.text);
    }
    return out;
}

bool Log::HasError(const std::string& fragment) {
    for (const Entry& e : Store()) {
        if (e.level == Level::Error && e.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::Clear() {
    Store().clear();
}
void Log::SetEcho(bool echo) {
    Echo() = echo;
}

void Log::Write(Level level, const std::string& text) {
    auto& entries = Store();
    // At the limit of 10000 the oldest 5000 go at once, so the cost of erasing is paid rarely, and
    // the new entry becomes number 5001.
    if (entries.size() >= kMaxEntries)
        entries.erase(entries.begin(), entries.begin() + kMaxEntries / 2);
    entries.push_back({level, text});
    if (Echo()) {
        const char* tag = level == Level::Error     ? "error"
                          : level == Level::Warning ? "warning"
                                                    : "info";
        std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
    }
}

}  // namespace eng
