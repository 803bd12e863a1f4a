/*
 * Checks content values against limits and reports a bad one through the reader's Fail with the
 * field and the value found; a value within its limits passes silently.
 */
#include "game/core/ContentLimits.h"

#include <cmath>
#include <sstream>

namespace {

// Default stream output keeps messages short: 0.5 prints as 0.5, where std::to_string would give
// 0.500000.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void ContentLimits::Range(eng::AssetReader& r, std::string_view field, double value, double lo,
                          double hi) {
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    r.Fail(field, "must be from " + Number(lo) + " to " + Number(hi) + ", got " + Number(value));
}

void ContentLimits::Positive(eng::AssetReader& r, std::string_view field, double value, double hi) {
    if (std::isfinite(value) && value > 0.0 && value <= hi) return;
    r.Fail(field, "must be above 0 and at most " + Number(hi) + ", got " + Number(value));
}

void ContentLimits::Position(eng::AssetReader& r, std::string_view field, const eng::Vec3& p) {
    for (int i = 0; i < 3; ++i) {
        // NaN compares false with the limit, so it needs the finite test to be caught. The first
        // bad axis ends the check, giving one message per position.
        if (!std::isfinite(p[i]) || std::fabs(p[i]) > kFarthest) {
            r.Fail(field, "lies too far away (" + Number(p.x) + ", " + Number(p.y) + ", " +
                              Number(p.z) + "); positions stay within " + Number(kFarthest) +
                              " of the origin");
            return;
        }
    }
}

void ContentLimits::Count(eng::AssetReader& r, std::string_view field, size_t n, size_t most) {
    if (n <= most) return;
    r.Fail(field, "has " + std::to_string(n) + " entries, more than the " + std::to_string(most) +
                      " a level may have");
}
