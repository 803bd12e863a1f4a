#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlProgram.h"
#include "engine/ui/UIDrawItem.h"

namespace eng {

class Icons;

// Draws the widgets of the UI draw list: flat and rounded rectangles (panels with a soft
// shadow), the named icons of the world (eng::Icons), and text from the signed-distance font, each
// shape smoothed by its distance field so edges are crisp at any size. World items are drawn over
// the 3D scene through the camera; screen items over everything in pixels. One draw call per list.
// A clipped item's quads are cut to its clip rectangle on the CPU (upright quads exactly, their
// coordinates cut with them; a turned quad is dropped when wholly outside, else drawn whole).
class UiRenderer {
public:
    // Throws std::runtime_error when a font is missing. fontCache: the font atlas's cache file,
    // fontAtlas: the atlas made with the game (see FontAtlas); empty for none.
    explicit UiRenderer(const std::string& fontCache = "", const std::string& fontAtlas = "");
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The icons the next lists draw (each painted when it is first drawn; the atlas is sent to
    // the GPU when it changed); with none, every icon name but the shapes draws as a plain
    // rounded rectangle.
    void UseIcons(const Icons* icons);
    void DrawWorld(const std::vector<UIDrawItem>& items, const glm::mat4& viewProjection,
                   FrameStats& stats);
    void DrawScreen(const std::vector<UIDrawItem>& items, glm::ivec2 screenSize, FrameStats& stats);

    const FontAtlas& font() const { return font_; }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 shape;  // mode, half width, half height, corner radius
        glm::vec4 extra;  // shadow offset (x, y), blur or strength, strength
    };

    void Build(const std::vector<UIDrawItem>& items, bool world);
    void AddImage(const UIDrawItem& item);
    void AddText(const UIDrawItem& item, bool world);
    void AddShape(const std::array<glm::vec3, 4>& c, const glm::vec4& color, float radiusFraction,
                  bool shadow);
    void AddQuad(const glm::vec3 p[4], const glm::vec2 uv[4], const glm::vec4& color,
                 const glm::vec4& shape, const glm::vec4& extra);
    // Cuts an upright quad to clip_; false when nothing of it is left.
    bool Clip(glm::vec3 p[4], glm::vec2 uv[4]) const;
    void Flush(const glm::mat4& matrix, FrameStats& stats);
    // Sends the icons' atlas to iconTex_ when it differs from the one sent last.
    void SendIcons();

    FontAtlas font_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint glyphTex_ = 0, iconTex_ = 0;
    const Icons* icons_ = nullptr;
    uint64_t uploaded_ = 0;  // the fingerprint of the atlas in iconTex_, 0 for none
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    bool clipping_ = false;  // the item being built is cut to clip_
    glm::vec4 clip_{0.0f};
    std::vector<FontAtlas::Quad> glyphs_;
    std::unordered_set<std::string> warned_;
};

}  // namespace eng
