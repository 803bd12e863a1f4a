// The small pictures of the game's signs, buttons and heads-up bar, each drawn from a few
// shapes on the icon canvas (-1..1, y up).

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "game/art/IconPictures.h"

namespace icon_art {

namespace {

using eng::sdf::Circle;
using eng::sdf::Polygon;
using eng::sdf::Ring;
using eng::sdf::Rotate;
using eng::sdf::RoundBox;
using eng::sdf::Segment;
using eng::sdf::Star;
using glm::vec2;
using glm::vec4;

void PaintCoin(eng::IconCanvas& c) {
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.84f); }, Rgb(233, 160, 36));
    c.Fill([](vec2 p) { return Circle(p, {0, 0.04f}, 0.74f); }, Rgb(255, 206, 64));
    c.Fill([](vec2 p) { return Ring(p, {0, 0.04f}, 0.56f, 0.045f); }, Rgb(236, 162, 30));
    c.Fill([](vec2 p) { return Star(p, {0, 0.03f}, 0.36f, 0.16f); }, Rgb(236, 162, 30));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.42f, 0.42f}, {-0.3f, 0.54f}, 0.05f);
        },
        Rgb(255, 245, 200), false);
}

// The first polygon is the whole outline; the lighter crown and middle facet are laid over it and
// reuse its corners, so a corner moved in one list must move in the others too.
void PaintGem(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            return Polygon(
                p, {{-0.82f, 0.28f}, {-0.45f, 0.7f}, {0.45f, 0.7f}, {0.82f, 0.28f}, {0, -0.86f}});
        },
        Rgb(64, 196, 236));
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

// Both hands start at the centre, and the red hub comes last to cover their joint: its radius of
// 0.11 is larger than the hands' 0.08. The long hand ends at 0.46 + 0.08 = 0.54, inside the white
// face of 0.66.
void PaintClock(eng::IconCanvas& c) {
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.84f); }, Rgb(80, 140, 230));
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.66f); }, Rgb(255, 255, 255));
    c.Fill([](vec2 p) { return Segment(p, {0, 0}, {0, 0.46f}, 0.08f); }, kInk);
    c.Fill([](vec2 p) { return Segment(p, {0, 0}, {0.34f, -0.12f}, 0.08f); }, kInk);
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.11f); }, Rgb(230, 80, 80));
}

void PaintArrowUp(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // Shapes are signed distances, negative inside, so taking 0.04 off grows the polygon
            // by that much and rounds its corners: the flat foot at -0.86 ends up at -0.90.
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

void PaintLock(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The larger of two distances is their overlap. The second term is negative only above
            // y = 0.12, so just the upper part of the ring stays, down to the top edge of the body
            // (-0.38 + 0.5 = 0.12).
            return std::max(Ring(p, {0, 0.22f}, 0.4f, 0.11f), -p.y + 0.12f);
        },
        Rgb(150, 156, 172));
    c.Fill(
        [](vec2 p) {
            // The smaller of two distances joins the shapes. These legs carry the shackle straight
            // down from the ring's centre height; their lower ends are hidden because the body is
            // painted afterwards.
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
            // The slot spans y from -0.70 to -0.34 and the round hole reaches down to -0.41, so
            // the two overlap and read as one keyhole.
            return std::min(Circle(p, {0, -0.28f}, 0.13f),
                            RoundBox(p, {0, -0.52f}, {0.055f, 0.18f}, 0.05f));
        },
        Rgb(120, 80, 20));
}

void PaintTick(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // Both strokes share the point (-0.18, -0.5) and one radius, so their round ends close
            // the corner without a notch.
            return std::min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.5f}, 0.15f),
                            Segment(p, {-0.18f, -0.5f}, {0.68f, 0.6f}, 0.15f));
        },
        Rgb(70, 200, 90));
}

void PaintCross(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.15f),
                            Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.15f));
        },
        Rgb(235, 80, 80));
}

void PaintPlus(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(RoundBox(p, {0, 0}, {0.28f, 0.78f}, 0.08f),
                            RoundBox(p, {0, 0}, {0.78f, 0.28f}, 0.08f));
        },
        Rgb(240, 84, 90));
}

void PaintStar(eng::IconCanvas& c) {
    // Adding to a distance shrinks the shape, the reverse of the subtraction used for rounding:
    // the star loses 0.02 all round.
    c.Fill([](vec2 p) { return Star(p, {0, -0.04f}, 0.92f, 0.42f) + 0.02f; }, Rgb(255, 200, 40));
    // Keeps nearly the proportions of the large star (0.23 / 0.5 = 0.46 against 0.42 / 0.92 =
    // 0.457) and the same centre, so the points line up.
    c.Fill([](vec2 p) { return Star(p, {0, -0.04f}, 0.5f, 0.23f); }, Rgb(255, 228, 120), false);
}

void PaintHeart(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The triangle fills the space under the two lobes. At its top edge, y = 0.16, a lobe
            // reaches x = 0.38 + 0.396 = 0.776, just past the triangle's corner at 0.76, so no
            // corner sticks out at the sides.
            return std::min({Circle(p, {-0.38f, 0.3f}, 0.42f), Circle(p, {0.38f, 0.3f}, 0.42f),
                             Polygon(p, {{-0.76f, 0.16f}, {0.76f, 0.16f}, {0, -0.8f}})});
        },
        Rgb(240, 80, 110));
    c.Fill([](vec2 p) { return Circle(p, {-0.42f, 0.42f}, 0.12f); }, Rgb(255, 180, 195), false);
}

void PaintPerson(eng::IconCanvas& c) {
    // The corner radius of 0.4 is almost the half height of 0.42, which makes round shoulders. The
    // body ends at y = -0.08 and the head starts at 0.08, so a gap of 0.16 separates them.
    c.Fill([](vec2 p) { return RoundBox(p, {0, -0.5f}, {0.62f, 0.42f}, 0.4f); }, Rgb(86, 150, 230));
    c.Fill([](vec2 p) { return Circle(p, {0, 0.4f}, 0.32f); }, Rgb(255, 212, 176));
}

// A hand pointing up with its index finger, the fingertip at the top middle of the cell.
void PaintHand(eng::IconCanvas& c) {
    const vec4 skin = Rgb(255, 214, 176);
    const vec4 shade = Rgb(232, 172, 130);
    // The sleeve is painted first; the palm's lower edge at -0.66 covers its top edge at -0.64,
    // which leaves no gap at the wrist.
    c.Fill(
        [](vec2 p) {
            return RoundBox(p, {0.08f, -0.78f}, {0.4f, 0.14f}, 0.06f);
        },
        Rgb(86, 150, 230));
    c.Fill([](vec2 p) { return RoundBox(p, {0.08f, -0.3f}, {0.44f, 0.36f}, 0.2f); }, skin);
    // The finger's round end reaches y = 0.74 + 0.15 = 0.89; moving it shifts the point that the
    // hand seems to touch.
    c.Fill([](vec2 p) { return Segment(p, {-0.02f, -0.1f}, {-0.02f, 0.74f}, 0.15f); }, skin);
    c.Fill([](vec2 p) { return Segment(p, {-0.3f, -0.34f}, {-0.56f, -0.02f}, 0.13f); }, skin);
    // Two short creases to the right of the raised finger split the top of the palm into folded
    // fingers.
    for (const float x : {0.2f, 0.38f}) {
        c.Fill([x](vec2 p) { return Segment(p, {x, 0.02f}, {x, -0.16f}, 0.025f); }, shade, false);
    }
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.06f, 0.62f}, {-0.06f, 0.66f}, 0.06f);
        },
        Rgb(255, 236, 220), false);
}

void PaintPill(eng::IconCanvas& c) {
    const auto body = [](vec2 p) { return Segment(p, {-0.45f, -0.45f}, {0.45f, 0.45f}, 0.33f); };
    c.Fill(body, Rgb(255, 255, 255));
    // Cuts the pill across its middle: x + y is negative on the lower left only. At (-0.3, -0.3)
    // both distances are negative and the red is painted; at (0.3, 0.3) the sum is 0.6, so the
    // white stays.
    c.Fill([body](vec2 p) { return std::max(body(p), p.x + p.y); }, Rgb(240, 90, 100));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {0.1f, 0.5f}, {0.35f, 0.72f}, 0.06f);
        },
        Rgb(235, 235, 240), false);
}

// Everything lies on the diagonal x = y or at right angles to it, with the needle at the lower
// left and the plunger at the upper right. The barrel is painted after the needle and the rod and
// covers their inner ends.
void PaintSyringe(eng::IconCanvas& c) {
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
            // The liquid is a thinner copy of the barrel's segment, 0.13 inside 0.2, so a wall
            // shows around it. It stops where x + y = 0.1, about 0.07 short of the centre line of
            // the cross bar painted next, so it ends at that bar's edge.
            return std::max(Segment(p, {-0.42f, -0.42f}, {0.38f, 0.38f}, 0.13f), p.x + p.y - 0.1f);
        },
        Rgb(90, 190, 240));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.28f, 0.48f}, {0.48f, -0.28f}, 0.07f);
        },
        Rgb(160, 166, 180));
}

void PaintDrop(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The triangle's base corners lie just inside the circle: at y = -0.02 the circle is
            // 0.506 wide to each side and the triangle 0.5. That keeps the outline smooth where
            // the tip meets the round part.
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

void PaintEye(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The overlap of two large circles gives the almond shape: its corners are at x = 0.88
            // to either side, its height is 1.08 - 0.62 = 0.46 above and below the middle, so the
            // iris of 0.36 fits inside.
            return std::max(Circle(p, {0, 0.62f}, 1.08f), Circle(p, {0, -0.62f}, 1.08f));
        },
        Rgb(255, 255, 255));
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.36f); }, Rgb(70, 140, 220));
    c.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.16f); }, kInk);
    c.Fill([](vec2 p) { return Circle(p, {0.12f, 0.12f}, 0.07f); }, Rgb(255, 255, 255));
}

void PaintBandage(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // Turning the point instead of the shape lets the strip be written as a level box. The
            // pad and the holes below use the same 45 degrees and must keep to it to stay on the
            // strip.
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
            const vec2 q = Rotate(p, 45);
            return std::min({Circle(q, {-0.55f, 0.1f}, 0.045f), Circle(q, {-0.55f, -0.1f}, 0.045f),
                             Circle(q, {0.55f, 0.1f}, 0.045f), Circle(q, {0.55f, -0.1f}, 0.045f)});
        },
        Rgb(210, 150, 96));
}

void PaintThermometer(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {0, -0.4f}, {0, 0.72f}, 0.2f),
                            Circle(p, {0, -0.56f}, 0.32f));
        },
        Rgb(255, 255, 255));
    c.Fill(
        [](vec2 p) {
            // The same tube and bulb, made thinner: 0.09 inside 0.2 and 0.22 inside 0.32 leave a
            // white wall of about 0.1. The column's top is at 0.25 + 0.09 = 0.34.
            return std::min(Segment(p, {0, -0.4f}, {0, 0.25f}, 0.09f),
                            Circle(p, {0, -0.56f}, 0.22f));
        },
        Rgb(240, 70, 80));
    for (float y : {0.1f, 0.3f, 0.5f}) {
        c.Fill(
            [y](vec2 p) {
                return Segment(p, {0.06f, y}, {0.14f, y}, 0.025f);
            },
            Rgb(150, 156, 172), false);
    }
}

void PaintScissors(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The blades are mirror images that cross at x = 0, y = 0.087. The pivot painted last,
            // centred at 0.05 with radius 0.07, covers that crossing; a change to the blades'
            // slope moves it.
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
    c.Fill([](vec2 p) { return Circle(p, {0, 0.05f}, 0.07f); }, kInk);
}

void PaintShirt(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The corners go once round the outline, with the right side mirroring the left, so a
            // change to a sleeve is needed on both sides. The last corner (0, 0.56) dips below the
            // shoulders at 0.78 and forms the neckline.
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

void PaintBubbles(eng::IconCanvas& c) {
    const struct {
        vec2 c;
        float r;
    } b[] = {{{-0.3f, -0.3f}, 0.48f}, {{0.42f, -0.02f}, 0.36f}, {{-0.02f, 0.56f}, 0.28f}};
    // Each bubble is finished before the next, so later ones overlap earlier ones with their rim
    // and glint intact. Rim radius and glint scale with the bubble: radius 0.48 puts the rim at
    // 0.41 and the glint 0.17 left and up, 0.09 in radius.
    for (const auto& e : b) {
        c.Fill([e](vec2 p) { return Circle(p, e.c, e.r); }, Rgb(150, 215, 250));
        c.Fill([e](vec2 p) { return Ring(p, e.c, e.r * 0.86f, 0.035f); }, Rgb(220, 245, 255),
               false);
        c.Fill([e](vec2 p) { return Circle(p, e.c + vec2(-0.35f, 0.35f) * e.r, e.r * 0.18f); },
               Rgb(255, 255, 255), false);
    }
}

void PaintLeaf(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The overlap of two unit circles leaves a leaf along the diagonal, with tips near
            // (0.57, 0.57) and (-0.57, -0.57); the vein ends short of both.
            return std::max(Circle(p, {0.42f, -0.42f}, 1.0f), Circle(p, {-0.42f, 0.42f}, 1.0f));
        },
        Rgb(90, 196, 96));
    c.Fill(
        [](vec2 p) {
            return Segment(p, {-0.52f, -0.52f}, {0.5f, 0.5f}, 0.045f);
        },
        Rgb(190, 240, 170), false);
}

void PaintFlask(eng::IconCanvas& c) {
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
    // Adding 0.06 shrinks the glass outline so that a wall remains around the liquid, and y + 0.16
    // is negative only below y = -0.16, which sets the liquid's level.
    c.Fill([glass](vec2 p) { return std::max(glass(p) + 0.06f, p.y + 0.16f); }, Rgb(170, 110, 230));
    c.Fill(
        [](vec2 p) {
            return RoundBox(p, {0, 0.82f}, {0.32f, 0.07f}, 0.05f);
        },
        Rgb(150, 156, 172));
}

void PaintBolt(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The corners follow the zigzag in order round the edge; swapping two would make the
            // outline cross itself.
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

void PaintTooth(eng::IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // Two round cusps, a box that fills the space between them and two roots that lean
            // inwards. The box ends at y = -0.18, and below it the gap between the roots shows.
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
        // Turns the point by 45 degrees a step and tests it against one upright tooth, so eight
        // steps make the full circle. The tooth spans 0.46 to 0.86 from the centre and so is
        // rooted inside the 0.6 disc.
        d = std::min(d, RoundBox(Rotate(p, 45.0f * float(k)), {0, 0.66f}, {0.15f, 0.2f}, 0.05f));
    }
    // A negated distance swaps inside and outside, so this overlap cuts the hole out of the disc.
    return std::max(d, -Circle(p, {0, 0}, 0.25f));
}

void PaintGear(eng::IconCanvas& c) {
    c.Fill(Gear, Rgb(132, 142, 164));
    c.Fill(
        [](vec2 p) {
            // The hole is cut again with the same 0.25 as in Gear; without it this lighter disc
            // would fill the cog's hole.
            return std::max(Circle(p, {0, 0}, 0.46f), -Circle(p, {0, 0}, 0.25f));
        },
        Rgb(176, 186, 206), false);
}

}  // namespace

// The list is built on the first call and lives to the end of the program, so the reference stays
// valid. A painter becomes an icon only through its entry here, under the name given beside it.
const std::vector<Picture>& ItemPictures() {
    static const std::vector<Picture> pictures = {
        {"coin", PaintCoin},         {"gem", PaintGem},         {"clock", PaintClock},
        {"arrow-up", PaintArrowUp},  {"lock", PaintLock},       {"tick", PaintTick},
        {"cross", PaintCross},       {"plus", PaintPlus},       {"star", PaintStar},
        {"heart", PaintHeart},       {"person", PaintPerson},   {"hand", PaintHand},
        {"pill", PaintPill},         {"syringe", PaintSyringe}, {"drop", PaintDrop},
        {"eye", PaintEye},           {"bandage", PaintBandage}, {"thermometer", PaintThermometer},
        {"scissors", PaintScissors}, {"shirt", PaintShirt},     {"bubbles", PaintBubbles},
        {"leaf", PaintLeaf},         {"flask", PaintFlask},     {"bolt", PaintBolt},
        {"tooth", PaintTooth},       {"gear", PaintGear},
    };
    return pictures;
}

}  // namespace icon_art
