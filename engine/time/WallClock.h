#pragma once

#include <cstdint>
#include <functional>

namespace eng {

// The time of day as whole seconds since 1970 (UTC): what the game compares with the time it was
// last played. A world service, so that whoever runs the world decides where the time comes
// from: the system's clock by default, any source a test or a headless run sets (a fixed value,
// the game clock), and a shift on top (a run that starts "as if an hour had passed").
class WallClock {
public:
    using Source = std::function<double()>;  // seconds since 1970

    // The seconds since 1970 now: the source's, plus the shift, rounded down.
    int64_t Now() const;

    // The system's clock: the default.
    static double SystemSeconds();

    void SetSource(Source source) { source_ = source ? std::move(source) : Source(SystemSeconds); }
    // Moves the clock by `seconds` (negative: back), on top of any earlier shift.
    void Shift(int64_t seconds) { shift_ += seconds; }
    int64_t shift() const { return shift_; }

private:
    Source source_ = SystemSeconds;
    int64_t shift_ = 0;
};

}  // namespace eng
