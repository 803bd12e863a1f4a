/*
 * Checks how a font atlas lays text out as quads and how it is stored in and read back from files.
 * The layout tests send text through Lay, which reduces the quads to an outer rectangle and a
 * count, so they check extents with some slack rather than exact positions. The atlas from Font()
 * is shared between tests and is also the reference for atlases loaded from disk, which must match
 * it in pixels and quads. The file tests rely on the order of their constructions, since one atlas
 * writes the file that the next one reads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"

namespace {

using eng::Alignment;
using eng::FontAtlas;
using Style = FontAtlas::Style;

const FontAtlas& Font() {
    // Built on the first call and kept for the rest of the run, so the tests share the cost of one
    // build. It is const, so no test can leave it changed for the next.
    static const FontAtlas font;
    return font;
}

struct Bounds {
    // The corners start inside out so that the first quad replaces both. With no quads they stay
    // that way, so lo and hi mean something only when glyphs is above zero.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    int glyphs = 0;
};

Bounds Lay(const std::string& text, float size, glm::vec2 box, Alignment a, Style s = Style::Bold) {
    // Lays the text out with the shared atlas and merges the quads into one rectangle. Every quad
    // is checked on the way: p0 must be strictly below and left of p1, and the texture coordinates
    // must lie within 0 to 1. Here y grows upward from the bottom of the box, so text at the top
    // has hi.y near box.y. The checks don't stop the test, so the caller still gets its bounds
    // after a failure.
    std::vector<FontAtlas::Quad> quads;
    Font().Layout(text, s, size, box, a, quads);
    Bounds b;
    for (const auto& q : quads) {
        b.lo = glm::min(b.lo, q.p0);
        b.hi = glm::max(b.hi, q.p1);
        EXPECT_LT(q.p0.x, q.p1.x);
        EXPECT_LT(q.p0.y, q.p1.y);
        for (float u : {q.uv0.x, q.uv1.x, q.uv0.y, q.uv1.y}) {
            EXPECT_GE(u, 0.0f);
            EXPECT_LE(u, 1.0f);
        }
    }
    b.glyphs = int(quads.size());
    return b;
}

TEST(FontAtlasTest, BuildsAnAtlasWithBothStylesAndTheUiSigns) {
    EXPECT_GT(Font().width(), 0);
    EXPECT_GT(Font().height(), 0);
    // One element per pixel: the atlas holds a single channel, not colour.
    EXPECT_EQ(Font().pixels().size(), size_t(Font().width()) * size_t(Font().height()));
    for (Style s : {Style::Regular, Style::Bold}) {
        // The last two code points are the multiplication sign and the check mark, which lie
        // outside ASCII and must be in both styles.
        for (uint32_t cp :
             {uint32_t('A'), uint32_t('z'), uint32_t('0'), uint32_t('+'), 0xD7u, 0x2713u}) {
            EXPECT_TRUE(Font().HasGlyph(s, cp)) << cp;
        }
        EXPECT_FALSE(Font().HasGlyph(s, 0x4E2D));  // no Chinese in DejaVu Sans
    }
}

TEST(FontAtlasTest, MissingFontNamesTheFile) {
    try {
        // A constructor that returns normally reaches FAIL. An exception of another type passes
        // the catch by and is reported by the test framework as a failure.
        FontAtlas missing("/no/such/font.ttf", FontAtlas::kDefaultBold);
        FAIL() << "a missing font must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos) << e.what();
    }
}

TEST(FontAtlasTest, SizeScalesTextAndBoldIsWider) {
    const glm::vec2 small = Font().Measure("12.5K", Style::Bold, 20);
    const glm::vec2 big = Font().Measure("12.5K", Style::Bold, 40);
    // Doubling the size from 20 to 40 must double both extents, within one percent of the larger.
    EXPECT_NEAR(big.x, 2 * small.x, 0.01f * big.x);
    EXPECT_NEAR(big.y, 2 * small.y, 0.01f * big.y);
    EXPECT_GT(Font().Measure("Money", Style::Bold, 30).x,
              Font().Measure("Money", Style::Regular, 30).x);
    // The height counts lines, not breaks: two newlines make three lines.
    EXPECT_NEAR(Font().Measure("a\nb\nc", Style::Regular, 10).y,
                3 * Font().LineHeight(Style::Regular, 10), 1e-3f);
    EXPECT_FLOAT_EQ(Font().Measure("", Style::Regular, 10).x, 0.0f);
}

TEST(FontAtlasTest, AlignmentPlacesTheTextInItsBox) {
    const glm::vec2 box(400, 200);
    const float w = Font().Measure("Hi", Style::Bold, 40).x;
    struct Case {
        Alignment a;
        float left;  // expected left edge of the text (within a few units of bearing)
        bool top, bottom, middle;
    };
    // The expected left edge follows from the measured width w: right alignment leaves 400 - w
    // before the text, centring leaves half of that. The flags choose which vertical check
    // applies.
    const Case cases[] = {
        {Alignment::UpperLeft, 0, true, false, false},
        {Alignment::UpperRight, box.x - w, true, false, false},
        {Alignment::MiddleCenter, (box.x - w) / 2, false, false, true},
        {Alignment::LowerLeft, 0, false, true, false},
        {Alignment::LowerCenter, (box.x - w) / 2, false, true, false},
    };
    for (const Case& c : cases) {
        const Bounds b = Lay("Hi", 40, box, c.a);
        ASSERT_EQ(b.glyphs, 2);
        EXPECT_NEAR(b.lo.x, c.left, 6.0f) << int(c.a);
        if (c.top) {
            EXPECT_NEAR(b.hi.y, box.y, 16.0f) << int(c.a);
        }
        if (c.bottom) {
            EXPECT_NEAR(b.lo.y, 0.0f, 16.0f) << int(c.a);
        }
        if (c.middle) {
            EXPECT_NEAR((b.lo.y + b.hi.y) / 2, box.y / 2, 8.0f) << int(c.a);
        }
        EXPECT_GE(b.lo.y, -1.0f);
        EXPECT_LE(b.hi.y, box.y + 1.0f);
    }
}

TEST(FontAtlasTest, WordsWrapToTheBoxButSingleWordsStayWhole) {
    const float lh = Font().LineHeight(Style::Bold, 30);
    const float word = Font().Measure("patients", Style::Bold, 30).x;
    const Bounds oneLine = Lay("Treat patients", 30, {1000, 300}, Alignment::UpperLeft);
    // At 1.2 times the width of "patients" that word fits on a line but the whole phrase does not,
    // so it breaks at the space and grows by exactly one line height.
    const Bounds wrapped = Lay("Treat patients", 30, {word * 1.2f, 300}, Alignment::UpperLeft);
    const float oneHeight = oneLine.hi.y - oneLine.lo.y;
    EXPECT_EQ(oneLine.glyphs, wrapped.glyphs);  // the space has no picture
    EXPECT_NEAR(wrapped.hi.y - wrapped.lo.y, oneHeight + lh, 0.1f * lh);
    EXPECT_LE(wrapped.hi.x, word * 1.2f + 8.0f);  // glyph quads reach a little past the ink
    // A word wider than the box is not split: it is set smaller, on one line.
    const Bounds whole = Lay("patients", 30, {word * 0.5f, 300}, Alignment::UpperLeft);
    const Bounds word30 = Lay("patients", 30, {1000, 300}, Alignment::UpperLeft);
    EXPECT_EQ(whole.glyphs, word30.glyphs);
    // Half the width forces half the size, and so quads half as tall. The box is 300 high, so its
    // height plays no part in the shrinking.
    EXPECT_NEAR(whole.hi.y - whole.lo.y, 0.5f * (word30.hi.y - word30.lo.y), 0.1f * lh);
    // Line breaks are kept.
    const Bounds lines = Lay("H\nH", 30, {1000, 300}, Alignment::UpperLeft);
    const Bounds line = Lay("H", 30, {1000, 300}, Alignment::UpperLeft);
    EXPECT_NEAR(lines.hi.y - lines.lo.y, line.hi.y - line.lo.y + lh, 0.05f * lh);
}

// The money pill's text box holds any balance: a text too wide or too tall for its box is set
// smaller until it fits; one that fits keeps its size.
TEST(FontAtlasTest, ATextTooLongForItsBoxIsSetSmallerToFit) {
    const glm::vec2 pill(230, 90);
    const std::string many = "The save could not be read for your money and your diamonds";
    const struct {
        const char* what;
        std::string text;
        glm::vec2 box;
        bool keepsSize;
    } cases[] = {
        {"a short balance", "20", pill, true},
        {"a negative balance", "-1500", pill, true},
        {"the largest short form", "999ah", pill, true},
        {"forty digits", std::string(40, '9'), pill, false},
        {"a hundred digits", "-" + std::string(100, '7'), pill, false},
        {"many words in a small box", many + " " + many, {300, 100}, false},
        {"many lines", "1\n2\n3\n4\n5\n6", pill, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bounds b = Lay(c.text, 60, c.box, Alignment::MiddleCenter);
        // The same text in a box too large to limit it gives the height at the full size of 60,
        // against which the fitted height is judged.
        const Bounds free = Lay(c.text, 60, {1e6f, 1e6f}, Alignment::MiddleCenter);
        // Shrinking must not drop or cut off characters.
        EXPECT_EQ(b.glyphs, free.glyphs);
        // Glyph quads reach a few pixels past the ink (the distance field's margin).
        const float margin = 10.0f;
        EXPECT_GE(b.lo.x, -margin);
        EXPECT_LE(b.hi.x, c.box.x + margin);
        EXPECT_GE(b.lo.y, -margin);
        EXPECT_LE(b.hi.y, c.box.y + margin);
        const float height = b.hi.y - b.lo.y, freeHeight = free.hi.y - free.lo.y;
        if (c.keepsSize) {
            EXPECT_NEAR(height, freeHeight, 0.5f);
        } else {
            EXPECT_LT(height, freeHeight);
        }
    }
}

TEST(FontAtlasTest, BrokenOrUnknownCharactersDoNotBreakTheLayout) {
    // The literal is split because a hex escape takes in every hex digit that follows it: written
    // together, the A would become part of the \xfe escape.
    EXPECT_EQ(Lay("\xff\xfe"
                  "A",
                  20, {200, 50}, Alignment::UpperLeft)
                  .glyphs,
              3);  // two stand-ins and A
    EXPECT_EQ(Lay("\xe4\xb8\xad", 20, {200, 50}, Alignment::UpperLeft).glyphs,
              1);  // a Chinese letter
    // A size of zero gives no quads at all, just as an empty text does.
    EXPECT_EQ(Lay("abc", 0, {200, 50}, Alignment::UpperLeft).glyphs, 0);
    EXPECT_EQ(Lay("", 20, {200, 50}, Alignment::UpperLeft).glyphs, 0);
}

// The quads of a text, laid out by an atlas.
std::vector<FontAtlas::Quad> Quads(const FontAtlas& font, const std::string& text) {
    // Style, size, box and alignment are fixed, so two results can differ only through the atlas
    // or the text.
    std::vector<FontAtlas::Quad> quads;
    font.Layout(text, Style::Bold, 30.0f, {400.0f, 100.0f}, Alignment::MiddleCenter, quads);
    return quads;
}

bool SameQuads(const std::vector<FontAtlas::Quad>& a, const std::vector<FontAtlas::Quad>& b) {
    // The sizes are compared first because std::equal takes its length from a alone and would run
    // past the end of a shorter b. Positions and texture coordinates must match exactly, with no
    // tolerance.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& p, auto& q) {
               return p.p0 == q.p0 && p.p1 == q.p1 && p.uv0 == q.uv0 && p.uv1 == q.uv1;
           });
}

TEST(FontAtlasTest, ACacheFileGivesTheSameAtlasAndOnlyForTheFontsItWasMadeFrom) {
    // The process id keeps test runs going on at the same time out of each other's folder. The
    // folder is cleared before use because a failed ASSERT leaves the test before the removal at
    // its end.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("idleward_font_cache_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string cache = (dir / "font.bin").string();
    const std::string text = "+12.5K Max \u00d7\u2713";

    // No cache exists yet, so this atlas is built from the fonts and writes the file that the next
    // one reads.
    const FontAtlas built(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, cache);
    EXPECT_FALSE(built.fromCache());
    ASSERT_TRUE(std::filesystem::exists(cache));
    const FontAtlas read(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, cache);
    EXPECT_TRUE(read.fromCache());
    EXPECT_EQ(read.height(), Font().height());
    // Comparing inside EXPECT_TRUE keeps a failure from printing the pixel arrays.
    EXPECT_TRUE(read.pixels() == Font().pixels()) << "the cached pixels differ from a fresh build";
    EXPECT_TRUE(SameQuads(Quads(read, text), Quads(Font(), text)));

    // The styles swapped are other fonts: the cache is not theirs, and is made again for them.
    const FontAtlas swapped(FontAtlas::kDefaultBold, FontAtlas::kDefaultRegular, cache);
    EXPECT_FALSE(swapped.fromCache());
    EXPECT_TRUE(
        SameQuads(Quads(swapped, "Max"),
                  Quads(FontAtlas(FontAtlas::kDefaultBold, FontAtlas::kDefaultRegular), "Max")));

    // A cut-off or foreign file is passed over and replaced.
    for (const std::streamoff keep :
         {std::streamoff(0), std::streamoff(10), std::streamoff(4000)}) {
        SCOPED_TRACE(keep);
        std::filesystem::resize_file(cache, std::uintmax_t(keep));
        const FontAtlas again(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, cache);
        EXPECT_FALSE(again.fromCache());
        EXPECT_TRUE(again.pixels() == Font().pixels());
        // A further atlas shows that the damaged file was really replaced. The replacement also
        // gives the next round a complete file to cut.
        EXPECT_TRUE(
            FontAtlas(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, cache).fromCache());
    }
    // A cache in a folder that cannot be written is simply not kept.
    const FontAtlas nowhere(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold,
                            (dir / "missing" / "font.bin").string());
    EXPECT_FALSE(nowhere.fromCache());
    EXPECT_TRUE(nowhere.pixels() == Font().pixels());
    std::filesystem::remove_all(dir);
}

// The atlas made when the game is built is read before the cache and never written; one made
// from other fonts (or cut short) is passed over for the cache, which is made as before.
TEST(FontAtlasTest, TheAtlasMadeWithTheGameComesFirstAndOnlyForItsFonts) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("idleward_font_made_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string made = (dir / "font-atlas.bin").string();
    const std::string cache = (dir / "cache.bin").string();
    const std::string text = "Lv.12 +3.4aa/s";
    ASSERT_TRUE(Font().Save(made));
    {
        // With both paths given and no cache on disk, the made file must be enough by itself.
        const FontAtlas read(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, cache, made);
        EXPECT_TRUE(read.fromMadeFile());
        EXPECT_TRUE(read.pixels() == Font().pixels());
        EXPECT_TRUE(SameQuads(Quads(read, text), Quads(Font(), text)));
        EXPECT_FALSE(std::filesystem::exists(cache)) << "nothing to cache";
    }
    const struct {
        const char* what;
        const char* regular;
        const char* bold;
        std::uintmax_t keep;  // bytes of the made file left
    } cases[] = {
        {"other fonts", FontAtlas::kDefaultBold, FontAtlas::kDefaultRegular, 0},
        {"cut short", FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, 4000},
        {"empty", FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the cache left by "cut short" would serve "empty", which asks for the same
        // fonts, and fromCache() would be true where a build is expected.
        std::filesystem::remove(cache);
        // Saved afresh for each case, since the case before may have cut the file.
        ASSERT_TRUE(Font().Save(made));
        // The stored number is one above the size left, so that zero can mean untouched: 0 keeps
        // the whole file, 4000 leaves 3999 bytes and 1 leaves none.
        if (c.keep) std::filesystem::resize_file(made, c.keep - 1);
        const auto madeSize = std::filesystem::file_size(made);
        const FontAtlas passed(c.regular, c.bold, cache, made);
        EXPECT_FALSE(passed.fromMadeFile());
        EXPECT_FALSE(passed.fromCache());
        EXPECT_TRUE(std::filesystem::exists(cache));
        EXPECT_EQ(std::filesystem::file_size(made), madeSize) << "the made file is left alone";
        // The made file is refused again, but now the cache written by the previous atlas is there
        // to be read.
        const FontAtlas again(c.regular, c.bold, cache, made);
        EXPECT_TRUE(again.fromCache());
        EXPECT_FALSE(again.fromMadeFile());
        EXPECT_TRUE(again.pixels() == passed.pixels());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
