// The page's window: the canvas "#canvas" with a WebGL2 context (OpenGL ES 3.0). The page sizes
// the canvas in CSS points; its drawing buffer is kept at those points times the device's pixel
// ratio. The picture is drawn offscreen (multisampled) and copied in, so the context itself has
// no depth buffer and no multisampling (WebGL2 cannot blit into a multisampled default buffer).

#include "engine/render/Window.h"

#include <emscripten/html5.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

constexpr const char* kCanvas = "#canvas";

glm::ivec2 CssSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    return {int(std::lround(w)), int(std::lround(h))};
}

}  // namespace

void Window::ChooseVideoDriver() {}

Window::Window(const Options& options) : fullscreen_(options.fullscreen) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.preserveDrawingBuffer = false;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        throw std::runtime_error("this browser has no WebGL2 (error " + std::to_string(context) +
                                 ")");
    }
    emscripten_webgl_make_context_current(context);
    context_ = reinterpret_cast<void*>(context);
    const glm::ivec2 css = CssSize();
    if (css.x <= 0 || css.y <= 0) {
        emscripten_set_canvas_element_size(kCanvas, options.width, options.height);
    }
    vsync_ = true;
}

Window::~Window() {
    if (context_) {
        emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(intptr_t(context_)));
    }
}

glm::ivec2 Window::size() const {
    const glm::ivec2 css = CssSize();
    return css.x > 0 && css.y > 0 ? css : drawableSize();
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return {w, h};
}

float Window::pixelRatio() const {
    const glm::ivec2 s = size();
    return s.x > 0 ? float(drawableSize().x) / float(s.x) : 1.0f;
}

void Window::SetFullscreen(bool on) {
    // The page already fills the screen; the browser's own fullscreen needs a user gesture.
    fullscreen_ = on;
}

bool Window::minimized() const {
    EmscriptenVisibilityChangeEvent state;
    if (emscripten_get_visibility_status(&state) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    return state.hidden;
}

bool Window::focused() const {
    return !minimized();
}

void Window::Present() {
    // The browser shows the canvas when the animation frame's callback returns.
}

}  // namespace eng
