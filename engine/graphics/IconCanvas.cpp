/*
 * Rasterises signed-distance shapes on the CPU. Fill samples a shape at pixel centres, turns
 * distance into edge coverage and blends the colour into color_, while silhouette_ keeps a
 * per-pixel minimum over the shapes that count towards the outline. Outline reads that minimum, so
 * it must follow the fills it is meant to surround. Store only converts the result to bytes. The
 * sdf functions supply distances in the same -1..1 units.
 */
#include "engine/graphics/IconCanvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

using glm::vec2;
using glm::vec4;

namespace {

// Source-over blending with straight alpha. An opaque src at coverage 0.5 over an opaque dst gives
// outA = 0.5 + 1 * 0.5 = 1 and the average of the two colours. Returning at zero alpha also keeps
// outA from being a zero divisor.
void Over(vec4& dst, const vec4& src, float coverage) {
    const float a = src.a * coverage;
    if (a <= 0.0f) return;
    const float outA = a + dst.a * (1.0f - a);
    const glm::vec3 rgb = (glm::vec3(src) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
    dst = vec4(rgb, outA);
}

}  // namespace

// The huge starting distance means "no shape near", so Outline finds zero coverage there.
// silhouette_ takes its length from color_, which must therefore stay declared before it.
IconCanvas::IconCanvas(int size)
    : size_(size), color_(size_t(size * size), vec4(0.0f)), silhouette_(color_.size(), 1e9f) {}

void IconCanvas::Fill(const Shape& shape, const vec4& c, bool partOfSilhouette) {
    const int n = size_;
    const float pixel = 2.0f / float(n);
    // How far outside a pixel takes nothing from the fill, nor from an outline drawn around it.
    const float clear = 0.5f * pixel + (partOfSilhouette ? kOutlineReach : 0.0f);
    for (int y0 = 0; y0 < n; y0 += kBlock) {
        const int y1 = std::min(y0 + kBlock, n);
        for (int x0 = 0; x0 < n; x0 += kBlock) {
            const int x1 = std::min(x0 + kBlock, n);
            // The block's middle, and how far from it its pixels' centres lie at most.
            const vec2 mid(float(x0 + x1) / float(n) - 1.0f, 1.0f - float(y0 + y1) / float(n));
            // Half the diagonal between the block's outermost pixel centres, times the steepest
            // allowed change: every centre's value lies within d - reach .. d + reach. At 96
            // pixels a full block gives 2 * 0.5 * (2 / 96) * 9.9, about 0.206.
            const float reach =
                kSteepest * 0.5f * pixel * std::hypot(float(x1 - x0 - 1), float(y1 - y0 - 1));
            const float d = shape(mid);
            // Skipped pixels keep their old silhouette distance. That is harmless because even the
            // widest outline has no coverage this far out.
            if (d - reach >= clear) continue;
            if (d + reach <= -0.5f * pixel) {
                // Wholly inside: covered, and deep enough inside for any outline.
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        const size_t i = size_t(y * n + x);
                        // d + reach is an upper bound, not the exact distance, but at half a pixel
                        // inside or deeper it already gives full coverage.
                        if (partOfSilhouette) silhouette_[i] = std::min(silhouette_[i], d + reach);
                        Over(color_[i], c, 1.0f);
                    }
                }
                continue;
            }
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const size_t i = size_t(y * n + x);
                    const float dp = shape(At(x, y));
                    if (partOfSilhouette) silhouette_[i] = std::min(silhouette_[i], dp);
                    Over(color_[i], c, Coverage(dp));
                }
            }
        }
    }
}

void IconCanvas::Outline(float width, const vec4& c) {
    // Written as a negated range so that NaN is rejected too. A wider rim would need distances in
    // blocks that Fill skipped.
    if (!(width >= 0.0f && width <= kOutlineReach)) {
        throw std::invalid_argument("an outline is 0 to " + std::to_string(kOutlineReach) +
                                    " wide");
    }
    ForEach([&](size_t i, vec2) {
        // Subtracting the width moves the silhouette's edge outwards by that much.
        const float a = Coverage(silhouette_[i] - width) * c.a;
        vec4& dst = color_[i];
        // Behind what is there already.
        const float outA = dst.a + a * (1.0f - dst.a);
        // Pixels with neither fill nor rim stay as they are, which avoids dividing by zero.
        if (outA <= 0.0f) return;
        const glm::vec3 rgb = (glm::vec3(dst) * dst.a + glm::vec3(c) * a * (1.0f - dst.a)) / outA;
        dst = vec4(rgb, outA);
    });
}

// Bytes between the end of a row and the next stride are left untouched, so the target may be a
// cell inside a larger picture.
void IconCanvas::Store(uint8_t* rgba, int stride) const {
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const vec4& c = color_[size_t(y * size_ + x)];
            uint8_t* px = rgba + y * stride + x * 4;
            // Straight colour with its coverage as alpha.
            for (int k = 0; k < 4; ++k)
                px[k] = uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
        }
    }
}

// A ramp one pixel wide centred on the edge: half a pixel inside gives 1, the edge itself 0.5,
// half a pixel outside 0.
float IconCanvas::Coverage(float d) const {
    const float pixel = 2.0f / float(size_);
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

template <class F>
void IconCanvas::ForEach(F f) {
    const int n = size_;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            f(size_t(y * n + x), At(x, y));
        }
    }
}

// On a canvas of 4 pixels, (0, 0) maps to (-0.75, 0.75).
vec2 IconCanvas::At(int x, int y) const {
    const float n = float(size_);
    return {(float(x) + 0.5f) / n * 2.0f - 1.0f, 1.0f - (float(y) + 0.5f) / n * 2.0f};
}

namespace sdf {

float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

float Ring(vec2 p, vec2 c, float r, float halfWidth) {
    return std::fabs(glm::length(p - c) - r) - halfWidth;
}

// `half` includes the rounding: the box is shrunk by r, measured, then grown back by r. The length
// term acts outside the shrunken box, the min term inside it.
float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// h is the nearest point's place along the line, clamped to its ends; a and b must differ, as it
// divides by their squared distance.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed by a horizontal ray from p, so either winding order works. Needs at least one
// corner, and neighbouring corners must differ.
float Polygon(vec2 p, std::initializer_list<vec2> corners) {
    const std::vector<vec2> v(corners);
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One end is compared with >= and the other with <, so a corner level with p is not
        // counted for both of its edges.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Star(vec2 p, vec2 c, float outer, float inner) {
    vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees and steps by 36, alternating outer and inner radius.
        const float a = 1.5707963f + float(i) * 3.14159265f / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        pts[i] = c + vec2(std::cos(a), std::sin(a)) * r;
    }
    return Polygon(
        p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]});
}

vec2 Rotate(vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

}  // namespace sdf

}  // namespace eng
