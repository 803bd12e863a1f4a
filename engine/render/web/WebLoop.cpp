/*
 * Runs the world from the browser's callbacks instead of a loop of its own. Start registers plain
 * C functions that get the WebLoop as their user pointer and forward to its methods; input
 * handlers feed the world's Input between frames. Frame asks the pacer whether to run, measures
 * the time passed, and has RunFrame size the canvas, run the world and present. It then compares
 * the store's commit count with syncedCommits_, shared with Hidden, to decide whether onSync is
 * due.
 */
#include "engine/render/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/input/DomKeys.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Clock.h"

namespace eng {

namespace {

// The web Window measures the same element, so sizes set here are what its drawableSize() returns.
constexpr const char* kCanvas = "#canvas";

int64_t MsToTicks(double ms) {
    return int64_t(ms * double(Clock::kTicksPerSecond) / 1000.0);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* loop) {
    static_cast<WebLoop*>(loop)->Touch(type, e);
    return EM_TRUE;  // no scrolling, zooming or mouse emulation under the fingers
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* loop) {
    static_cast<WebLoop*>(loop)->Mouse(type, e);
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* loop) {
    static_cast<WebLoop*>(loop)->Wheel(e);
    return EM_TRUE;
}

// The result tells the browser whether the key was consumed; EM_FALSE leaves it its default
// action.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* loop) {
    return static_cast<WebLoop*>(loop)->KeyEvent(type, e) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* loop) {
    if (e->hidden) static_cast<WebLoop*>(loop)->Hidden();
    return EM_FALSE;
}

const char* OnUnload(int, const void*, void* loop) {
    static_cast<WebLoop*>(loop)->Hidden();
    return nullptr;  // no "leave this page?" question
}

void OnAnimationFrame(void* loop) {
    static_cast<WebLoop*>(loop)->Frame();
}

}  // namespace

WebLoop::WebLoop(Window& window, Renderer& renderer, World& world)
    : window_(window), renderer_(renderer), world_(world) {
    // The page may leave syncSave undefined, hence the test inside the script.
    onSync = [] {
        EM_ASM({
            if (Module.syncSave) Module.syncSave();
        });
    };
}

WebLoop::~WebLoop() {
    emscripten_cancel_main_loop();
}

void WebLoop::Start() {
    // Each registration keeps this as a raw pointer, so the loop must stay at its address for as
    // long as the handlers can fire.
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
    // Keys are taken from the window because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_beforeunload_callback(this, OnUnload);
    // A rate of 0 follows the browser's animation frames, and EM_FALSE makes the call return, so
    // the caller must keep the loop alive after Start.
    emscripten_set_main_loop_arg(OnAnimationFrame, this, 0, EM_FALSE);
}

void WebLoop::FitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    // A canvas of 400x800 CSS pixels on a screen of ratio 3 is capped at 1.5 and gets a buffer of
    // 600x1200.
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), maxPixelRatio);
    const int w = std::max(1, int(std::lround(cssW * ratio)));
    const int h = std::max(1, int(std::lround(cssH * ratio)));
    const glm::ivec2 now = window_.drawableSize();
    // Setting a canvas's size clears it even when the size is the same, so it is done only on a
    // change. A canvas without a layout size keeps its buffer.
    if (cssW > 0 && cssH > 0 && (now.x != w || now.y != h)) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
    }
}

void WebLoop::RunFrame(int64_t step) {
    // The canvas is fitted first so that Screen and the world see this frame's size, not the last
    // one's.
    FitCanvas();
    const glm::ivec2 size = window_.drawableSize();
    world_.Get<Screen>().SetSize(size.x, size.y);
    world_.Frame(step);
    renderer_.Present();
    ++frames_;
}

void WebLoop::Frame() {
    const double nowMs = emscripten_get_now();
    // A skipped animation frame leaves lastMs_ alone, so its time goes into the next one run: at
    // 30 fps on a 60 Hz screen each step is about 33 ms.
    if (!pacer_.Due(nowMs, world_.clock().targetFrameRate())) return;
    // The negative start value marks the first frame, which has no earlier time to measure from
    // and takes the fixed step.
    const int64_t elapsed = lastMs_ < 0 ? world_.clock().fixedStep() : MsToTicks(nowMs - lastMs_);
    lastMs_ = nowMs;
    RunFrame(std::clamp<int64_t>(elapsed, 0, Clock::kTicksPerSecond / 3));
    if (frames_ == 1) {
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    const KeyValueStore* save = world_.Find<KeyValueStore>();
    const uint64_t commits = save ? save->CommitCount() : 0;
    // Several commits in one frame need one sync: a count going from 4 to 6 calls onSync once.
    // With no store the count is 0.
    if (commits != syncedCommits_) {
        syncedCommits_ = commits;
        if (onSync) onSync();
    }
    if (onFrameDone) onFrameDone(frames_);
}

void WebLoop::Touch(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
    Input* input = world_.Find<Input>();
    if (!input) return;
    const glm::vec2 pixels(window_.drawableSize());
    const glm::vec2 points(window_.size());
    const float ratio = points.x > 0 ? pixels.x / points.x : 1.0f;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists every finger still down as well; only the changed ones belong to it.
        if (!t.isChanged) continue;
        const glm::vec2 p(float(t.targetX) * ratio, pixels.y - float(t.targetY) * ratio);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            input->InjectTouch(fingers_.Down(t.identifier), Input::TouchEvent::Down, p);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            // Ids start at 1, so 0 means a finger whose start was not seen here, and it is
            // skipped.
            if (const int id = fingers_.Find(t.identifier))
                input->InjectTouch(id, Input::TouchEvent::Move, p);
        } else if (const int id = fingers_.Up(t.identifier)) {
            // Both touchend and touchcancel come here, so a cancelled finger does not stay pressed
            // in Input.
            input->InjectTouch(id, Input::TouchEvent::Up, p);
        }
    }
}

void WebLoop::Mouse(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenMouseEvent*>(event);
    Input* input = world_.Find<Input>();
    if (!input) return;
    const glm::vec2 pixels(window_.drawableSize());
    const glm::vec2 points(window_.size());
    const float ratio = points.x > 0 ? pixels.x / points.x : 1.0f;
    const glm::vec2 p(float(e->targetX) * ratio, pixels.y - float(e->targetY) * ratio);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input->InjectMouseMove(p);
        return;
    }
    // The DOM numbers the buttons 0 left, 1 middle, 2 right; further buttons count as Middle.
    const auto button = e->button == 0   ? Input::MouseButton::Left
                        : e->button == 2 ? Input::MouseButton::Right
                                         : Input::MouseButton::Middle;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    input->InjectMouseButton(button, down, p);
}

void WebLoop::Wheel(const void* event) {
    const auto* e = static_cast<const EmscriptenWheelEvent*>(event);
    Input* input = world_.Find<Input>();
    if (!input || e->deltaY == 0.0) return;
    // A notch is about 100 pixels or 3 lines; the page's y grows downwards.
    const double perNotch = e->deltaMode == DOM_DELTA_PIXEL  ? 100.0
                            : e->deltaMode == DOM_DELTA_LINE ? 3.0
                                                             : 1.0;
    // A pixel delta of 200 gives -2 notches: scrolling down is negative, as with SDL's wheel.
    input->InjectWheel(float(-e->deltaY / perNotch));
}

bool WebLoop::KeyEvent(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenKeyboardEvent*>(event);
    Key key;
    // Keys the game has no name for stay with the browser.
    if (!KeyFromDomCode(e->code, key)) return false;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down && !e->repeat && key == Key::F3)
        renderer_.overlay().visible = !renderer_.overlay().visible;
    Input* input = world_.Find<Input>();
    // Repeats are not injected, yet the result below is the same for them, so a held key does not
    // scroll the page.
    if (input && !e->repeat) input->InjectKey(key, down);
    // The browser keeps its own function keys (reload, developer tools), F3 aside.
    return key < Key::F1 || key > Key::F12 || key == Key::F3;
}

void WebLoop::Hidden() {
    // The commit comes first so that the sync below includes it. Recording its count keeps the
    // next Frame from syncing the same commit again.
    CommitSave(world_);
    if (const KeyValueStore* save = world_.Find<KeyValueStore>())
        syncedCommits_ = save->CommitCount();
    if (onSync) onSync();
}

}  // namespace eng
