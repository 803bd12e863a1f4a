#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

// A smooth curve in 3D that passes through each of its points in order (uniform Catmull-Rom,
// the two ends continued straight). Each span between two points is sampled `resolution` times
// into a table of arc lengths, so that equal steps of the fraction cover nearly equal distances.
class CatmullRomPath {
public:
    static constexpr int kDefaultResolution = 10;

    CatmullRomPath() = default;

    // Rebuilds the curve from first followed by rest (the storage is reused).
    void Build(const glm::vec3& first, const std::vector<glm::vec3>& rest,
               int resolution = kDefaultResolution);
    void Build(const std::vector<glm::vec3>& points, int resolution = kDefaultResolution);

    // The point at fraction u of the curve's length: the first point at 0, the last at 1.
    glm::vec3 Evaluate(float u) const;
    // The point on span i (from point i to point i + 1) at curve parameter t in [0, 1].
    glm::vec3 SpanPoint(size_t span, float t) const;
    // The fraction of the length at which the curve passes through point k.
    float FractionAt(size_t k) const;

    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    const std::vector<glm::vec3>& points() const { return points_; }
    size_t spanCount() const { return points_.size() < 2 ? 0 : points_.size() - 1; }

private:
    glm::vec3 Control(long i) const;
    void Sample(int resolution);

    std::vector<glm::vec3> points_;
    std::vector<float> lengths_;  // cumulative length at each sample, lengths_[0] = 0
    int resolution_ = kDefaultResolution;
};

}  // namespace eng
