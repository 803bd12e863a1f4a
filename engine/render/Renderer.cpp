/*
 * Turns a world into a finished picture and puts it in the window. Attach hooks Render into the
 * world's render phase; Render takes the eye from ViewOf, draws the scene into the offscreen
 * target, resolves it and then adds the widgets and the statistics overlay to the resolved
 * picture. Present and Screenshot work on what Render left in that target, so they come after it.
 * The static helpers choose the font atlas and cache folder and answer with an empty path when
 * there is none.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/graphics/Icons.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {
// Installed in a world as a marker: its presence tells Attach that a render system is already
// there.
struct RendererAttached {
    Renderer* renderer;
};

// The font atlas's cache file in the folder (made if missing), or "" for none.
std::string FontCache(const std::string& dir) {
    if (dir.empty()) return "";
    // With an error code, a folder that cannot be made means running without a cache instead of an
    // exception.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return error ? "" : (std::filesystem::path(dir) / "font-atlas.bin").string();
}
}  // namespace

Renderer::Renderer(Window& window, const Options& options)
    : window_(window),
      target_(options.samples, options.resolveIntoWindow),
      scene_(options.shadowMapSize),
      ui_(FontCache(options.cacheDir), options.fontAtlas.empty()  ? DefaultFontAtlas()
                                       : options.fontAtlas == "-" ? std::string()
                                                                  : options.fontAtlas) {
    clock_.on = options.timePasses;
}

std::string Renderer::DefaultFontAtlas() {
    std::error_code error;
#ifdef __linux__
    // The link names the running program, so the atlas is found whatever the working directory is.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path() / "font-atlas.bin";
        if (std::filesystem::is_regular_file(beside, error)) return beside.string();
    }
#endif
#ifdef IDLEWARD_FONT_ATLAS
    if (std::filesystem::is_regular_file(IDLEWARD_FONT_ATLAS, error)) return IDLEWARD_FONT_ATLAS;
#endif
    return "";
}

std::string Renderer::DefaultCacheDir() {
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "idleward").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".cache" / "idleward").string();
    return "";
}

Renderer::~Renderer() = default;

// The system keeps a plain pointer to this renderer and is not removed here, so the renderer must
// outlive the world's last render phase. A world that already has a renderer keeps it, even if
// another one attaches.
void Renderer::Attach(World& world) {
    if (world.Find<RendererAttached>()) return;
    world.Install<RendererAttached>(RendererAttached{this});
    world.AddSystem(World::Phase::Render, [this](World& w) {
        if (drawing) Render(w);
    });
}

RenderView Renderer::ViewOf(World& world) const {
    const Screen* found = world.Find<Screen>();
    const Screen screen = found ? *found : Screen();
    const glm::ivec2 size(screen.width(), screen.height());
    const CameraSystem* cameras = world.Find<CameraSystem>();
    if (const Camera* cam = cameras ? cameras->mainCamera() : nullptr) {
        RenderView v;
        v.view = cam->ViewMatrix();
        v.projection = cam->ProjectionMatrix();
        v.position = cam->transform().position();
        v.viewport = size;
        v.pixelRatio = window_.pixelRatio();
        return v;
    }
    return RenderView::LookAt({0, 16, -10}, {0, 0, 0}, 40.0f, size, window_.pixelRatio());
}

void Renderer::Render(World& world) {
    const auto now = std::chrono::steady_clock::now();
    // Frame times run from the start of one Render to the start of the next, so the first call has
    // nothing to note.
    if (haveLastFrame_) overlay_.NoteFrame(std::chrono::duration<double>(now - lastFrame_).count());
    lastFrame_ = now;
    haveLastFrame_ = true;

    const FrameStats previous = stats_;
    stats_.Reset();
    const RenderView view = ViewOf(world);
    target_.Resize(view.viewport.x, view.viewport.y);
    target_.BindForDrawing();
    scene_.Draw(world, view, stats_, clock_);
    // The widgets smooth their own edges (distance fields), so they go onto the resolved picture:
    // multisampling them would only cost time.
    const glm::ivec2 windowSize = window_.drawableSize();
    target_.Resolve(windowSize.x, windowSize.y);
    target_.BindResolved();
    clock_.Lap(stats_, FrameStats::kResolvePass);

    if (UISystem* ui = world.Find<UISystem>()) {
        const UIDrawList& list = ui->ComputeLayout();
        ui_.UseIcons(world.Find<Icons>());
        ui_.DrawWorld(list.world, view.viewProjection(), stats_);
        ui_.DrawScreen(list.screen, view.viewport, stats_);
    }
    clock_.Lap(stats_, FrameStats::kWidgetsPass);
    if (overlay_.visible) {
        overlayItems_.clear();
        // The overlay shows the previous frame's counts (this frame's are still being made).
        overlay_.Build(previous, view.viewport, view.pixelRatio, overlayItems_);
        // The overlay's own drawing is counted into a throwaway, which keeps it out of the figures
        // it reports.
        FrameStats ignored;
        ui_.DrawScreen(overlayItems_, view.viewport, ignored);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Present() {
    // Asked again here because the window may have changed size since Render.
    const glm::ivec2 size = window_.drawableSize();
    target_.BlitToScreen(size.x, size.y);
    window_.Present();
}

Bitmap Renderer::Screenshot() const {
    return target_.Read();
}

}  // namespace eng
