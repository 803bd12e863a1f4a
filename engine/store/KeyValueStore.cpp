/*
 * Answers reads from an in-memory map and turns writes into a list of pending entries, then
 * decides when that list is due to be written. Both setters go through Write, which marks the
 * entry dirty, notes the time of the first pending change and raises urgent_ for a key outside the
 * frequent list. CommitDue weighs that state against the clocks. Close commits before it empties
 * the map, because dirty_ holds iterators into it.
 */
#include "engine/store/KeyValueStore.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/store/LogSync.h"

namespace eng {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

KeyValueStore::KeyValueStore() : logSync_(std::make_unique<store::LogSync>()) {}

KeyValueStore::~KeyValueStore() {
    Close();
}

void KeyValueStore::Close() {
    if (IsOpen()) {
        // The last commit of a save that can be written always carries what the hook sets.
        if (beforeCommit_ && !readOnly_ && !commitFailing_) beforeCommit_(*this);
        Commit();
    }
    CloseDatabase();
    // Released after the database is closed, so another store that gets the lock does not meet a
    // file still open here.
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

int32_t KeyValueStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() || it->second.isText ? 0 : it->second.number;
}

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

KeyValueStore::Value& KeyValueStore::Write(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    if (!it->second.dirty) {
        // Only the first change of a batch sets the times, so later writes cannot keep postponing
        // the commit.
        if (dirty_.empty()) {
            pendingSince_ = Now();
            if (gameClock_) gamePendingSince_ = gameClock_();
        }
        // The flag keeps a key written many times to one entry in dirty_; inserting into a
        // std::map leaves the stored iterators valid.
        it->second.dirty = true;
        dirty_.push_back(it);
    }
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

bool KeyValueStore::CommitDue() {
    if (dirty_.empty()) return true;
    const double now = Now();
    // While commits fail, even an urgent change waits: after a try at 20.0, a call at 20.5 returns
    // false untried and one at 21.0 runs Commit.
    if (commitFailing_) return now - lastTry_ < kFrequentDelay ? false : Commit();
    const bool gameWaitOver = gameClock_ && gameClock_() - gamePendingSince_ >= kFrequentDelay;
    // True here means still waiting: a frequent change made at 10.0 stays pending at 10.4 and is
    // written at 11.0, or earlier if the game clock has moved a full second.
    if (!urgent_ && now - pendingSince_ < kFrequentDelay && !gameWaitOver) return true;
    return WriteCommit(false);
}

uint64_t KeyValueStore::SyncedCount() const {
    return logSync_->Synced();
}

void KeyValueStore::SetFrequentKeys(std::vector<std::string> keys) {
    frequent_ = std::move(keys);
}

void KeyValueStore::SetClock(std::function<double()> clock) {
    clock_ = std::move(clock);
}

void KeyValueStore::SetGameClock(std::function<double()> clock) {
    gameClock_ = std::move(clock);
    // Restarts the game-time wait, since a reading from the previous clock cannot be compared with
    // this one.
    if (gameClock_) gamePendingSince_ = gameClock_();
}

double KeyValueStore::Now() const {
    return clock_ ? clock_() : SteadySeconds();
}

}  // namespace eng
