#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <vector>

namespace eng {

// A square of pixels painted from shapes given as signed distances (negative inside), so that
// every edge is smooth at the canvas's own size. Shapes are measured in canvas units: the square
// spans -1..1 on both axes, y up, whatever its size in pixels. Layers are laid over each other in
// the order they are filled; Outline draws a rim around the union of the filled shapes, behind
// them. CPU only.
class IconCanvas {
public:
    using Shape = std::function<float(glm::vec2)>;
    // The widest outline, in canvas units.
    static constexpr float kOutlineReach = 0.25f;

    explicit IconCanvas(int size);

    int size() const { return size_; }

    // Lays colour `c` over the canvas where `shape` is negative; a shape outside the silhouette
    // (a highlight, a window) gets no outline of its own. The shape is first measured in the
    // middle of each block of pixels, and a block far enough outside (or inside) it is left
    // (or covered) whole: so a shape's value may change by no more than kSteepest times the
    // distance moved, as signed distances, their unions and intersections, and cuts by a
    // slanted edge such as x + y do.
    void Fill(const Shape& shape, const glm::vec4& c, bool partOfSilhouette = true);
    // A rim `width` canvas units wide (0..kOutlineReach, else std::invalid_argument) around the
    // silhouette, behind everything filled so far.
    void Outline(float width, const glm::vec4& c);
    // Writes size() x size() straight (not premultiplied) RGBA pixels, rows from the top,
    // `stride` bytes apart.
    void Store(uint8_t* rgba, int stride) const;

private:
    static constexpr int kBlock = 8;  // pixels per side of the blocks Fill measures first
    static constexpr float kSteepest = 2.0f;

    float Coverage(float d) const;
    // The middle of pixel (x, y), rows from the top, in canvas units.
    glm::vec2 At(int x, int y) const;
    template <class F>
    void ForEach(F f);

    int size_;
    std::vector<glm::vec4> color_;
    std::vector<float> silhouette_;
};

// Signed distances to simple shapes, for IconCanvas::Fill.
namespace sdf {

float Circle(glm::vec2 p, glm::vec2 c, float r);
float Ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth);
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r);
// A line from a to b with round ends, r thick on each side.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r);
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> corners);
// Five points, the first straight up.
float Star(glm::vec2 p, glm::vec2 c, float outer, float inner);
// The point turned clockwise by `degrees` (a shape measured at the result turns the other way).
glm::vec2 Rotate(glm::vec2 p, float degrees);

}  // namespace sdf

}  // namespace eng
