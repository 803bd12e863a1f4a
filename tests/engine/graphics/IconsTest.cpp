/*
 * Tests small pictures painted from distance functions and the atlas that packs them into one
 * image. Painters are registered by name and run later, when a picture is used or painted to a
 * buffer, so many tests compare an atlas cell with the same picture painted alone. The canvas
 * tests at the end check the pixels themselves: edge softness, outlines, and agreement with a
 * plain per-pixel calculation. Buffers hold four bytes a pixel with alpha last, and row strides
 * are given in bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/IconCanvas.h"
#include "engine/graphics/Icons.h"

namespace {

using eng::IconCanvas;
using eng::Icons;

// A disc of the given colour, half the canvas wide.
Icons::Painter Disc(glm::vec4 colour) {
    // The colour is captured by copy because the painter runs after this function has returned.
    // Canvas coordinates go from -1 to 1, so a radius of 0.5 covers half the width.
    return [colour](IconCanvas& c) {
        c.Fill([](glm::vec2 p) { return eng::sdf::Circle(p, {0, 0}, 0.5f); }, colour);
    };
}

// Takes the width in pixels and expects rows without padding: in a 96-wide image, x = 2, y = 1
// starts at byte (96 + 2) * 4 = 392. The caller keeps x and y inside the image.
const uint8_t* Pixel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
}

TEST(IconsTest, NamesAreKnownOnceAddedAndShapesAlways) {
    Icons icons;
    icons.Add("dot", Disc({1, 0, 0, 1}));
    icons.Add("blot", Disc({0, 0, 1, 1}));
    EXPECT_EQ(icons.Names(), (std::vector<std::string>{"dot", "blot"}));
    EXPECT_EQ(icons.Index("dot"), 0);
    EXPECT_EQ(icons.Index("blot"), 1);
    for (const char* shape : {"panel", "rounded", "circle"}) {
        EXPECT_TRUE(icons.Has(shape)) << shape;
        // Shapes are known names without a picture, so an index of -1 alone does not mean the name
        // is unknown; Has tells the two apart.
        EXPECT_EQ(icons.Index(shape), -1) << shape << " has no picture";
    }
    for (const char* unknown : {"", "Dot", "coin"}) {
        EXPECT_FALSE(icons.Has(unknown)) << unknown;
        EXPECT_EQ(icons.Index(unknown), -1) << unknown;
    }
}

TEST(IconsTest, AnEmptyNameAShapesNameATakenNameOrABadSizeIsRefused) {
    Icons icons;
    icons.Add("dot", Disc({1, 0, 0, 1}));
    for (const char* name : {"", "panel", "rounded", "circle", "dot"}) {
        EXPECT_THROW(icons.Add(name, Disc({0, 1, 0, 1})), std::invalid_argument) << name;
    }
    // 7 and kMaxSize + 1 lie just outside the accepted range; 8 and kMaxSize are added further
    // down. A refused name or size leaves nothing behind, as the count after the loop shows.
    for (const int size : {-1, 0, 7, Icons::kMaxSize + 1}) {
        EXPECT_THROW(icons.Add("blot", Disc({0, 1, 0, 1}), size), std::invalid_argument) << size;
    }
    EXPECT_EQ(icons.Names().size(), 1u);
    icons.Add("small", Disc({0, 1, 0, 1}), 8);
    icons.Add("big", Disc({0, 1, 0, 1}), Icons::kMaxSize);
    EXPECT_EQ(icons.SizeOf("dot"), Icons::kCell);
    EXPECT_EQ(icons.SizeOf("small"), 8);
    EXPECT_EQ(icons.SizeOf("big"), Icons::kMaxSize);
    EXPECT_EQ(icons.SizeOf("panel"), 0);
}

TEST(IconsTest, PaintingAnUnknownNameLeavesThePixels) {
    Icons icons;
    const int n = Icons::kCell;
    // The 7s are a marker: a byte that still reads 7 was not written.
    std::vector<uint8_t> px(size_t(n * n * 4), 7);
    EXPECT_FALSE(icons.Paint("dot", px.data(), n * 4));
    EXPECT_EQ(px[0], 7);
    icons.Add("dot", Disc({1, 0, 0, 1}));
    ASSERT_TRUE(icons.Paint("dot", px.data(), n * 4));
    const uint8_t* centre = Pixel(px, n, n / 2, n / 2);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[3], 255);
    // A clear pixel is written as clear, since the marker 7 is gone here; painting replaces the
    // whole cell and does not blend over what was there.
    EXPECT_EQ(Pixel(px, n, 0, 0)[3], 0) << "outside the disc the cell is clear";
}

TEST(IconsTest, TheAtlasHoldsEveryCellAndChangesWithWhatIsAdded) {
    Icons icons;
    EXPECT_TRUE(icons.atlas().cells.empty());
    std::vector<uint64_t> fingerprints;
    // One picture more than fits a row. Reading the atlas after each addition makes it take in the
    // new picture every time, which yields one fingerprint per step.
    for (int i = 0; i < Icons::kColumns + 1; ++i) {
        icons.Add("dot" + std::to_string(i), Disc({float(i) / 10.0f, 0, 1, 1}));
        fingerprints.push_back(icons.atlas().fingerprint);
    }
    const Icons::Atlas& atlas = icons.atlas();
    ASSERT_EQ(atlas.cells.size(), size_t(Icons::kColumns + 1));
    // Each cell carries a gutter on both sides, so neighbouring pictures lie two gutters apart.
    const int slot = Icons::kCell + 2 * Icons::kGutter;
    EXPECT_EQ(atlas.width, Icons::kColumns * slot);
    EXPECT_EQ(atlas.height, 2 * slot) << "the ninth cell starts a second row";
    ASSERT_EQ(atlas.rgba.size(), size_t(atlas.width) * size_t(atlas.height) * 4);
    // Every cell holds its own picture.
    const int n = Icons::kCell;
    std::vector<uint8_t> single(size_t(n * n * 4));
    for (size_t i = 0; i < atlas.cells.size(); ++i) {
        const Icons::Atlas::Cell& cell = atlas.cells[i];
        EXPECT_EQ(cell.size, n);
        ASSERT_TRUE(icons.Paint(icons.Names()[i], single.data(), n * 4));
        // Samples every seventh row and fifth column. The assertion stops at the first difference,
        // where an expectation could report thousands.
        for (int y = 0; y < n; y += 7) {
            for (int x = 0; x < n; x += 5) {
                for (int k = 0; k < 4; ++k) {
                    ASSERT_EQ(Pixel(atlas.rgba, atlas.width, cell.x + x, cell.y + y)[k],
                              Pixel(single, n, x, y)[k])
                        << i << " at " << x << "," << y;
                }
            }
        }
    }
    // Each addition changes the fingerprint; the same pictures give the same one.
    for (size_t i = 1; i < fingerprints.size(); ++i)
        EXPECT_NE(fingerprints[i], fingerprints[i - 1]) << i;
    // The same names, colours and order in another object must give the same fingerprint, so it
    // depends on content and not on the instance.
    Icons same;
    for (int i = 0; i < Icons::kColumns + 1; ++i)
        same.Add("dot" + std::to_string(i), Disc({float(i) / 10.0f, 0, 1, 1}));
    EXPECT_EQ(same.atlas().fingerprint, atlas.fingerprint);
    // Only the green channel differs here; names, sizes and layout are the same, so the
    // fingerprint has to cover the painted pixels.
    Icons other;
    for (int i = 0; i < Icons::kColumns + 1; ++i)
        other.Add("dot" + std::to_string(i), Disc({float(i) / 10.0f, 1, 1, 1}));
    EXPECT_NE(other.atlas().fingerprint, atlas.fingerprint) << "other colours";
}

TEST(IconsTest, BigAndSmallIconsShareTheAtlasEachAtItsOwnSize) {
    Icons icons;
    const int sizes[] = {96, 96, 384, 96, 300, 384, 40, 1000};
    for (size_t i = 0; i < std::size(sizes); ++i)
        icons.Add("dot" + std::to_string(i), Disc({float(i) / 8.0f, 0, 1, 1}), sizes[i]);
    const Icons::Atlas& atlas = icons.atlas();
    ASSERT_EQ(atlas.cells.size(), std::size(sizes));
    EXPECT_EQ(atlas.width, 1000 + 2 * Icons::kGutter) << "as wide as the widest icon's slot";
    for (size_t i = 0; i < atlas.cells.size(); ++i) {
        const Icons::Atlas::Cell& a = atlas.cells[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.size, sizes[i]);
        const int g = Icons::kGutter;
        EXPECT_GE(a.x, g);
        EXPECT_GE(a.y, g);
        EXPECT_LE(a.x + a.size + g, atlas.width);
        EXPECT_LE(a.y + a.size + g, atlas.height);
        for (size_t j = 0; j < i; ++j) {
            const Icons::Atlas::Cell& b = atlas.cells[j];
            // Two squares are apart if one axis has a gap of two gutters, one from each cell. With
            // b at x = g and 96 wide, a clears it on the right from x = 96 + 3 * g on. Each pair
            // is tested once, as j stays below i.
            const bool apart = a.x >= b.x + b.size + 2 * g || b.x >= a.x + a.size + 2 * g ||
                               a.y >= b.y + b.size + 2 * g || b.y >= a.y + a.size + 2 * g;
            EXPECT_TRUE(apart) << "closer than two gutters to cell " << j;
        }
        // The cell holds the picture painted at its size: the disc's middle and its edge.
        std::vector<uint8_t> single(size_t(a.size) * size_t(a.size) * 4);
        ASSERT_TRUE(icons.Paint(icons.Names()[i], single.data(), a.size * 4));
        // The disc spans the middle half of the cell, so the quarter points fall on its rim, the
        // centre inside it and the two ends outside.
        for (const int x : {0, a.size / 4, a.size / 2, a.size * 3 / 4, a.size - 1}) {
            const int y = a.size / 2;
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(Pixel(atlas.rgba, atlas.width, a.x + x, a.y + y)[k],
                          Pixel(single, a.size, x, y)[k])
                    << "at " << x;
            }
        }
    }
}

TEST(IconsTest, PicturesThatFillTheirCellsLeaveTheGuttersClear) {
    // Pictures solid to their cells' edges, of mixed sizes: every pixel of the atlas outside the
    // cells stays clear, so that a smaller level of it never mixes two pictures.
    Icons icons;
    const int sizes[] = {96, 40, 384, 96, 96, 96, 96, 96, 96, 200};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        icons.Add(
            "solid" + std::to_string(i),
            [](IconCanvas& c) {
                // A negative distance means inside, so this shape covers every pixel up to the
                // cell's border.
                c.Fill([](glm::vec2) { return -1.0f; }, {1, 1, 1, 1});
            },
            sizes[i]);
    }
    const Icons::Atlas& atlas = icons.atlas();
    // Maps each atlas pixel to the cell that holds it, with -1 for the gutters and unused space.
    std::vector<int> owner(size_t(atlas.width) * size_t(atlas.height), -1);
    for (size_t i = 0; i < atlas.cells.size(); ++i) {
        const Icons::Atlas::Cell& c = atlas.cells[i];
        for (int y = c.y; y < c.y + c.size; ++y)
            for (int x = c.x; x < c.x + c.size; ++x) owner[size_t(y * atlas.width + x)] = int(i);
    }
    // Counting first and comparing once gives a single failure instead of one per pixel.
    int solidInCells = 0, litInGutters = 0;
    for (int y = 0; y < atlas.height; ++y) {
        for (int x = 0; x < atlas.width; ++x) {
            const uint8_t a = Pixel(atlas.rgba, atlas.width, x, y)[3];
            if (owner[size_t(y * atlas.width + x)] >= 0) {
                solidInCells += a == 255 ? 1 : 0;
            } else {
                litInGutters += a != 0 ? 1 : 0;
            }
        }
    }
    int cellPixels = 0;
    for (const int s : sizes) cellPixels += s * s;
    // The areas add up to 253568 pixels. Equality also rules out overlapping cells, since a shared
    // pixel would be counted only once.
    EXPECT_EQ(solidInCells, cellPixels);
    EXPECT_EQ(litInGutters, 0);
}

TEST(IconsTest, APictureIsPaintedIntoTheAtlasWhenItIsFirstUsed) {
    Icons icons;
    int painted = 0;
    for (const char* name : {"a", "b", "c"}) {
        // The counter is captured by reference so the test can see when, and how often, the
        // painters really run.
        icons.Add(name, [&painted](IconCanvas& c) {
            ++painted;
            c.Fill([](glm::vec2 p) { return eng::sdf::Circle(p, {0, 0}, 0.5f); }, {1, 1, 1, 1});
        });
    }
    // Reads the alpha at a cell's centre, which the disc covers: 255 once the picture is painted,
    // 0 while its cell is only reserved.
    const auto middleAlpha = [](const Icons::Atlas& atlas, int index) {
        const Icons::Atlas::Cell& cell = atlas.cells[size_t(index)];
        return Pixel(atlas.rgba, atlas.width, cell.x + cell.size / 2, cell.y + cell.size / 2)[3];
    };
    // An index of -1 asks for the atlas without asking for a picture. The fingerprint is kept as a
    // plain number, because a later Use can change the atlas.
    const uint64_t empty = icons.Use(-1).fingerprint;
    EXPECT_EQ(painted, 0) << "laying the atlas out paints nothing";
    const uint64_t withB = icons.Use(1).fingerprint;
    EXPECT_EQ(painted, 1);
    EXPECT_NE(withB, empty);
    EXPECT_EQ(middleAlpha(icons.Use(-1), 1), 255);
    EXPECT_EQ(middleAlpha(icons.Use(-1), 0), 0) << "a is not drawn yet";
    EXPECT_EQ(icons.Use(1).fingerprint, withB) << "painted once";
    EXPECT_EQ(painted, 1);
    // Asking for the full atlas paints the two still missing, a and c, but not b again: 1 + 2 = 3.
    const Icons::Atlas& all = icons.atlas();
    EXPECT_EQ(painted, 3);
    EXPECT_NE(all.fingerprint, withB);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(middleAlpha(all, i), 255) << i;
    icons.Add("d", Disc({1, 0, 0, 1}));
    // Painted cells do not survive an addition. A caller has to call Use again for the pictures it
    // shows, even those drawn before.
    EXPECT_EQ(middleAlpha(icons.Use(-1), 0), 0) << "an addition lays the atlas out anew";
}

TEST(IconsTest, PaintingAtAnotherSizeDrawsThePictureAnew) {
    Icons icons;
    icons.Add("dot", Disc({1, 0, 0, 1}));
    for (const int size : {16, 48, 410}) {
        SCOPED_TRACE(size);
        // One extra pixel at the end serves as a guard: a write past size * size pixels would
        // change its last 7.
        std::vector<uint8_t> px(size_t(size) * size_t(size) * 4 + 4, 7);
        ASSERT_TRUE(icons.PaintAt("dot", size, px.data(), size * 4));
        EXPECT_EQ(Pixel(px, size, size / 2, size / 2)[3], 255);
        EXPECT_EQ(Pixel(px, size, 0, 0)[3], 0);
        EXPECT_EQ(px[px.size() - 1], 7) << "nothing written past the block";
    }
    std::vector<uint8_t> px(16, 7);
    // An unknown name and a size of zero both return false and leave the buffer alone, unlike Add,
    // which throws on bad input.
    EXPECT_FALSE(icons.PaintAt("blot", 2, px.data(), 8));
    EXPECT_FALSE(icons.PaintAt("dot", 0, px.data(), 0));
    EXPECT_EQ(px[0], 7);
}

TEST(IconCanvasTest, AnEdgeIsAboutOnePixelSoftAtEverySize) {
    // A disc's rim, along the middle row: the pixels neither clear nor solid are the one or two
    // the edge passes through, however big the canvas is (a canvas that measured its pixels at
    // another size would blur or jag them).
    for (const int n : {24, 96, 384, 1000}) {
        IconCanvas canvas(n);
        // The radius comes to 0.613 * n / 2 pixels, about 29.4 at 96 and 306.5 at 1000. The count
        // of solid pixels below may miss that by 1.5, which leaves room for the soft edge.
        canvas.Fill([](glm::vec2 p) { return eng::sdf::Circle(p, {0, 0}, 0.613f); }, {1, 1, 1, 1});
        std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
        canvas.Store(px.data(), n * 4);
        int soft = 0, solid = 0;
        for (int x = n / 2; x < n; ++x) {
            const uint8_t a = Pixel(px, n, x, n / 2)[3];
            soft += a > 0 && a < 255 ? 1 : 0;
            solid += a == 255 ? 1 : 0;
        }
        EXPECT_GE(soft, 1) << n;
        EXPECT_LE(soft, 2) << n;
        EXPECT_NEAR(solid, 0.613 * n / 2, 1.5) << n;
    }
}

TEST(IconCanvasTest, EveryPixelIsPaintedAsIfMeasuredOnItsOwn) {
    // Fill skips what lies far from a shape; what it paints must still be what measuring each
    // pixel's own middle gives: a white fill over clear pixels and a black outline behind it.
    using eng::sdf::Circle;
    using eng::sdf::RoundBox;
    using eng::sdf::Segment;
    struct Case {
        const char* name;
        IconCanvas::Shape shape;
    };
    // Shapes picked to catch a wrong skip: tiny or thin ones a coarse look could miss, ones
    // reaching the border, and functions that are not true distances. The doubled disc reports
    // twice the real distance, so pixels close to it look far away.
    const Case cases[] = {
        {"a dot smaller than a block",
         [](glm::vec2 p) {
             return Circle(p, {0.3f, -0.2f}, 0.04f);
         }},
        {"a hair-thin line",
         [](glm::vec2 p) {
             return Segment(p, {-0.9f, -0.7f}, {0.8f, 0.9f}, 0.005f);
         }},
        {"a box to the edges",
         [](glm::vec2 p) {
             return RoundBox(p, {0, 0}, {0.99f, 0.99f}, 0.1f);
         }},
        {"a ring",
         [](glm::vec2 p) {
             return eng::sdf::Ring(p, {0, 0}, 0.6f, 0.05f);
         }},
        {"a disc cut by a slanted edge",
         [](glm::vec2 p) {
             return std::max(Circle(p, {0, 0}, 0.7f), p.x + p.y);
         }},
        {"a disc measured twice as steep",
         [](glm::vec2 p) {
             return 2.0f * Circle(p, {0, 0}, 0.5f);
         }},
        {"nothing", [](glm::vec2) { return 5.0f; }},
        {"everything", [](glm::vec2) { return -5.0f; }},
    };
    const float rim = 0.1f;
    for (const Case& c : cases) {
        // 13 and 101 are prime, so blocks of more than one pixel cannot divide them evenly and the
        // last row and column of blocks are cut short.
        for (const int n : {8, 13, 24, 96, 101}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(n));
            IconCanvas canvas(n);
            canvas.Fill(c.shape, {1, 1, 1, 1});
            canvas.Outline(rim, {0, 0, 0, 1});
            std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
            canvas.Store(px.data(), n * 4);
            // A pixel's width in canvas units, as the canvas is 2 wide: 0.25 at n = 8.
            const float pixel = 2.0f / float(n);
            int wrong = 0;
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    // The middle of the pixel. Row 0 is the top of the image while canvas y points
                    // up, hence the flip: at n = 8 the first pixel's middle is (-0.875, 0.875).
                    const glm::vec2 p((float(x) + 0.5f) * pixel - 1.0f,
                                      1.0f - (float(y) + 0.5f) * pixel);
                    const float d = c.shape(p);
                    // Coverage falls from 1 to 0 over one pixel centred on the edge: 0.5 on the
                    // edge itself, 1 from half a pixel inside, 0 from half a pixel outside.
                    const float fill = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
                    const float ring = std::clamp(0.5f - (d - rim) / pixel, 0.0f, 1.0f);
                    // The outline shows only through what the fill leaves open. With fill 0.25 and
                    // ring 1, alpha is 0.25 + 0.75 = 1 and the red value 0.25, stored as about 64.
                    const float alpha = fill + ring * (1.0f - fill);
                    // The stored colour is not multiplied by alpha, so the white share is divided
                    // by it. The test for zero avoids 0 / 0 on clear pixels.
                    const float white = alpha > 0.0f ? fill / alpha : 0.0f;
                    const uint8_t* got = Pixel(px, n, x, y);
                    // One step of 255 is allowed for rounding. Red stands for the whole colour, as
                    // white and black have equal channels.
                    if (std::abs(int(got[3]) - int(std::lround(alpha * 255.0f))) > 1 ||
                        std::abs(int(got[0]) - int(std::lround(white * 255.0f))) > 1)
                        ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(IconCanvasTest, AnOutlineWiderThanItsReachIsRefused) {
    IconCanvas canvas(16);
    canvas.Fill([](glm::vec2 p) { return eng::sdf::Circle(p, {0, 0}, 0.5f); }, {1, 1, 1, 1});
    // Just outside either end of the accepted range; the reach itself is still allowed, as the
    // last line shows by not throwing.
    for (const float width : {-0.01f, IconCanvas::kOutlineReach + 0.01f}) {
        EXPECT_THROW(canvas.Outline(width, {0, 0, 0, 1}), std::invalid_argument) << width;
    }
    canvas.Outline(IconCanvas::kOutlineReach, {0, 0, 0, 1});
}

TEST(IconCanvasTest, EdgesAreSmoothAndTheOutlineGoesBehind) {
    const int n = 64;
    IconCanvas canvas(n);
    EXPECT_EQ(canvas.size(), n);
    canvas.Fill([](glm::vec2 p) { return eng::sdf::Circle(p, {0, 0}, 0.5f); }, {1, 1, 1, 1});
    // A pixel is 1/32 of a unit here, so the disc ends 16 pixels from the centre and the rim about
    // 3 pixels further out, wide enough to hold fully dark pixels.
    canvas.Outline(0.1f, {0, 0, 0, 1});
    std::vector<uint8_t> px(size_t(n * n * 4));
    canvas.Store(px.data(), n * 4);
    // Along the middle row from the centre out: white, then the dark rim, then clear; between
    // them at least one pixel of each edge is partly covered or mixed.
    bool sawMixed = false, sawRim = false, sawClear = false;
    for (int x = n / 2; x < n; ++x) {
        const uint8_t* p = Pixel(px, n, x, n / 2);
        if (x == n / 2) {
            EXPECT_EQ(p[0], 255);
            EXPECT_EQ(p[3], 255);
        }
        // Opaque but grey: the white edge is mixed with the rim behind it, with no clear gap
        // showing between the two.
        if (p[3] == 255 && p[0] > 0 && p[0] < 255) sawMixed = true;
        if (p[3] == 255 && p[0] == 0) sawRim = true;
        // Set by a partly covered pixel, not by a fully clear one; that the row ends clear is
        // checked separately on its last pixel.
        if (p[3] > 0 && p[3] < 255) sawClear = true;  // the rim's own soft edge
    }
    EXPECT_TRUE(sawMixed) << "white blends into the rim";
    EXPECT_TRUE(sawRim) << "the rim shows outside the disc";
    EXPECT_TRUE(sawClear) << "the rim fades out";
    EXPECT_EQ(Pixel(px, n, n - 1, n / 2)[3], 0);
}

}  // namespace
