#include <gtest/gtest.h>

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
    return [colour](IconCanvas& c) {
        c.Fill([](glm::vec2 p) { return eng::sdf::Circle(p, {0, 0}, 0.5f); }, colour);
    };
}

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
        EXPECT_EQ(icons.Index(shape), -1) << shape << " has no picture";
    }
    for (const char* unknown : {"", "Dot", "coin"}) {
        EXPECT_FALSE(icons.Has(unknown)) << unknown;
        EXPECT_EQ(icons.Index(unknown), -1) << unknown;
    }
}

TEST(IconsTest, AnEmptyNameAShapesNameOrATakenNameIsRefused) {
    Icons icons;
    icons.Add("dot", Disc({1, 0, 0, 1}));
    for (const char* name : {"", "panel", "rounded", "circle", "dot"}) {
        EXPECT_THROW(icons.Add(name, Disc({0, 1, 0, 1})), std::invalid_argument) << name;
    }
    EXPECT_EQ(icons.Names().size(), 1u);
}

TEST(IconsTest, PaintingAnUnknownNameLeavesThePixels) {
    Icons icons;
    const int n = Icons::kCell;
    std::vector<uint8_t> px(size_t(n * n * 4), 7);
    EXPECT_FALSE(icons.Paint("dot", px.data(), n * 4));
    EXPECT_EQ(px[0], 7);
    icons.Add("dot", Disc({1, 0, 0, 1}));
    ASSERT_TRUE(icons.Paint("dot", px.data(), n * 4));
    const uint8_t* centre = Pixel(px, n, n / 2, n / 2);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(Pixel(px, n, 0, 0)[3], 0) << "outside the disc the cell is clear";
}

TEST(IconsTest, TheAtlasHoldsEveryCellAndChangesWithWhatIsAdded) {
    Icons icons;
    EXPECT_TRUE(icons.atlas().cells.empty());
    std::vector<uint64_t> fingerprints;
    for (int i = 0; i < Icons::kColumns + 1; ++i) {
        icons.Add("dot" + std::to_string(i), Disc({float(i) / 10.0f, 0, 1, 1}));
        fingerprints.push_back(icons.atlas().fingerprint);
    }
    const Icons::Atlas& atlas = icons.atlas();
    ASSERT_EQ(atlas.cells.size(), size_t(Icons::kColumns + 1));
    EXPECT_EQ(atlas.width, Icons::kColumns * Icons::kCell);
    EXPECT_EQ(atlas.height, 2 * Icons::kCell) << "the ninth cell starts a second row";
    ASSERT_EQ(atlas.rgba.size(), size_t(atlas.width) * size_t(atlas.height) * 4);
    // Every cell holds its own picture.
    const int n = Icons::kCell;
    std::vector<uint8_t> single(size_t(n * n * 4));
    for (size_t i = 0; i < atlas.cells.size(); ++i) {
        const Icons::Atlas::Cell& cell = atlas.cells[i];
        EXPECT_EQ(cell.size, n);
        ASSERT_TRUE(icons.Paint(icons.Names()[i], single.data(), n * 4));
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
    Icons same;
    for (int i = 0; i < Icons::kColumns + 1; ++i)
        same.Add("dot" + std::to_string(i), Disc({float(i) / 10.0f, 0, 1, 1}));
    EXPECT_EQ(same.atlas().fingerprint, atlas.fingerprint);
    Icons other;
    for (int i = 0; i < Icons::kColumns + 1; ++i)
        other.Add("dot" + std::to_string(i), Disc({float(i) / 10.0f, 1, 1, 1}));
    EXPECT_NE(other.atlas().fingerprint, atlas.fingerprint) << "other colours";
}

TEST(IconCanvasTest, EdgesAreSmoothAndTheOutlineGoesBehind) {
    const int n = 64;
    IconCanvas canvas(n);
    EXPECT_EQ(canvas.size(), n);
    canvas.Fill([](glm::vec2 p) { return eng::sdf::Circle(p, {0, 0}, 0.5f); }, {1, 1, 1, 1});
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
        if (p[3] == 255 && p[0] > 0 && p[0] < 255) sawMixed = true;
        if (p[3] == 255 && p[0] == 0) sawRim = true;
        if (p[3] > 0 && p[3] < 255) sawClear = true;  // the rim's own soft edge
    }
    EXPECT_TRUE(sawMixed) << "white blends into the rim";
    EXPECT_TRUE(sawRim) << "the rim shows outside the disc";
    EXPECT_TRUE(sawClear) << "the rim fades out";
    EXPECT_EQ(Pixel(px, n, n - 1, n / 2)[3], 0);
}

}  // namespace
