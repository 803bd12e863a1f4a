/*
 * Turns lists of UI draw items into textured triangles and draws each list with at most one draw
 * call. DrawWorld and DrawScreen both run Build and then Flush; they differ in the matrix and in
 * whether texts get a dark copy beneath them. Build passes each item through AddImage or AddText
 * to AddQuad, which cuts it to the item's clip rectangle on the CPU and appends it to the shared
 * vertex list. One shader handles flat shapes, icons, glyphs and panels, told apart by a mode
 * number stored in every vertex, so mixed items need no state change between them.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/graphics/Icons.h"
#include "engine/log/Log.h"

namespace eng {

namespace {

// The numbers reach the fragment shader as a float in shape.x and are compared there with plain
// literals, so both places must change together. Order matters too: the shader's test for 3 or
// less takes both glyph modes, and whatever is above that is a rounded rectangle.
enum Mode { kFlat = 0, kIcon = 1, kGlyph = 2, kShadedGlyph = 3, kRounded = 4, kPanel = 5 };

// The attribute locations must match those set up in the constructor. Shape and extra are passed
// on flat, without interpolation, which works because AddQuad gives all vertices of a quad the
// same values.
const char* const kVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in vec4 aShape;\n"
    "layout(location = 4) in vec4 aExtra;\n"
    "uniform mat4 uMatrix;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "flat out vec4 vShape;\n"
    "flat out vec4 vExtra;\n"
    "void main() {\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    vShape = aShape;\n"
    "    vExtra = aExtra;\n"
    "    gl_Position = uMatrix * vec4(aPos, 1.0);\n"
    "}\n";

// Modes: flat colour; icon; glyph (signed distance); glyph with a soft dark copy under it
// (world texts); rounded rectangle; rounded rectangle over its own soft shadow (panels). The
// shadow lives in the same quad, so a panel costs one quad, not two.
const char* const kFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "flat in vec4 vShape;\n"
    "flat in vec4 vExtra;\n"
    "uniform sampler2D uGlyphs;\n"
    "uniform sampler2D uIcons;\n"
    "out vec4 fragColor;\n"
    "float RoundRect(vec2 p, vec2 h, float r) {\n"
    "    vec2 q = abs(p) - h + vec2(r);\n"
    "    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;\n"
    "}\n"
    "void main() {\n"
    "    int mode = int(vShape.x + 0.5);\n"
    "    if (mode == 0) {\n"
    "        fragColor = vColor;\n"
    "    } else if (mode == 1) {\n"
    "        vec4 t = texture(uIcons, vUv);\n"
    "        fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a);\n"
    "    } else if (mode <= 3) {\n"
    "        float d = texture(uGlyphs, vUv).r;\n"
    "        float w = max(fwidth(d) * 0.7, 0.004);\n"
    "        float a = smoothstep(0.5 - w, 0.5 + w, d);\n"
    "        vec4 c = vec4(vColor.rgb, vColor.a * a);\n"
    "        if (mode == 3) {\n"
    "            float s = smoothstep(0.3, 0.55, texture(uGlyphs, vUv - vExtra.xy).r) * vExtra.z;\n"
    "            float outA = c.a + s * (1.0 - c.a);\n"
    "            c = vec4(mix(vec3(0.08, 0.1, 0.18), vColor.rgb, outA > 0.0 ? c.a / outA : 0.0), "
    "outA);\n"
    "        }\n"
    "        fragColor = c;\n"
    "    } else {\n"
    "        float d = RoundRect(vUv, vShape.yz, vShape.w);\n"
    "        float a = clamp(0.5 - d / max(fwidth(d), 1e-6), 0.0, 1.0);\n"
    "        vec4 c = vec4(vColor.rgb, vColor.a * a);\n"
    "        if (mode == 5) {\n"
    "            float ds = RoundRect(vUv - vExtra.xy, vShape.yz, vShape.w);\n"
    "            float s = 1.0 - smoothstep(-vExtra.z, vExtra.z, ds);\n"
    "            s = s * s * vExtra.w;\n"
    "            float outA = c.a + s * (1.0 - c.a);\n"
    "            c = vec4(mix(vec3(0.1, 0.12, 0.2), vColor.rgb, outA > 0.0 ? c.a / outA : 0.0), "
    "outA);\n"
    "        }\n"
    "        fragColor = c;\n"
    "    }\n"
    "    if (fragColor.a <= 0.002) discard;\n"
    "}\n";

glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The next smaller level of an RGBA picture: each pixel the mean of the (up to) 2 x 2 pixels
// under it, as glGenerateMipmap makes it; the driver's own first call costs far more.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& rgba, int w, int h, int& hw, int& hh) {
    // A side never drops below 1, so a long thin picture keeps halving its longer side: 8 x 2, 4 x
    // 1, 2 x 1, 1 x 1.
    hw = std::max(w / 2, 1);
    hh = std::max(h / 2, 1);
    std::vector<uint8_t> out(size_t(hw) * size_t(hh) * 4);
    for (int y = 0; y < hh; ++y) {
        // The clamp to h - 1 only takes effect when the side is 1 pixel: both rows are then row 0,
        // counted twice, and dividing by four still gives the true mean.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < hw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int px, int py) {
                    return int(rgba[(size_t(py) * size_t(w) + size_t(px)) * 4 + size_t(c)]);
                };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 before dividing rounds to the nearest value: a sum of 2 gives 1, a sum
                // of 1 gives 0. The largest sum, 1020, gives 255 and still fits a byte.
                out[(size_t(y) * size_t(hw) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
            }
        }
    }
    return out;
}

// Uploads the picture and every smaller level down to 1 x 1 into the bound texture.
void UploadWithMipmaps(std::vector<uint8_t> rgba, int w, int h) {
    // The chain has to reach 1 x 1, because the icon texture's minifying filter reads mipmaps and
    // a texture with levels missing is incomplete. The picture is taken by value since each level
    // replaces the one before.
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        if (w == 1 && h == 1) break;
        int hw = 0, hh = 0;
        rgba = HalfSize(rgba, w, h, hw, hh);
        w = hw;
        h = hh;
    }
}

}  // namespace

// Needs a current GL context, as does every other method here that makes GL calls.
UiRenderer::UiRenderer(const std::string& fontCache, const std::string& fontAtlas)
    : font_(FontAtlas::kDefaultRegular, FontAtlas::kDefaultBold, fontCache, fontAtlas),
      program_("ui", kVertex, kFragment) {
    glGenVertexArrays(1, &vao_);
    // The vertex array remembers each attribute's layout and the buffer bound when its pointer was
    // set. The buffer must therefore be bound before the pointers below, and Flush need not repeat
    // them.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, extra)));
    glBindVertexArray(0);

    // The glyph atlas has one byte per pixel, so its rows may have a length that is not a multiple
    // of four, which the default alignment would misread. The setting stays on afterwards; RGBA
    // rows suit either value.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &glyphTex_);
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.width(), font_.height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Only the sampling is set up here; the pixels come with the first SendIcons that has icons to
    // send.
    glGenTextures(1, &iconTex_);
    glBindTexture(GL_TEXTURE_2D, iconTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Keeps the pointer without owning it, so the icons must outlive their use here. Null is allowed:
// named icons are then drawn as plain rounded shapes.
void UiRenderer::UseIcons(const Icons* icons) {
    icons_ = icons;
}

void UiRenderer::SendIcons() {
    if (!icons_ || icons_->Names().empty()) return;
    // Index -1 paints nothing: the atlas as the list's icons left it.
    const Icons::Atlas& atlas = icons_->Use(-1);
    // The fingerprint of the last atlas sent is kept, so an unchanged atlas costs no upload and no
    // mipmap work.
    if (atlas.fingerprint == uploaded_) return;
    glBindTexture(GL_TEXTURE_2D, iconTex_);
    UploadWithMipmaps(atlas.rgba, atlas.width, atlas.height);
    glBindTexture(GL_TEXTURE_2D, 0);
    uploaded_ = atlas.fingerprint;
}

UiRenderer::~UiRenderer() {
    glDeleteTextures(1, &glyphTex_);
    glDeleteTextures(1, &iconTex_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Returns false if nothing of the quad is left to draw. Otherwise it may shrink the corners and
// texture coordinates in place. The clip rectangle holds the smallest x and y in its x and y, the
// largest in its z and w.
bool UiRenderer::Clip(glm::vec3 p[4], glm::vec2 uv[4]) const {
    glm::vec2 lo(p[0]), hi(p[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, glm::vec2(p[i]));
        hi = glm::max(hi, glm::vec2(p[i]));
    }
    // A quad that only touches the clip rectangle's edge counts as outside, so what goes on has
    // some overlap in its bounds.
    if (hi.x <= clip_.x || lo.x >= clip_.z || hi.y <= clip_.y || lo.y >= clip_.w) return false;
    // Upright: bottom-left, top-left, top-right, bottom-right share their edges' coordinates.
    const bool upright = p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y &&
                         p[1].y == p[2].y && p[0].x < p[3].x && p[0].y < p[1].y;
    // A tilted or mirrored quad cannot be cut to another four-cornered upright one this way, so it
    // is kept whole. Passing the test also means that width and height are above zero, which the
    // divisions below rely on.
    if (!upright) return true;
    // Cutting moves the texture coordinates in proportion. For a quad from x 0 to 100 and a clip
    // from 20 to 60, s is 0.2 and 0.6, so coordinates from 0 to 1 become 0.2 to 0.6 and the
    // picture is cropped, not squeezed.
    const float x0 = std::max(lo.x, clip_.x), x1 = std::min(hi.x, clip_.z);
    const float y0 = std::max(lo.y, clip_.y), y1 = std::min(hi.y, clip_.w);
    const auto at = [&](float x, float y) {
        const float s = (x - lo.x) / (hi.x - lo.x), t = (y - lo.y) / (hi.y - lo.y);
        const glm::vec2 bottom = glm::mix(uv[0], uv[3], s), top = glm::mix(uv[1], uv[2], s);
        return glm::mix(bottom, top, t);
    };
    // All four are worked out before any is written back, since each one reads the old coordinates
    // of the others.
    const glm::vec2 cut[4] = {at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)};
    const float z = p[0].z;
    p[0] = {x0, y0, z};
    p[1] = {x0, y1, z};
    p[2] = {x1, y1, z};
    p[3] = {x1, y0, z};
    for (int i = 0; i < 4; ++i) uv[i] = cut[i];
    return true;
}

void UiRenderer::AddQuad(const glm::vec3 p[4], const glm::vec2 uv[4], const glm::vec4& color,
                         const glm::vec4& shape, const glm::vec4& extra) {
    // Works on copies, as Clip changes the corners it is given.
    glm::vec3 cp[4] = {p[0], p[1], p[2], p[3]};
    glm::vec2 cuv[4] = {uv[0], uv[1], uv[2], uv[3]};
    if (clipping_ && !Clip(cp, cuv)) return;
    // Corners bottom-left, top-left, top-right, bottom-right: two triangles.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({cp[i], cuv[i], color, shape, extra});
}

void UiRenderer::AddShape(const std::array<glm::vec3, 4>& c, const glm::vec4& color,
                          float radiusFraction, bool shadow) {
    const glm::vec3 ex = c[3] - c[0], ey = c[1] - c[0];
    const float w = glm::length(ex), h = glm::length(ey);
    // Without a length there is no direction to normalise.
    if (w <= 0.0f || h <= 0.0f) return;
    const glm::vec3 ux = ex / w, uy = ey / h;
    const glm::vec3 centre = (c[0] + c[2]) * 0.5f;
    const float hx = w * 0.5f, hy = h * 0.5f;
    const float minSide = std::min(w, h);
    // Capped at half the shorter side, where the ends become half circles: a fraction of 0.5 makes
    // a square a circle and an oblong a pill.
    const float radius = std::min(radiusFraction * minSide, std::min(hx, hy));
    // The quad reaches a little past the edge so that the smoothed rim is not cut off, and far
    // enough below for the shadow of a panel (blurred, and dropped a little).
    const float blur = shadow ? 0.07f * minSide : 0.0f;
    const float drop = shadow ? 0.035f * minSide : 0.0f;
    const float rim = std::max(w, h) * 0.01f;
    const float left = hx + rim + blur, right = left, top = hy + rim + blur,
                bottom = hy + rim + blur + drop;
    const glm::vec3 p[4] = {centre - ux * left - uy * bottom, centre - ux * left + uy * top,
                            centre + ux * right + uy * top, centre + ux * right - uy * bottom};
    const glm::vec2 uv[4] = {{-left, -bottom}, {-left, top}, {right, top}, {right, -bottom}};
    // Holds the shadow's offset, blur and strength. The shader subtracts the offset from its
    // position, so a negative y puts the shadow below. The strength follows the item's alpha, so a
    // fading panel takes its shadow along.
    const glm::vec4 extra =
        shadow ? glm::vec4(0.0f, -drop, blur, 0.28f * color.a) : glm::vec4(0.0f);
    AddQuad(p, uv, color, glm::vec4(float(shadow ? kPanel : kRounded), hx, hy, radius), extra);
}

void UiRenderer::AddImage(const UIDrawItem& item) {
    const glm::vec4 color = ToVec4(item.color);
    if (item.icon.empty()) {
        const glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        AddQuad(item.corners.data(), uv, color, glm::vec4(float(kFlat), 0, 0, 0), glm::vec4(0.0f));
        return;
    }
    // The built-in shape names are tested before the icon set, so an icon of the same name is not
    // reached.
    if (item.icon == "panel") return AddShape(item.corners, color, 0.14f, true);
    if (item.icon == "rounded" || item.icon == "circle")
        return AddShape(item.corners, color, 0.5f, false);
    const int index = icons_ ? icons_->Index(item.icon) : -1;
    if (index < 0) {
        // The insert succeeds only the first time, so a missing name is logged once and not on
        // every frame.
        if (warned_.insert(item.icon).second)
            Log::Warning("no icon named \"" + item.icon + "\"; drawn as a plain shape");
        return AddShape(item.corners, color, 0.15f, false);
    }
    // Painted now if this is its first showing.
    const Icons::Atlas& atlas = icons_->Use(index);
    const Icons::Atlas::Cell& cell = atlas.cells[size_t(index)];
    const float cw = float(cell.size) / float(atlas.width),
                ch = float(cell.size) / float(atlas.height);
    // Cell positions are in pixels and become fractions of the atlas: with a 512 wide atlas, a 64
    // pixel cell at x 128 gives u0 0.25 and cw 0.125, so the icon's middle is at 0.3125.
    const float u0 = float(cell.x) / float(atlas.width), v0 = float(cell.y) / float(atlas.height);
    // The icon's own coordinates have y up; the atlas stores its rows from the top.
    const auto at = [&](float u, float v) { return glm::vec2(u0 + u * cw, v0 + (1.0f - v) * ch); };
    // The item's uv picks a part of the icon, x and y being its lower-left corner, z and w its
    // upper-right.
    const glm::vec2 uv[4] = {at(item.uv.x, item.uv.y), at(item.uv.x, item.uv.w),
                             at(item.uv.z, item.uv.w), at(item.uv.z, item.uv.y)};
    AddQuad(item.corners.data(), uv, color, glm::vec4(float(kIcon), 0, 0, 0), glm::vec4(0.0f));
}

void UiRenderer::AddText(const UIDrawItem& item, bool world) {
    // Sizes of zero must stop here, as the axes below divide by them.
    if (item.text.empty() || item.size.x <= 0.0f || item.size.y <= 0.0f) return;
    glyphs_.clear();
    font_.Layout(item.text, FontAtlas::Style::Bold, item.fontSize, item.size, item.alignment,
                 glyphs_);
    // The text is laid out flat in item.size units and then mapped onto the item's corners, so it
    // follows any tilt or scale. With a size of 200 across an edge 2 long, x = 50 lands 0.5 along
    // that edge.
    const glm::vec3 origin = item.corners[0];
    const glm::vec3 ex = (item.corners[3] - item.corners[0]) / item.size.x;
    const glm::vec3 ey = (item.corners[1] - item.corners[0]) / item.size.y;
    const glm::vec4 color = ToVec4(item.color);
    const auto at = [&](float x, float y) { return origin + ex * x + ey * y; };
    // Signs float over a busy scene: in the world a soft dark copy under the text keeps it
    // readable. Its offset is given in atlas coordinates (a glyph's quad maps its atlas cell
    // linearly), a little right of and below the glyph.
    const float shiftX = 0.04f * item.fontSize, shiftY = -0.06f * item.fontSize;
    for (const auto& q : glyphs_) {
        const glm::vec3 p[4] = {at(q.p0.x, q.p0.y), at(q.p0.x, q.p1.y), at(q.p1.x, q.p1.y),
                                at(q.p1.x, q.p0.y)};
        const glm::vec2 uv[4] = {q.uv0, {q.uv0.x, q.uv1.y}, q.uv1, {q.uv1.x, q.uv0.y}};
        glm::vec4 extra(0.0f);
        if (world) {
            // Atlas distance per layout unit, which turns the shift into texture coordinates: a
            // glyph 20 wide covering 0.05 of the atlas gives 0.0025, so a shift of 2 becomes
            // 0.005. The ratio keeps its sign, so the direction holds whichever way the atlas rows
            // run.
            const glm::vec2 perUnit = (q.uv1 - q.uv0) / (q.p1 - q.p0);
            extra = glm::vec4(shiftX * perUnit.x, shiftY * perUnit.y, 0.35f, 0.0f);
        }
        AddQuad(p, uv, color, glm::vec4(float(world ? kShadedGlyph : kGlyph), 0, 0, 0), extra);
    }
}

void UiRenderer::Build(const std::vector<UIDrawItem>& items, bool world) {
    vertices_.clear();
    // List order is paint order: Flush draws without a depth test, so later items cover earlier
    // ones.
    for (const UIDrawItem& item : items) {
        // AddQuad reads this clip state, so it must be set before the item's quads are added.
        clipping_ = item.clipped;
        clip_ = item.clip;
        if (item.kind == UIDrawItem::Kind::Image) {
            AddImage(item);
        } else {
            AddText(item, world);
        }
    }
    clipping_ = false;
    // Comes after the loop because AddImage may have painted icons into the atlas just now; one
    // upload then covers them all before Flush draws.
    SendIcons();
}

void UiRenderer::Flush(const glm::mat4& matrix, FrameStats& stats) {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Grows to at least double and never shrinks: from 1000, a need of 1500 gives 2000 and a need
    // of 2500 gives 2500.
    if (vertices_.size() > capacity_) capacity_ = std::max(vertices_.size(), capacity_ * 2);
    // Passing no data asks for fresh storage, so the driver need not wait for an earlier draw
    // still reading the old contents, such as the other list drawn in the same frame.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    // Samplers take unit numbers, which must match the GL_TEXTURE1 and GL_TEXTURE2 bindings below.
    glUniform1i(program_.Uniform("uGlyphs"), 1);
    glUniform1i(program_.Uniform("uIcons"), 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, iconTex_);
    glActiveTexture(GL_TEXTURE0);
    // Depth testing and culling are still off on return, while blending is switched off again;
    // passes drawn later must set what they need.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that the target's coverage adds up: 0.5 over an opaque 1 stays
    // 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += (long long)(vertices_.size() / 3);
}

// Item corners are taken as world positions here, and so are their clip rectangles, which are
// compared with world x and y.
void UiRenderer::DrawWorld(const std::vector<UIDrawItem>& items, const glm::mat4& viewProjection,
                           FrameStats& stats) {
    // Counts the items handed in, including those that clipping or an empty text leaves undrawn.
    stats.widgets += int(items.size());
    Build(items, true);
    Flush(viewProjection, stats);
}

void UiRenderer::DrawScreen(const std::vector<UIDrawItem>& items, glm::ivec2 screenSize,
                            FrameStats& stats) {
    stats.widgets += int(items.size());
    Build(items, false);
    // One unit is one pixel, with the origin at the bottom-left and y up. This form of ortho keeps
    // only z from -1 to 1, so the corners must stay in that range.
    Flush(glm::ortho(0.0f, float(screenSize.x), 0.0f, float(screenSize.y)), stats);
}

}  // namespace eng
