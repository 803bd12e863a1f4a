#include "engine/graphics/IconCanvas.h"

#include <algorithm>
#include <cmath>

namespace eng {

using glm::vec2;
using glm::vec4;

namespace {

void Over(vec4& dst, const vec4& src, float coverage) {
    const float a = src.a * coverage;
    if (a <= 0.0f) return;
    const float outA = a + dst.a * (1.0f - a);
    const glm::vec3 rgb = (glm::vec3(src) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
    dst = vec4(rgb, outA);
}

}  // namespace

IconCanvas::IconCanvas(int size)
    : size_(size), color_(size_t(size * size), vec4(0.0f)), silhouette_(color_.size(), 1e9f) {}

void IconCanvas::Fill(const Shape& shape, const vec4& c, bool partOfSilhouette) {
    ForEach([&](size_t i, vec2 p) {
        const float d = shape(p);
        if (partOfSilhouette) silhouette_[i] = std::min(silhouette_[i], d);
        Over(color_[i], c, Coverage(d));
    });
}

void IconCanvas::Outline(float width, const vec4& c) {
    ForEach([&](size_t i, vec2) {
        const float a = Coverage(silhouette_[i] - width) * c.a;
        vec4& dst = color_[i];
        // Behind what is there already.
        const float outA = dst.a + a * (1.0f - dst.a);
        if (outA <= 0.0f) return;
        const glm::vec3 rgb = (glm::vec3(dst) * dst.a + glm::vec3(c) * a * (1.0f - dst.a)) / outA;
        dst = vec4(rgb, outA);
    });
}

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

float IconCanvas::Coverage(float d) const {
    const float pixel = 2.0f / float(size_);
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

template <class F>
void IconCanvas::ForEach(F f) {
    const int n = size_;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const vec2 p((float(x) + 0.5f) / float(n) * 2.0f - 1.0f,
                         1.0f - (float(y) + 0.5f) / float(n) * 2.0f);
            f(size_t(y * n + x), p);
        }
    }
}

namespace sdf {

float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

float Ring(vec2 p, vec2 c, float r, float halfWidth) {
    return std::fabs(glm::length(p - c) - r) - halfWidth;
}

float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float Polygon(vec2 p, std::initializer_list<vec2> corners) {
    const std::vector<vec2> v(corners);
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Star(vec2 p, vec2 c, float outer, float inner) {
    vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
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
