#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Alignment.h"

namespace eng {

// The UI's font: DejaVu Sans regular and bold, as signed-distance glyphs (stb_truetype) in one
// single-channel atlas, so that text stays crisp at any size, and the layout of text in a box
// (lines at '\n', words wrapped to the box width, alignment). CPU only: the UI renderer uploads
// the atlas. Making the distance fields is the slow part (about a tenth of a second): an atlas
// made when the game is built (idleward-font-atlas, see Save) is read when it was made from the
// same font files; else, given a cache file, the atlas is read from it on the same terms, and
// written to it otherwise.
class FontAtlas {
public:
    enum class Style { Regular, Bold };

    // A glyph placed by Layout: its rectangle in box coordinates (origin bottom-left, y up) and
    // its atlas coordinates (uv0 at the rectangle's bottom-left, uv1 at its top-right).
    struct Quad {
        glm::vec2 p0, p1;
        glm::vec2 uv0, uv1;
    };

    static constexpr const char* kDefaultRegular =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBold =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Pixel size the glyphs are made at; the distance field spans kSpread pixels on each side.
    static constexpr float kBaseSize = 42.0f;
    static constexpr int kSpread = 6;

    // Reads both fonts and builds the atlas (or reads it from madeFile, else from cacheFile, see
    // above; madeFile is never written); throws std::runtime_error naming a missing or
    // unreadable font file. A file that cannot be read or written is passed over.
    explicit FontAtlas(const std::string& regularPath = kDefaultRegular,
                       const std::string& boldPath = kDefaultBold,
                       const std::string& cacheFile = "", const std::string& madeFile = "");
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Whether the atlas came from a file (the one made with the game, or the cache).
    bool fromCache() const { return fromCache_; }
    // Whether it came from the file made with the game.
    bool fromMadeFile() const { return fromMadeFile_; }
    // Writes the atlas to file (beside it first, then renamed over it); false when it could not.
    bool Save(const std::string& file) const;

    // Width of the widest line and height of all lines of `text` at this size.
    glm::vec2 Measure(std::string_view text, Style style, float size) const;
    // Places the glyphs of `text` (UTF-8) at `size` in a box of `box` units.
    void Layout(std::string_view text, Style style, float size, glm::vec2 box, Alignment alignment,
                std::vector<Quad>& out) const;
    // Height of one line at this size.
    float LineHeight(Style style, float size) const;
    bool HasGlyph(Style style, uint32_t codepoint) const;

private:
    struct Glyph {
        float advance = 0;     // in base pixels
        float x0 = 0, y0 = 0;  // top-left of the bitmap from the pen, base pixels, y down
        int w = 0, h = 0;      // bitmap size
        int ax = 0, ay = 0;    // position in the atlas
        int glyphIndex = 0;
    };
    struct Face {
        std::vector<unsigned char> data;
        std::vector<unsigned char> info;             // stbtt_fontinfo, kept opaque
        float scale = 1;                             // font units to base pixels
        float ascent = 0, descent = 0, lineGap = 0;  // base pixels
        std::unordered_map<uint32_t, Glyph> glyphs;
    };
    struct Line {
        std::vector<uint32_t> codepoints;
        float width = 0;
    };

    void LoadFace(Face& face, const std::string& path);
    void Pack();
    // What the cache must have been made from: the fonts' bytes and the atlas parameters.
    uint64_t CacheKey() const;
    bool ReadCache(const std::string& file);
    const Face& face(Style s) const { return s == Style::Bold ? bold_ : regular_; }
    const Glyph* Find(const Face& f, uint32_t cp) const;
    float Advance(const Face& f, uint32_t cp, uint32_t next) const;
    std::vector<Line> Lines(const Face& f, std::string_view text, float size, float maxWidth) const;

    Face regular_, bold_;
    int width_ = 1024;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    bool fromCache_ = false;
    bool fromMadeFile_ = false;
};

}  // namespace eng
