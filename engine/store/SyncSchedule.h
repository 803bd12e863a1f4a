#pragma once

#include <cstdint>

namespace eng {

// When a save that lives in memory (the page's file system) is copied to lasting storage (the
// browser's database): at once after a frame in which a tap ended, since purchases are taps and
// none may be lost; otherwise once the last copy is `interval` old, so at most that much play is
// lost; and whenever the page is hidden (the browser may end it without warning). Times are the
// real clock's ticks (nanoseconds). The first copy is due `interval` after the first frame.
class SyncSchedule {
public:
    static constexpr int64_t kDefaultInterval = 2'000'000'000;

    explicit SyncSchedule(int64_t interval = kDefaultInterval) : interval_(interval) {}

    // After each frame: true when a copy should start now (and it is counted as started).
    bool AfterFrame(int64_t now, bool tapEnded);
    // The page was hidden: a copy is always due (and counted as started).
    void Hidden(int64_t now) { last_ = now; }

    int64_t interval() const { return interval_; }

private:
    int64_t interval_;
    int64_t last_ = 0;
    bool started_ = false;
};

}  // namespace eng
