/*
 * Turns a number of seconds into short text with at most two units.
 */
#include "game/ui/DurationText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

std::string DurationText(double seconds) {
    // NaN and infinities become 0, and the cap keeps the cast to int64_t in range.
    const double clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e15) : 0.0;
    const auto total = int64_t(std::floor(clamped));
    const int64_t h = total / 3600, m = total / 60 % 60, s = total % 60;
    if (h > 0) return std::to_string(h) + " h " + std::to_string(m) + " min";
    if (m > 0 && s > 0) return std::to_string(m) + " min " + std::to_string(s) + " s";
    if (m > 0) return std::to_string(m) + " min";
    return std::to_string(s) + " s";
}
