/*
 * Turns a list of points into a curve that can be walked at nearly even speed. Both Build
 * overloads store the points and call Sample, which fills the table of cumulative lengths.
 * Evaluate searches that table for a distance and hands the span and parameter it finds to
 * SpanPoint.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace eng {

void CatmullRomPath::Build(const glm::vec3& first, const std::vector<glm::vec3>& rest,
                           int resolution) {
    points_.clear();
    points_.push_back(first);
    points_.insert(points_.end(), rest.begin(), rest.end());
    Sample(resolution);
}

void CatmullRomPath::Build(const std::vector<glm::vec3>& points, int resolution) {
    points_.assign(points.begin(), points.end());
    Sample(resolution);
}

// Point i, with the curve continued straight beyond both ends.
glm::vec3 CatmullRomPath::Control(long i) const {
    const long n = long(points_.size());
    // Mirrors the second point through the first: x = 1 and x = 3 give x = -1. This needs two
    // points, which SpanPoint checks beforehand.
    if (i < 0) return 2.0f * points_[0] - points_[1];
    if (i >= n) return 2.0f * points_[size_t(n - 1)] - points_[size_t(n - 2)];
    return points_[size_t(i)];
}

glm::vec3 CatmullRomPath::SpanPoint(size_t span, float t) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1) return points_[0];
    span = std::min(span, spanCount() - 1);
    const long i = long(span);
    const glm::vec3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void CatmullRomPath::Sample(int resolution) {
    resolution_ = std::max(resolution, 1);
    lengths_.clear();
    if (points_.size() < 2) return;
    lengths_.push_back(0.0f);
    glm::vec3 previous = points_[0];
    for (size_t span = 0; span < spanCount(); ++span) {
        for (int k = 1; k <= resolution_; ++k) {
            // A span's last sample is the stored point itself, free of rounding in the cubic.
            const glm::vec3 p = k == resolution_ ? points_[span + 1]
                                                 : SpanPoint(span, float(k) / float(resolution_));
            lengths_.push_back(lengths_.back() + glm::length(p - previous));
            previous = p;
        }
    }
}

glm::vec3 CatmullRomPath::Evaluate(float u) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (u <= 0.0f || length() <= 0.0f) return points_.front();
    if (u >= 1.0f) return points_.back();
    const float distance = u * length();
    // The sample step that holds this distance, then the curve parameter inside it.
    const size_t steps = lengths_.size() - 1;
    // Finds the first entry beyond the distance; the step starts one before it, and the clamp
    // keeps j + 1 inside the table. With lengths 0, 2, 5 and distance 3, the search gives 2, j
    // becomes 1 and f is 1/3.
    size_t j =
        size_t(std::upper_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin());
    j = std::clamp<size_t>(j, 1, steps) - 1;
    const float stepLength = lengths_[j + 1] - lengths_[j];
    const float f = stepLength > 0.0f ? (distance - lengths_[j]) / stepLength : 0.0f;
    const size_t span = j / size_t(resolution_);
    const float t = (float(j % size_t(resolution_)) + f) / float(resolution_);
    return SpanPoint(span, t);
}

float CatmullRomPath::FractionAt(size_t k) const {
    if (points_.size() < 2 || length() <= 0.0f) return 0.0f;
    k = std::min(k, points_.size() - 1);
    // Each span adds resolution_ entries after the leading 0, so at resolution 10 point 2 is entry
    // 20.
    return lengths_[k * size_t(resolution_)] / length();
}

}  // namespace eng
