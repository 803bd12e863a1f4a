/*
 * Reads a regular and a bold TrueType font, keeps one distance-field atlas for both, and turns
 * text into textured quads. The constructor loads the faces first, because the check of a stored
 * atlas hashes their bytes and kerning and line metrics come from them even when the glyphs come
 * from a file. The glyphs and pixels are then either read from a file or made by packing.
 * Measuring and layout share one line breaker, so both see the same widths. Glyph and font metrics
 * are kept in pixels at kBaseSize and scaled by size / kBaseSize when used.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace eng {

namespace {

// The characters the UI uses: printable ASCII and a few signs.
std::vector<uint32_t> Charset() {
    // Contents and order are both part of the cache key, so changing the list makes stored atlases
    // stop matching.
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c :
         {0xB0u, 0xB7u, 0xD7u, 0x2022u, 0x2026u, 0x2713u, 0x20ACu, 0xA5u, 0x2191u, 0x2192u})
        cps.push_back(c);
    return cps;
}

// Decodes UTF-8; a broken sequence gives U+FFFD and moves on by one byte.
std::vector<uint32_t> Decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; a stray continuation byte or one from 0xF8 up gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text counts as broken too: a final E2 80 gives two
        // U+FFFD, one per byte.
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1F, leaving 3, and the
        // loop makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + size_t(k)]);
            // Continuation bytes have the form 10xxxxxx.
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// The bytes hold a stbtt_fontinfo only once LoadFace has sized and filled them.
const stbtt_fontinfo* Info(const std::vector<unsigned char>& bytes) {
    return reinterpret_cast<const stbtt_fontinfo*>(bytes.data());
}

}  // namespace

FontAtlas::FontAtlas(const std::string& regularPath, const std::string& boldPath,
                     const std::string& cacheFile, const std::string& madeFile) {
    LoadFace(regular_, regularPath);
    LoadFace(bold_, boldPath);
    // ReadCache changes no member unless it succeeds, so a refused file leaves nothing behind for
    // the next attempt or for Pack.
    if (!madeFile.empty() && ReadCache(madeFile)) {
        fromCache_ = fromMadeFile_ = true;
        return;
    }
    if (!cacheFile.empty() && ReadCache(cacheFile)) {
        fromCache_ = true;
        return;
    }
    Pack();
    // The result is ignored on purpose: without a cache file the atlas in memory is still
    // complete, and the next start packs again.
    if (!cacheFile.empty()) Save(cacheFile);
}

namespace {

// The cache file: a header, then per face its glyphs, then the pixels.
constexpr uint32_t kCacheMagic = 0x41465749;  // "IWFA"
// The key covers the inputs but neither the record layout nor the way Pack works, so a change to
// either needs a new version for old files to be refused.
constexpr uint32_t kCacheVersion = 1;

// Written and read as raw bytes, so field order, sizes and byte order are the file format. The
// glyph counts are regular first, then bold.
struct CacheHeader {
    uint32_t magic = kCacheMagic;
    uint32_t version = kCacheVersion;
    uint64_t key = 0;
    int32_t width = 0, height = 0;
    uint32_t glyphs[2] = {0, 0};
};

// One glyph as raw bytes; it carries its own codepoint, so the order of records within a face does
// not matter.
struct CachedGlyph {
    uint32_t codepoint;
    float advance, x0, y0;
    int32_t w, h, ax, ay, glyphIndex;
};

// FNV-1a, taking the hash so far so that calls can be chained; a size of 0 returns h unchanged.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

// Each font's size is hashed before its bytes, so that moving bytes from the end of one font to
// the start of the other changes the input. Needs both faces loaded.
uint64_t FontAtlas::CacheKey() const {
    uint64_t h = 14695981039346656037ull;
    for (const Face* f : {&regular_, &bold_}) {
        const uint64_t size = f->data.size();
        h = Fnv(h, &size, sizeof size);
        h = Fnv(h, f->data.data(), f->data.size());
    }
    const std::vector<uint32_t> cps = Charset();
    h = Fnv(h, cps.data(), cps.size() * sizeof(uint32_t));
    const float base = kBaseSize;
    const int spread = kSpread;
    h = Fnv(h, &base, sizeof base);
    h = Fnv(h, &spread, sizeof spread);
    return Fnv(h, &width_, sizeof width_);
}

// Everything is read into locals and moved into the members only after the last read has
// succeeded. A file that does not exist fails at the header read.
bool FontAtlas::ReadCache(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    CacheHeader header;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    // The height limit also bounds the pixel buffer allocated below: at a width of 1024 it is at
    // most 16 MiB.
    if (header.magic != kCacheMagic || header.version != kCacheVersion ||
        header.key != CacheKey() || header.width != width_ || header.height <= 0 ||
        header.height > 16384) {
        return false;
    }
    Face* faces[2] = {&regular_, &bold_};
    std::unordered_map<uint32_t, Glyph> glyphs[2];
    for (int f = 0; f < 2; ++f) {
        // Keeps a damaged count from driving a long loop.
        if (header.glyphs[f] > 4096) return false;
        for (uint32_t i = 0; i < header.glyphs[f]; ++i) {
            CachedGlyph c;
            if (!in.read(reinterpret_cast<char*>(&c), sizeof c)) return false;
            if (c.w < 0 || c.h < 0 || c.ax < 0 || c.ay < 0 || c.ax + c.w > header.width ||
                c.ay + c.h > header.height) {
                return false;
            }
            // The values follow the member order of Glyph, so reordering that struct would mix
            // them up here.
            glyphs[f][c.codepoint] = {c.advance, c.x0, c.y0, c.w, c.h, c.ax, c.ay, c.glyphIndex};
        }
    }
    // One byte per pixel, rows without padding, as Save writes them.
    std::vector<uint8_t> pixels(size_t(header.width) * size_t(header.height));
    if (!in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size())))
        return false;
    for (int f = 0; f < 2; ++f) faces[f]->glyphs = std::move(glyphs[f]);
    height_ = header.height;
    pixels_ = std::move(pixels);
    return true;
}

bool FontAtlas::Save(const std::string& file) const {
    CacheHeader header;
    header.key = CacheKey();
    header.width = width_;
    header.height = height_;
    header.glyphs[0] = uint32_t(regular_.glyphs.size());
    header.glyphs[1] = uint32_t(bold_.glyphs.size());
    // Written beside the file and renamed over it, so that a reader never sees half of one.
    const std::string partial = file + "." + std::to_string(getpid()) + ".part";
    {
        // The process id in the name keeps two processes that save at once from writing into the
        // same partial file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        for (const Face* f : {&regular_, &bold_}) {
            for (const auto& [cp, g] : f->glyphs) {
                const CachedGlyph c{cp, g.advance, g.x0, g.y0, g.w, g.h, g.ax, g.ay, g.glyphIndex};
                out.write(reinterpret_cast<const char*>(&c), sizeof c);
            }
        }
        out.write(reinterpret_cast<const char*>(pixels_.data()), std::streamsize(pixels_.size()));
        // A failed write above leaves the stream in a failed state, so this one check covers them
        // all. The block's end closes the file before it is renamed.
        if (!out.flush()) {
            out.close();
            std::remove(partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), file.c_str()) == 0) return true;
    std::remove(partial.c_str());
    return false;
}

void FontAtlas::LoadFace(Face& face, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("font not found: " + path +
                                 " (the fonts-dejavu-core package provides it)");
    // The font info set up below keeps a pointer into these bytes, so they must stay unchanged for
    // as long as the face is used.
    face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    face.info.resize(sizeof(stbtt_fontinfo));
    auto* info = reinterpret_cast<stbtt_fontinfo*>(face.info.data());
    const int offset = stbtt_GetFontOffsetForIndex(face.data.data(), 0);
    if (face.data.empty() || offset < 0 || !stbtt_InitFont(info, face.data.data(), offset)) {
        throw std::runtime_error("not a readable TrueType font: " + path);
    }
    // Scales so that ascent minus descent comes to kBaseSize pixels; descent is negative, below
    // the baseline.
    face.scale = stbtt_ScaleForPixelHeight(info, kBaseSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    face.ascent = float(ascent) * face.scale;
    face.descent = float(descent) * face.scale;
    face.lineGap = float(gap) * face.scale;
}

// Makes the glyphs of both faces, then places them, then copies the bitmaps. The atlas height is
// known only after placing, so the bitmaps wait in pending until then.
void FontAtlas::Pack() {
    struct Pending {
        Face* face;
        uint32_t cp;
        unsigned char* bitmap;
    };
    std::vector<Pending> pending;
    for (Face* f : {&regular_, &bold_}) {
        const auto* info = Info(f->info);
        for (uint32_t cp : Charset()) {
            const int index = stbtt_FindGlyphIndex(info, int(cp));
            // Index 0 means the font lacks the character; leaving it out lets Find fall back to
            // '?'. The space is kept regardless, for its advance.
            if (index == 0 && cp != ' ') continue;
            Glyph g;
            g.glyphIndex = index;
            int adv = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
            g.advance = float(adv) * f->scale;
            int xoff = 0, yoff = 0;
            // The outline has the value 128, and each pixel of distance changes it by 128 / 6,
            // about 21.3: it falls to 0 six pixels outside and reaches the top of the range six
            // pixels inside. The bitmap is padded by the same six pixels.
            unsigned char* bm =
                stbtt_GetGlyphSDF(info, f->scale, index, kSpread, 128, 128.0f / float(kSpread),
                                  &g.w, &g.h, &xoff, &yoff);
            g.x0 = float(xoff);
            g.y0 = float(yoff);
            // A glyph without an outline, such as the space, keeps its advance but takes no room
            // in the atlas and yields no quad.
            if (!bm) g.w = g.h = 0;
            f->glyphs[cp] = g;
            pending.push_back({f, cp, bm});
        }
    }
    // Shelf packing, tallest first.
    std::vector<size_t> order(pending.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, not the entries; similar heights end up on the same shelf, which wastes less
    // space.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return pending[a].face->glyphs[pending[a].cp].h > pending[b].face->glyphs[pending[b].cp].h;
    });
    // One empty pixel separates neighbours and borders the atlas. With glyphs 40 wide, x runs 1,
    // 42, 83 and so on; at 985 the next would need 1026 of 1024 pixels, so a new shelf starts.
    // After a shelf 50 high at y = 1, the next is at y = 52.
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        Glyph& g = pending[i].face->glyphs[pending[i].cp];
        if (g.w == 0) continue;
        if (x + g.w + 1 > width_) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.ax = x;
        g.ay = y;
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
    }
    // Rounds up to a power of two: y = 200 with a shelf of 50 needs 251 rows and gets 256.
    height_ = 1;
    while (height_ < y + shelf + 1) height_ *= 2;
    // Zero is the value farthest outside an outline, so the gaps draw as empty.
    pixels_.assign(size_t(width_) * size_t(height_), 0);
    for (const Pending& p : pending) {
        const Glyph& g = p.face->glyphs[p.cp];
        for (int row = 0; row < g.h; ++row) {
            std::copy(p.bitmap + row * g.w, p.bitmap + (row + 1) * g.w,
                      pixels_.begin() +
                          std::ptrdiff_t(size_t(g.ay + row) * size_t(width_) + size_t(g.ax)));
        }
        if (p.bitmap) stbtt_FreeSDF(p.bitmap, nullptr);
    }
}

// Null only when the face has neither the character nor '?'; callers then give it no width and no
// quad.
const FontAtlas::Glyph* FontAtlas::Find(const Face& f, uint32_t cp) const {
    auto it = f.glyphs.find(cp);
    if (it == f.glyphs.end()) it = f.glyphs.find('?');
    return it == f.glyphs.end() ? nullptr : &it->second;
}

// Asks for the character itself, without the fallback to '?'.
bool FontAtlas::HasGlyph(Style style, uint32_t codepoint) const {
    return face(style).glyphs.count(codepoint) != 0;
}

// In base pixels, kerning included; a next of 0 means the line ends here. Kerning uses the glyphs
// actually drawn, so a replaced character is kerned as '?'.
float FontAtlas::Advance(const Face& f, uint32_t cp, uint32_t next) const {
    const Glyph* g = Find(f, cp);
    if (!g) return 0.0f;
    float adv = g->advance;
    if (next) {
        const Glyph* n = Find(f, next);
        if (n)
            adv += float(stbtt_GetGlyphKernAdvance(Info(f.info), g->glyphIndex, n->glyphIndex)) *
                   f.scale;
    }
    return adv;
}

// Ascent minus descent is kBaseSize, so this comes to size plus the scaled line gap.
float FontAtlas::LineHeight(Style style, float size) const {
    const Face& f = face(style);
    return (f.ascent - f.descent + f.lineGap) * size / kBaseSize;
}

// A maxWidth of 0 or less turns wrapping off. There is at least one line: empty text gives one
// empty line, and "a\n" gives two.
std::vector<FontAtlas::Line> FontAtlas::Lines(const Face& f, std::string_view text, float size,
                                              float maxWidth) const {
    const float k = size / kBaseSize;
    const auto width = [&](const std::vector<uint32_t>& cps) {
        float w = 0;
        for (size_t i = 0; i < cps.size(); ++i)
            w += Advance(f, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
        return w * k;
    };
    std::vector<Line> lines;
    std::vector<uint32_t> all = Decode(text);
    std::vector<uint32_t> paragraph;
    const auto flush = [&]() {
        // Words that overflow the box go to the next line; a single long word stays whole.
        Line line;
        size_t i = 0;
        // The bound is inclusive so that an empty paragraph, or the empty word after a trailing
        // space, still gets its turn. For "a b", i goes 0, 2, 4 and stops.
        while (i <= paragraph.size()) {
            size_t j = i;
            while (j < paragraph.size() && paragraph[j] != ' ') ++j;
            // The whole line is measured again with each word, since kerning also applies across
            // the space. Spaces at the start of a paragraph are dropped, because none is added to
            // an empty line; later runs of spaces are kept.
            std::vector<uint32_t> candidate = line.codepoints;
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), paragraph.begin() + std::ptrdiff_t(i),
                             paragraph.begin() + std::ptrdiff_t(j));
            // The small tolerance keeps rounding from wrapping a text whose box is exactly as wide
            // as the text.
            if (maxWidth > 0 && !line.codepoints.empty() && width(candidate) > maxWidth + 1e-3f) {
                line.width = width(line.codepoints);
                lines.push_back(line);
                line.codepoints.assign(paragraph.begin() + std::ptrdiff_t(i),
                                       paragraph.begin() + std::ptrdiff_t(j));
            } else {
                line.codepoints = std::move(candidate);
            }
            i = j + 1;
        }
        line.width = width(line.codepoints);
        lines.push_back(line);
        paragraph.clear();
    };
    for (uint32_t cp : all) {
        if (cp == '\n') {
            flush();
        } else if (cp != '\r') {
            // Dropping '\r' makes "\r\n" a single line end.
            paragraph.push_back(cp);
        }
    }
    flush();
    return lines;
}

glm::vec2 FontAtlas::Measure(std::string_view text, Style style, float size) const {
    const std::vector<Line> lines = Lines(face(style), text, size, 0.0f);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return {w, LineHeight(style, size) * float(lines.size())};
}

// Appends to out without clearing it, so several texts can share one list.
void FontAtlas::Layout(std::string_view text, Style style, float size, glm::vec2 box,
                       Alignment alignment, std::vector<Quad>& out) const {
    if (size <= 0.0f) return;
    const Face& f = face(style);
    // A text that does not fit its box (a word wider than the box, or more lines than it holds)
    // is set smaller until it does: no text runs out of its widget, however long.
    std::vector<Line> lines = Lines(f, text, size, box.x);
    // Wrapping is redone at each new size, since smaller words may need fewer lines; that is why
    // the fit is checked again, up to eight times.
    for (int tries = 0; tries < 8; ++tries) {
        float widest = 0.0f;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        const float height = LineHeight(style, size) * float(lines.size());
        const float fit = std::min(widest > box.x ? box.x / widest : 1.0f,
                                   height > box.y ? box.y / height : 1.0f);
        // Tested before scaling, because a box side of 0 would bring the size to 0.
        if (fit >= 1.0f || box.x <= 0.0f || box.y <= 0.0f) break;
        // For a box of 100 by 50 and text 125 by 40, fit is 0.8 and size 20 becomes 15.98. The
        // extra 0.999 keeps rounding from leaving it a hair too large.
        size *= fit * 0.999f;
        lines = Lines(f, text, size, box.x);
    }
    const float k = size / kBaseSize;
    const float lineHeight = LineHeight(style, size);
    const float blockHeight = lineHeight * float(lines.size());
    const float ay = AlignmentY(alignment), ax = AlignmentX(alignment);
    // The block's top: at the box top (upper), centred (middle) or resting on the bottom (lower).
    const float top = box.y - (box.y - blockHeight) * (1.0f - ay);
    const float invW = 1.0f / float(width_), invH = 1.0f / float(height_);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // Lines sit a little lower than the font's full ascent, which leaves room for accents.
        const float baseline = top - float(li) * lineHeight - (f.ascent + 0.5f * f.lineGap) * k;
        // Shares out the free width: 0 puts it all on the right, 0.5 centres the line.
        float pen = (box.x - line.width) * ax;
        for (size_t i = 0; i < line.codepoints.size(); ++i) {
            const uint32_t cp = line.codepoints[i];
            const Glyph* g = Find(f, cp);
            if (!g) continue;
            if (g->w > 0) {
                Quad q;
                // Glyph offsets run downwards and box coordinates upwards, hence the subtraction.
                // With k = 1, baseline 20, y0 = -30 and h = 36, the quad spans 14 to 50.
                q.p0 = {pen + g->x0 * k, baseline - (g->y0 + float(g->h)) * k};
                q.p1 = {pen + (g->x0 + float(g->w)) * k, baseline - g->y0 * k};
                // Atlas rows run downwards, so the quad's bottom edge takes the larger v.
                q.uv0 = {float(g->ax) * invW, float(g->ay + g->h) * invH};
                q.uv1 = {float(g->ax + g->w) * invW, float(g->ay) * invH};
                out.push_back(q);
            }
            // The same advance as in Lines, so the pen ends at the line width used for alignment.
            pen += Advance(f, cp, i + 1 < line.codepoints.size() ? line.codepoints[i + 1] : 0) * k;
        }
    }
}

}  // namespace eng
