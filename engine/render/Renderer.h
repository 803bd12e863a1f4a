#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/FrameStats.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/PassClock.h"
#include "engine/render/RenderView.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StatsOverlay.h"
#include "engine/render/UiRenderer.h"

namespace eng {

class Window;
class World;

// Draws a world's frame as its main camera sees it: the 3D scene, the world canvases over it,
// the screen canvases on top and, when shown, the frame statistics. The scene is drawn
// multisampled offscreen and resolved; the widgets, smoothed by their distance fields, are drawn
// onto the resolved picture. The window and screenshots show the same smooth image.
// Needs the window's OpenGL context; create it after the Window and destroy it before.
class Renderer {
public:
    struct Options {
        int samples = 4;
        int shadowMapSize = 1024;
        // A folder for what is slow to make and never changes between runs (the font atlas);
        // empty for none. DefaultCacheDir() is the user's.
        std::string cacheDir;
        // The font atlas made when the game was built, read before the cache; empty for
        // DefaultFontAtlas(), "-" for none.
        std::string fontAtlas;
        // Resolve the samples straight into the window (see FrameTarget): for the page, where
        // the copy from the resolved picture to the canvas is a costly one.
        bool resolveIntoWindow = false;
        // Wait for the graphics side after each pass and keep the passes' times in stats()
        // (benches only: the waits make the frame slower).
        bool timePasses = false;
    };

    explicit Renderer(Window& window) : Renderer(window, Options{}) {}
    Renderer(Window& window, const Options& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // $XDG_CACHE_HOME/idleward, else ~/.cache/idleward; empty without either variable.
    static std::string DefaultCacheDir();
    // font-atlas.bin beside the program, else the one the build made (desktop only); "" for
    // none.
    static std::string DefaultFontAtlas();

    // Makes the world draw itself through this renderer in its render phase (once per world).
    void Attach(World& world);
    // While false the render phase draws nothing and the last picture stays: a run that only
    // needs its last frame calls Render itself once at the end.
    bool drawing = true;

    // Draws one frame of the world into the offscreen picture (the render phase calls it).
    void Render(World& world);
    // Copies the last picture to the window and shows it.
    void Present();
    // The last picture, read back.
    Bitmap Screenshot() const;

    // The eye of the world's main camera (a default eye over the origin without one).
    RenderView ViewOf(World& world) const;

    const FrameStats& stats() const { return stats_; }
    StatsOverlay& overlay() { return overlay_; }
    SceneRenderer& scene() { return scene_; }
    const UiRenderer& ui() const { return ui_; }

private:
    Window& window_;
    FrameTarget target_;
    SceneRenderer scene_;
    UiRenderer ui_;
    StatsOverlay overlay_;
    FrameStats stats_;
    PassClock clock_;
    std::vector<UIDrawItem> overlayItems_;
    std::chrono::steady_clock::time_point lastFrame_{};
    bool haveLastFrame_ = false;
};

}  // namespace eng
