/*
 * Draws small icons on the CPU from signed distances, negative inside a shape, zero on its edge
 * and positive outside, evaluated at each pixel centre. Paint looks the name up in a table, lets
 * the matching painter stack coloured shapes from back to front on a fresh Canvas, then adds the
 * outline and writes the bytes; Atlas repeats this for each table entry. The canvas keeps the
 * blended colours and the union of the shapes' distances, and the outline is made from that union,
 * so it has to follow the last shape. Painters join shapes with min, intersect them with max and
 * cut with a negated distance.
 */
#include "engine/render/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/graphics/Icons.h"

namespace eng {

namespace {

using glm::vec2;
using glm::vec4;

// Signed distances in icon units (the cell spans -1..1, y up).
float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// The band is centred on radius r and reaches halfWidth to either side, so its full thickness is
// twice that value.
float Ring(vec2 p, vec2 c, float r, float halfWidth) {
    return std::fabs(glm::length(p - c) - r) - halfWidth;
}

// `half` is the full half extent with the rounding included, so r must not exceed the smaller
// component. The box is shrunk by r and the distance then reduced by r, which rounds the corners
// without making the box larger.
float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + vec2(r);
    // The first term is the distance outside the shrunken box, the second the negative depth
    // inside it; one of the two is zero at any point.
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A stroke with round ends: r is added beyond a and b as well as to the sides. The two ends must
// differ, because h divides by the squared length.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Exact distance to a closed polygon, convex or not, with the points in either winding. The list
// needs at least one point, and neighbouring points must not coincide, as each edge divides by its
// squared length.
float Polygon(vec2 p, std::initializer_list<vec2> list) {
    const std::vector<vec2> v(list);
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        // Squared distances are compared so that a single square root at the end is enough.
        d = std::min(d, glm::dot(b, b));
        // The sign flips each time a horizontal ray from p crosses an edge, so an odd number of
        // crossings leaves it negative, meaning inside. Taking >= at one end and < at the other
        // counts a vertex shared by two edges once.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Star(vec2 p, vec2 c, float outer, float inner) {
    vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees, so the first outer tip points straight up, and goes on
        // counter-clockwise in steps of 36 degrees, with outer and inner points alternating.
        const float a = 1.5707963f + float(i) * 3.14159265f / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        pts[i] = c + vec2(std::cos(a), std::sin(a)) * r;
    }
    return Polygon(
        p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]});
}

// Turns the sample point clockwise, which makes a shape measured at the result appear turned
// counter-clockwise by `degrees`. With 45, the point (0.5, 0.5) becomes about (0.71, 0), so a box
// lying along x is drawn along the rising diagonal.
vec2 Rotate(vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

// A cell being painted: layers composited over each other, and the union of the shapes kept
// to draw the outline behind everything at the end.
class Canvas {
public:
    using Shape = std::function<float(vec2)>;

    Canvas()
        : color_(size_t(IconPainter::kCell * IconPainter::kCell), vec4(0.0f)),
          silhouette_(color_.size(), 1e9f) {}

    // Composites the shape over what is there, so later calls cover earlier ones. Highlights and
    // other details pass false for partOfSilhouette, and then add nothing to the outline even
    // where they stick out of the body.
    void Fill(const Shape& shape, const vec4& c, bool partOfSilhouette = true) {
        ForEach([&](size_t i, vec2 p) {
            const float d = shape(p);
            if (partOfSilhouette) silhouette_[i] = std::min(silhouette_[i], d);
            Over(color_[i], c, Coverage(d));
        });
    }

    // Grows the union of the shapes by `width` and puts it underneath the picture. Call it once,
    // after the last Fill: a shape added later would cover the outline and get none itself.
    void Outline(float width, const vec4& c) {
        ForEach([&](size_t i, vec2) {
            const float a = Coverage(silhouette_[i] - width) * c.a;
            vec4& dst = color_[i];
            // Behind what is there already.
            const float outA = dst.a + a * (1.0f - dst.a);
            // Pixels that neither the shapes nor the outline reach stay fully transparent, and the
            // division below is spared a zero.
            if (outA <= 0.0f) return;
            const glm::vec3 rgb =
                (glm::vec3(dst) * dst.a + glm::vec3(c) * a * (1.0f - dst.a)) / outA;
            dst = vec4(rgb, outA);
        });
    }

    // Writes the whole cell, transparent pixels included, so whatever the block held before is
    // replaced. `stride` counts bytes and may be larger than one cell's row, as it is in an atlas.
    void Store(uint8_t* rgba, int stride) const {
        for (int y = 0; y < IconPainter::kCell; ++y) {
            for (int x = 0; x < IconPainter::kCell; ++x) {
                const vec4& c = color_[size_t(y * IconPainter::kCell + x)];
                uint8_t* px = rgba + y * stride + x * 4;
                // Stored premultiplied-free: straight colour with its coverage as alpha.
                for (int k = 0; k < 4; ++k)
                    px[k] = uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
            }
        }
    }

private:
    // Turns a distance into the share of a pixel that is covered, with a ramp one pixel wide. A
    // pixel is 2 / 96, about 0.021 units: distance 0 gives 0.5, half a pixel inside gives 1 and
    // half a pixel outside gives 0.
    static float Coverage(float d) {
        const float pixel = 2.0f / float(IconPainter::kCell);
        return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
    }

    // Ordinary "over" blending on straight, not premultiplied, colours, hence the division by the
    // resulting alpha. The early return keeps that divisor above zero.
    static void Over(vec4& dst, const vec4& src, float coverage) {
        const float a = src.a * coverage;
        if (a <= 0.0f) return;
        const float outA = a + dst.a * (1.0f - a);
        const glm::vec3 rgb = (glm::vec3(src) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
        dst = vec4(rgb, outA);
    }

    // Visits the cell row by row from the top, with the same index order that Store reads. The
    // sample is the pixel's centre, and y is flipped because rows run down while icon units run
    // up: the first pixel lies at about (-0.99, 0.99).
    template <class F>
    void ForEach(F f) {
        const int n = IconPainter::kCell;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const vec2 p((float(x) + 0.5f) / float(n) * 2.0f - 1.0f,
                             1.0f - (float(y) + 0.5f) / float(n) * 2.0f);
                f(size_t(y * n + x), p);
            }
        }
    }

    // Has to stay declared before silhouette_, whose initialiser takes its size from this vector.
    std::vector<vec4> color_;
    // Smallest distance to an outlined shape so far; the starting 1e9 stands for "nothing near"
    // and gives zero coverage.
    std::vector<float> silhouette_;
};

// Dark details inside the icons use this colour as it is; Paint darkens it to 0.8 for the outline.
const vec4 kInk = Rgb(40, 44, 60);

void PaintCoin(Canvas& c) {
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.84f); }, Rgb(233, 160, 36));
    // The face sits 0.04 higher than the rim's disc, so the rim shows 0.06 at the top but 0.14 at
    // the bottom, which gives the coin some thickness.
    c.Fill([](vec2 p) { return Circle(p, {0, 0.04f}, 0.74f); }, Rgb(255, 206, 64));
    c.Fill([](vec2 p) { return Ring(p, {0, 0.04f}, 0.56f, 0.045f); }, Rgb(236, 162, 30));
    c.Fill([](vec2 p) { return Star(p, {0, 0.03f}, 0.36f, 0.16f); }, Rgb(236, 162, 30));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.42f, 0.42f}, {-0.3f, 0.54f}, 0.05f);
        },
        Rgb(255, 245, 200), false);
}

void PaintGem(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return Polygon(
                p, {{-0.82f, 0.28f}, {-0.45f, 0.7f}, {0.45f, 0.7f}, {0.82f, 0.28f}, {0, -0.86f}});
        },
        Rgb(64, 196, 236));
    // The facets reuse corner points of the full outline painted before them, so moving a corner
    // means changing it in each polygon that has it.
    c.Fill(
        [](vec2 p) {
            return Polygon(p, {{-0.82f, 0.28f}, {-0.45f, 0.7f}, {0.45f, 0.7f}, {0.82f, 0.28f}});
        },
        Rgb(150, 228, 250));
    c.Fill(
        [](vec2 p) {
            return Polygon(p, {{-0.3f, 0.28f}, {0.3f, 0.28f}, {0, -0.86f}});
        },
        Rgb(110, 214, 246));
}

void PaintClock(Canvas& c) {
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.84f); }, Rgb(80, 140, 230));
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.66f); }, Rgb(255, 255, 255));
    c.Fill([](vec2 p) { return Segment(p, {0, 0}, {0, 0.46f}, 0.08f); }, kInk);
    c.Fill([](vec2 p) { return Segment(p, {0, 0}, {0.34f, -0.12f}, 0.08f); }, kInk);
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.11f); }, Rgb(230, 80, 80));
}

void PaintArrowUp(Canvas& c) {
    // Taking 0.04 off the distance grows the polygon by that much on all sides and rounds its
    // outward corners; PaintShirt, PaintFlask and PaintBolt do the same with their own amounts.
    c.Fill(
        [](vec2 p) {
            return Polygon(p, {{0, 0.9f},
                               {0.78f, 0.08f},
                               {0.3f, 0.08f},
                               {0.3f, -0.86f},
                               {-0.3f, -0.86f},
                               {-0.3f, 0.08f},
                               {-0.78f, 0.08f}}) -
                   0.04f;
        },
        Rgb(76, 200, 90));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.12f, -0.7f}, {-0.12f, 0.0f}, 0.05f);
        },
        Rgb(170, 240, 170), false);
}

void PaintLock(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            // The second term is positive below y = 0.12, so max keeps just the upper arch of the
            // ring.
            return std::max(Ring(p, {0, 0.22f}, 0.4f, 0.11f), -p.y + 0.12f);
        },
        Rgb(150, 156, 172));
    // The legs carry the arch down from its centre height at the same radius and thickness. They
    // end at -0.1, below the top of the body at 0.12, and the body is painted afterwards to hide
    // their ends.
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {-0.4f, 0.22f}, {-0.4f, -0.1f}, 0.11f),
                            Segment(p, {0.4f, 0.22f}, {0.4f, -0.1f}, 0.11f));
        },
        Rgb(150, 156, 172));
    c.Fill(
        [](vec2 p) {
            return RoundBox(p, {0, -0.38f}, {0.66f, 0.5f}, 0.14f);
        },
        Rgb(250, 190, 60));
    c.Fill(
        [](vec2 p) {
            return std::min(Circle(p, {0, -0.28f}, 0.13f),
                            RoundBox(p, {0, -0.52f}, {0.055f, 0.18f}, 0.05f));
        },
        Rgb(120, 80, 20));
}

void PaintTick(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.5f}, 0.15f),
                            Segment(p, {-0.18f, -0.5f}, {0.68f, 0.6f}, 0.15f));
        },
        Rgb(70, 200, 90));
}

void PaintCross(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.15f),
                            Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.15f));
        },
        Rgb(235, 80, 80));
}

void PaintPlus(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(RoundBox(p, {0, 0}, {0.28f, 0.78f}, 0.08f),
                            RoundBox(p, {0, 0}, {0.78f, 0.28f}, 0.08f));
        },
        Rgb(240, 84, 90));
}

void PaintStar(Canvas& c) {
    // Adding to a distance shrinks a shape: here the star's edges move in by 0.02.
    c.Fill([](vec2 p) { return Star(p, {0, -0.04f}, 0.92f, 0.42f) + 0.02f; }, Rgb(255, 200, 40));
    c.Fill([](vec2 p) { return Star(p, {0, -0.04f}, 0.5f, 0.23f); }, Rgb(255, 228, 120), false);
}

void PaintHeart(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            // The triangle's upper corners must stay inside the discs, or steps would show in the
            // contour. They lie about 0.405 from the disc centres, just under the radius of 0.42.
            return std::min({Circle(p, {-0.38f, 0.3f}, 0.42f), Circle(p, {0.38f, 0.3f}, 0.42f),
                             Polygon(p, {{-0.76f, 0.16f}, {0.76f, 0.16f}, {0, -0.8f}})});
        },
        Rgb(240, 80, 110));
    c.Fill([](vec2 p) { return Circle(p, {-0.42f, 0.42f}, 0.12f); }, Rgb(255, 180, 195), false);
}

void PaintPerson(Canvas& c) {
    // The body ends at -0.08 and the head starts at 0.08, so their outlines of 0.075 each all but
    // meet between them. Moving the two further apart would open a visible gap.
    c.Fill([](vec2 p) { return RoundBox(p, {0, -0.5f}, {0.62f, 0.42f}, 0.4f); }, Rgb(86, 150, 230));
    c.Fill([](vec2 p) { return Circle(p, {0, 0.4f}, 0.32f); }, Rgb(255, 212, 176));
}

// A hand pointing up with its index finger, the fingertip at the top middle of the cell.
void PaintHand(Canvas& c) {
    const vec4 skin = Rgb(255, 214, 176);
    const vec4 shade = Rgb(232, 172, 130);
    c.Fill(
        [](vec2 p) {
            return RoundBox(p, {0.08f, -0.78f}, {0.4f, 0.14f}, 0.06f);
        },
        Rgb(86, 150, 230));
    c.Fill([](vec2 p) { return RoundBox(p, {0.08f, -0.3f}, {0.44f, 0.36f}, 0.2f); }, skin);
    // The fingertip ends at 0.74 + 0.15 = 0.89, and at 0.965 with the outline, just inside the
    // cell. Code that points with this icon depends on the tip's place.
    c.Fill([](vec2 p) { return Segment(p, {-0.02f, -0.1f}, {-0.02f, 0.74f}, 0.15f); }, skin);
    c.Fill([](vec2 p) { return Segment(p, {-0.3f, -0.34f}, {-0.56f, -0.02f}, 0.13f); }, skin);
    for (const float x : {0.2f, 0.38f}) {
        c.Fill([x](vec2 p) { return Segment(p, {x, 0.02f}, {x, -0.16f}, 0.025f); }, shade, false);
    }
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.06f, 0.62f}, {-0.06f, 0.66f}, 0.06f);
        },
        Rgb(255, 236, 220), false);
}

void PaintPill(Canvas& c) {
    const auto body = [](vec2 p) { return Segment(p, {-0.45f, -0.45f}, {0.45f, 0.45f}, 0.33f); };
    c.Fill(body, Rgb(255, 255, 255));
    // x + y is negative below the falling diagonal, so the intersection colours the lower left
    // half of the capsule and leaves the other half white.
    c.Fill([body](vec2 p) { return std::max(body(p), p.x + p.y); }, Rgb(240, 90, 100));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {0.1f, 0.5f}, {0.35f, 0.72f}, 0.06f);
        },
        Rgb(235, 235, 240), false);
}

// The parts lie along the rising diagonal, and the barrel comes after the needle and the rod to
// cover the ends that run into it.
void PaintSyringe(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.5f, -0.5f}, {-0.86f, -0.86f}, 0.035f);
        },
        Rgb(160, 166, 180));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {0.42f, 0.42f}, {0.72f, 0.72f}, 0.06f);
        },
        Rgb(160, 166, 180));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {0.55f, 0.89f}, {0.89f, 0.55f}, 0.07f);
        },
        Rgb(160, 166, 180));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.42f, -0.42f}, {0.38f, 0.38f}, 0.2f);
        },
        Rgb(220, 240, 255));
    c.Fill(
        [](vec2 p) {
            // The liquid is 0.07 thinner than the barrel on each side, which leaves a glass wall,
            // and stops where x + y reaches 0.1.
            return std::max(Segment(p, {-0.42f, -0.42f}, {0.38f, 0.38f}, 0.13f), p.x + p.y - 0.1f);
        },
        Rgb(90, 190, 240));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.28f, 0.48f}, {0.48f, -0.28f}, 0.07f);
        },
        Rgb(160, 166, 180));
}

void PaintDrop(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            // As in the heart, the triangle's base corners lie just within the disc, at about
            // 0.555 against a radius of 0.56, so the sides run into the round part without a step.
            return std::min(Circle(p, {0, -0.26f}, 0.56f),
                            Polygon(p, {{-0.5f, -0.02f}, {0.5f, -0.02f}, {0, 0.92f}}));
        },
        Rgb(70, 160, 240));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.28f, -0.42f}, {-0.3f, -0.12f}, 0.07f);
        },
        Rgb(190, 230, 255), false);
}

void PaintEye(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            // Two large discs overlap in a lens 0.46 high on each side of the middle, with corners
            // at about x = 0.88. Since max underestimates the distance beyond those corners, the
            // outline there ends in a point, at about 0.97, instead of a round cap.
            return std::max(Circle(p, {0, 0.62f}, 1.08f), Circle(p, {0, -0.62f}, 1.08f));
        },
        Rgb(255, 255, 255));
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.36f); }, Rgb(70, 140, 220));
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.16f); }, kInk);
    c.Fill([](vec2 p) { return Circle(p, {0.12f, 0.12f}, 0.07f); }, Rgb(255, 255, 255));
}

void PaintBandage(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return RoundBox(Rotate(p, 45), {0, 0}, {0.86f, 0.32f}, 0.3f);
        },
        Rgb(246, 196, 140));
    c.Fill(
        [](vec2 p) {
            return RoundBox(Rotate(p, 45), {0, 0}, {0.28f, 0.24f}, 0.06f);
        },
        Rgb(255, 236, 214));
    c.Fill(
        [](vec2 p) {
            // The holes are measured in the same turned frame as the strip, so their positions
            // read as if the plaster lay flat.
            const vec2 q = Rotate(p, 45);
            return std::min({Circle(q, {-0.55f, 0.1f}, 0.045f), Circle(q, {-0.55f, -0.1f}, 0.045f),
                             Circle(q, {0.55f, 0.1f}, 0.045f), Circle(q, {0.55f, -0.1f}, 0.045f)});
        },
        Rgb(210, 150, 96));
}

void PaintThermometer(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {0, -0.4f}, {0, 0.72f}, 0.2f),
                            Circle(p, {0, -0.56f}, 0.32f));
        },
        Rgb(255, 255, 255));
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {0, -0.4f}, {0, 0.25f}, 0.09f),
                            Circle(p, {0, -0.56f}, 0.22f));
        },
        Rgb(240, 70, 80));
    // These marks come after the red column so that they stay visible across its edge; y is
    // captured by value for each one.
    for (float y : {0.1f, 0.3f, 0.5f}) {
        c.Fill(
            [y](vec2 p) {
                return Segment(p, {0.06f, y}, {0.14f, y}, 0.025f);
            },
            Rgb(150, 156, 172), false);
    }
}

void PaintScissors(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {-0.2f, -0.3f}, {0.4f, 0.86f}, 0.085f),
                            Segment(p, {0.2f, -0.3f}, {-0.4f, 0.86f}, 0.085f));
        },
        Rgb(176, 186, 200));
    c.Fill(
        [](vec2 p) {
            return std::min(Ring(p, {-0.36f, -0.56f}, 0.24f, 0.08f),
                            Ring(p, {0.36f, -0.56f}, 0.24f, 0.08f));
        },
        Rgb(240, 90, 100));
    // The pin is painted last because it covers the place where the blades cross.
    c.Fill([](vec2 p) { return Circle(p, {0, 0.05f}, 0.07f); }, kInk);
}

void PaintShirt(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return Polygon(p, {{-0.3f, 0.78f},
                               {-0.86f, 0.48f},
                               {-0.64f, 0.04f},
                               {-0.45f, 0.14f},
                               {-0.45f, -0.8f},
                               {0.45f, -0.8f},
                               {0.45f, 0.14f},
                               {0.64f, 0.04f},
                               {0.86f, 0.48f},
                               {0.3f, 0.78f},
                               {0, 0.56f}}) -
                   0.04f;
        },
        Rgb(150, 110, 230));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.3f, 0.5f}, {-0.3f, -0.55f}, 0.04f);
        },
        Rgb(190, 160, 245), false);
}

void PaintBubbles(Canvas& c) {
    const struct {
        vec2 c;
        float r;
    } b[] = {{{-0.3f, -0.3f}, 0.48f}, {{0.42f, -0.02f}, 0.36f}, {{-0.02f, 0.56f}, 0.28f}};
    // Rim and glint are placed in proportion to the radius: for 0.48 the ring lies at about 0.41
    // and the glint is about 0.086 in radius. A bubble is finished before the next begins, so the
    // second one covers part of the first.
    for (const auto& e : b) {
        c.Fill([e](vec2 p) { return Circle(p, e.c, e.r); }, Rgb(150, 215, 250));
        c.Fill([e](vec2 p) { return Ring(p, e.c, e.r * 0.86f, 0.035f); }, Rgb(220, 245, 255),
               false);
        c.Fill([e](vec2 p) { return Circle(p, e.c + vec2(-0.35f, 0.35f) * e.r, e.r * 0.18f); },
               Rgb(255, 255, 255), false);
    }
}

void PaintLeaf(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            // The two discs are centred on the falling diagonal, so their overlap is a pointed
            // leaf along the rising one, with tips at about 0.57 in x and y.
            return std::max(Circle(p, {0.42f, -0.42f}, 1.0f), Circle(p, {-0.42f, 0.42f}, 1.0f));
        },
        Rgb(90, 196, 96));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.52f, -0.52f}, {0.5f, 0.5f}, 0.045f);
        },
        Rgb(190, 240, 170), false);
}

void PaintFlask(Canvas& c) {
    const auto glass = [](vec2 p) {
        return Polygon(p, {{-0.2f, 0.78f},
                           {-0.2f, 0.22f},
                           {-0.68f, -0.66f},
                           {0.68f, -0.66f},
                           {0.2f, 0.22f},
                           {0.2f, 0.78f}}) -
               0.08f;
    };
    c.Fill(glass, Rgb(230, 245, 255));
    // The liquid is the flask's own shape drawn in by 0.06, which leaves a rim of glass, and cut
    // off above y = -0.16. It follows the glass when that polygon changes.
    c.Fill([glass](vec2 p) { return std::max(glass(p) + 0.06f, p.y + 0.16f); }, Rgb(170, 110, 230));
    c.Fill(
        [](vec2 p) {
            return RoundBox(p, {0, 0.82f}, {0.32f, 0.07f}, 0.05f);
        },
        Rgb(150, 156, 172));
}

void PaintBolt(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return Polygon(p, {{0.16f, 0.92f},
                               {-0.56f, -0.08f},
                               {-0.06f, -0.08f},
                               {-0.22f, -0.92f},
                               {0.56f, 0.14f},
                               {0.06f, 0.14f}}) -
                   0.03f;
        },
        Rgb(255, 204, 40));
}

void PaintTooth(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min({Circle(p, {-0.3f, 0.38f}, 0.42f), Circle(p, {0.3f, 0.38f}, 0.42f),
                             RoundBox(p, {0, 0.12f}, {0.62f, 0.3f}, 0.22f),
                             Segment(p, {-0.38f, 0.0f}, {-0.26f, -0.74f}, 0.2f),
                             Segment(p, {0.38f, 0.0f}, {0.26f, -0.74f}, 0.2f)});
        },
        Rgb(255, 255, 255));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.38f, 0.5f}, {-0.2f, 0.6f}, 0.05f);
        },
        Rgb(210, 230, 250), false);
}

// A cog of eight teeth around a hole, for settings.
float Gear(vec2 p) {
    float d = Circle(p, {0, 0}, 0.6f);
    for (int k = 0; k < 8; ++k) {
        // A tooth spans 0.46 to 0.86 from the centre, so its foot is buried in the disc of 0.6 and
        // 0.26 stands out. Turning the sample point by 45 degrees each time repeats it around the
        // disc.
        d = std::min(d, RoundBox(Rotate(p, 45.0f * float(k)), {0, 0.66f}, {0.15f, 0.2f}, 0.05f));
    }
    // The hole is cut from the distance itself, so the silhouette has it too: the outline also
    // runs inside the hole, and its middle stays transparent.
    return std::max(d, -Circle(p, {0, 0}, 0.25f));
}

void PaintGear(Canvas& c) {
    c.Fill(Gear, Rgb(132, 142, 164));
    c.Fill(
        [](vec2 p) {
            // The lighter ring needs the same hole of 0.25, or it would paint the opening shut.
            return std::max(Circle(p, {0, 0}, 0.46f), -Circle(p, {0, 0}, 0.25f));
        },
        Rgb(176, 186, 206), false);
}

// The clinic of level N: a building that grows wider and taller from level to level, with
// more rows of windows, a door, a red cross on the roof and, from level 4 on, a second wing.
template <int N>
void PaintHospital(Canvas& c) {
    constexpr float ground = -0.84f;
    // From N = 0 to 6 the half width goes from 0.42 to 0.78 and the half height from 0.3 to 0.72,
    // which puts the roof at -0.24 for the smallest and 0.6 for the largest.
    constexpr float halfW = 0.42f + 0.06f * float(N);
    constexpr float halfH = 0.3f + 0.07f * float(N);
    // One wall colour per level, indexed by N; a further level needs another entry here as well as
    // a row in kEntries.
    constexpr vec4 walls[] = {{0.98f, 0.86f, 0.74f, 1}, {0.86f, 0.93f, 0.98f, 1},
                              {0.9f, 0.96f, 0.86f, 1},  {0.98f, 0.9f, 0.95f, 1},
                              {0.94f, 0.92f, 0.98f, 1}, {0.99f, 0.95f, 0.8f, 1},
                              {0.9f, 0.97f, 0.97f, 1}};
    const auto body = [](vec2 p) {
        float d = RoundBox(p, {0, ground + halfH}, {halfW, halfH}, 0.05f);
        // One low box, 0.9 to either side, joined with the main block, so the wing shows on both
        // sides of it.
        if (N >= 4) d = std::min(d, RoundBox(p, {0, ground + 0.26f}, {0.9f, 0.26f}, 0.04f));
        return d;
    };
    c.Fill(body, walls[N]);
    // Rows of windows on both sides of the door, one row more every other level.
    constexpr int rows = 1 + N / 2;
    const auto windows = [](vec2 p) {
        float d = 1e9f;
        for (int r = 0; r < rows; ++r) {
            const float y = ground + 0.52f + 0.2f * float(r);
            for (const float x : {-halfW * 0.55f, halfW * 0.55f})
                d = std::min(d, RoundBox(p, {x, y}, {0.08f, 0.06f}, 0.02f));
        }
        if (N >= 4) {
            for (const float x : {-0.75f, 0.75f})
                d = std::min(d, RoundBox(p, {x, ground + 0.28f}, {0.07f, 0.07f}, 0.02f));
        }
        return d;
    };
    c.Fill(windows, Rgb(110, 170, 230), false);
    c.Fill(
        [](vec2 p) {
            return RoundBox(p, {0, ground + 0.17f}, {0.11f, 0.17f}, 0.03f);
        },
        Rgb(120, 90, 70), false);
    // The cross starts 0.02 above the roof, a gap the outline closes. At level 6 its centre is at
    // 0.76 and its top at 0.9; the limit of 0.8 keeps a taller building from pushing it out of the
    // cell. It is not constexpr, so the lambda has to capture it.
    const vec2 cross{0.0f, std::min(ground + 2.0f * halfH + 0.16f, 0.8f)};
    c.Fill(
        [cross](vec2 p) {
            return std::min(RoundBox(p, cross, {0.05f, 0.14f}, 0.02f),
                            RoundBox(p, cross, {0.14f, 0.05f}, 0.02f));
        },
        Rgb(235, 70, 80));
}

struct Entry {
    const char* name;
    void (*paint)(Canvas&);
};

// A position in this table is the icon's cell number in the atlas, so inserting or moving a row
// shifts the cells after it. Names are compared exactly, and the first match wins.
const Entry kEntries[] = {
    {"coin", PaintCoin},
    {"gem", PaintGem},
    {"clock", PaintClock},
    {"arrow-up", PaintArrowUp},
    {"lock", PaintLock},
    {"tick", PaintTick},
    {"cross", PaintCross},
    {"plus", PaintPlus},
    {"star", PaintStar},
    {"heart", PaintHeart},
    {"person", PaintPerson},
    {"hand", PaintHand},
    {"pill", PaintPill},
    {"syringe", PaintSyringe},
    {"drop", PaintDrop},
    {"eye", PaintEye},
    {"bandage", PaintBandage},
    {"thermometer", PaintThermometer},
    {"scissors", PaintScissors},
    {"shirt", PaintShirt},
    {"bubbles", PaintBubbles},
    {"leaf", PaintLeaf},
    {"flask", PaintFlask},
    {"bolt", PaintBolt},
    {"tooth", PaintTooth},
    {"gear", PaintGear},
    {"hospital_0", PaintHospital<0>},
    {"hospital_1", PaintHospital<1>},
    {"hospital_2", PaintHospital<2>},
    {"hospital_3", PaintHospital<3>},
    {"hospital_4", PaintHospital<4>},
    {"hospital_5", PaintHospital<5>},
    {"hospital_6", PaintHospital<6>},
};

}  // namespace

int IconPainter::Index(std::string_view name) {
    int i = 0;
    for (const Entry& e : kEntries) {
        if (name == e.name) return i;
        ++i;
    }
    return -1;
}

bool IconPainter::Paint(std::string_view name, uint8_t* rgba, int stride) {
    const int i = Index(name);
    if (i < 0) return false;
    Canvas canvas;
    kEntries[i].paint(canvas);
    // The width of 0.075 units is 3.6 pixels in a 96 pixel cell. At 0.85 alpha a little of the
    // background shows through.
    canvas.Outline(0.075f, vec4(glm::vec3(kInk) * 0.8f, 0.85f));
    canvas.Store(rgba, stride);
    return true;
}

// `columns` must be positive. Rows are rounded up, so 33 icons in 8 columns need 5 rows, or 768 x
// 480 pixels, and the cells left over stay transparent.
std::vector<uint8_t> IconPainter::Atlas(int columns, int& width, int& height) {
    const int count = int(std::size(kEntries));
    const int rows = (count + columns - 1) / columns;
    width = columns * kCell;
    height = rows * kCell;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    for (int i = 0; i < count; ++i) {
        // Byte offset of the cell's top left pixel: with 8 columns, icon 10 is in row 1, column 2,
        // so it starts at (96 * 768 + 192) * 4 = 295680.
        uint8_t* cell =
            pixels.data() +
            (size_t(i / columns) * kCell * size_t(width) + size_t(i % columns) * kCell) * 4;
        Paint(kEntries[i].name, cell, width * 4);
    }
    return pixels;
}

}  // namespace eng
