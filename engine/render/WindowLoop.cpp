/*
 * Drives the world from SDL's event queue and the steady clock. A pass of Run pumps the events
 * into the world's Input, hands the drawable size to Screen, runs one world frame, presents it and
 * sleeps until the next is due, so input reaches the world before the frame that follows it. A
 * quit event sets quit_, which nothing here clears, so a loop asked to close stays closed. Leaving
 * Run goes through Suspend, as losing focus does.
 */
#include "engine/render/WindowLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/ExitSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace eng {

namespace {

// The three ranges are mapped by offset, so Key must list its letters, digits and F-keys in SDL's
// order without gaps: SDLK_c is 2 past SDLK_a and gives Key::A + 2. On false, key is left
// unwritten.
bool ToKey(SDL_Keycode code, Key& key) {
    if (code >= SDLK_a && code <= SDLK_z) {
        key = Key(int(Key::A) + int(code - SDLK_a));
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        key = Key(int(Key::Digit0) + int(code - SDLK_0));
        return true;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        key = Key(int(Key::F1) + int(code - SDLK_F1));
        return true;
    }
    static const std::unordered_map<SDL_Keycode, Key> others = {
        {SDLK_ESCAPE, Key::Escape},       {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter},
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},     {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},         {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down}};
    auto it = others.find(code);
    if (it == others.end()) return false;
    key = it->second;
    return true;
}

// Real fingers get ids from 1 up, so that they never clash with the mouse's touch 0.
int FingerId(SDL_FingerID id) {
    // Ids are kept for the whole run and never reused: the first finger seen gets 1, the next new
    // one 2, and an SDL id that comes back gets its old number.
    static std::unordered_map<SDL_FingerID, int> ids;
    auto it = ids.find(id);
    if (it != ids.end()) return it->second;
    const int next = int(ids.size()) + 1;
    ids[id] = next;
    return next;
}

}  // namespace

WindowLoop::WindowLoop(Window& window, Renderer& renderer, World& world)
    : window_(window), renderer_(renderer), world_(world) {
    // The callback holds this object's address, so a copy of the loop would still commit through
    // the original.
    onSuspend = [this] { CommitSave(world_); };
}

int WindowLoop::EffectiveFrameRate(int target, int cap) {
    // A target of 0 or less means 60. Target 60 with cap 30 gives 30; target 30 with cap 144 stays
    // 30. The result is at least 1, so Run can divide by it.
    int fps = target > 0 ? target : 60;
    if (cap > 0) fps = std::min(fps, cap);
    return std::clamp(fps, 1, 1000);
}

int64_t WindowLoop::FrameStep(int64_t elapsedTicks) {
    // Time above the limit is dropped, not carried over: after a stall of 2 s the world moves on
    // by 1/3 s.
    return std::clamp<int64_t>(elapsedTicks, 0, Clock::kTicksPerSecond / 3);
}

void WindowLoop::Suspend() {
    // Calling an empty std::function throws, so the test lets a caller switch the callback off.
    if (onSuspend) onSuspend();
}

bool WindowLoop::PumpEvents() {
    Input* input = world_.Find<Input>();
    const glm::vec2 points(window_.size());
    const glm::vec2 pixels(window_.drawableSize());
    const float ratio = points.x > 0 ? pixels.x / points.x : 1.0f;
    // SDL gives points from the top-left; the game wants pixels from the bottom-left.
    const auto toScreen = [&](float x, float y) {
        // With 1080x1920 pixels on 540x960 points the ratio is 2, and a click at (100, 100)
        // becomes (200, 1720).
        return glm::vec2(x * ratio, pixels.y - y * ratio);
    };
    SDL_Event e;
    // The queue is emptied even after a quit event, so input queued behind it is still delivered.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Suspend();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                // A held key sends repeats; without this test the overlay and fullscreen would
                // flicker while it is down. These shortcuts work without an Input, and their keys
                // are passed on to it below as well.
                if (down && !e.key.repeat) {
                    if (e.key.keysym.sym == SDLK_F3)
                        renderer_.overlay().visible = !renderer_.overlay().visible;
                    if (e.key.keysym.sym == SDLK_F11 ||
                        (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                        window_.ToggleFullscreen();
                    }
                }
                Key key;
                // ToKey stands last because key has no value until it succeeds.
                if (input && !e.key.repeat && ToKey(e.key.keysym.sym, key))
                    input->InjectKey(key, down);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also reports touches as mouse events under this id; taking them would count
                // one finger twice, as the finger events below already cover it.
                if (!input || e.button.which == SDL_TOUCH_MOUSEID) break;
                const auto button = e.button.button == SDL_BUTTON_LEFT ? Input::MouseButton::Left
                                    : e.button.button == SDL_BUTTON_RIGHT
                                        ? Input::MouseButton::Right
                                        : Input::MouseButton::Middle;
                input->InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                         toScreen(float(e.button.x), float(e.button.y)));
                break;
            }
            case SDL_MOUSEMOTION:
                if (input && e.motion.which != SDL_TOUCH_MOUSEID) {
                    input->InjectMouseMove(toScreen(float(e.motion.x), float(e.motion.y)));
                }
                break;
            case SDL_MOUSEWHEEL:
                if (input && e.wheel.which != SDL_TOUCH_MOUSEID) {
                    // The precise value keeps the fractions of a notch that smooth wheels and
                    // touchpads send; the whole number serves when it is zero.
                    const float notches =
                        e.wheel.preciseY != 0.0f ? e.wheel.preciseY : float(e.wheel.y);
                    input->InjectWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches
                                                                                   : notches);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!input) break;
                const auto event = e.type == SDL_FINGERDOWN ? Input::TouchEvent::Down
                                   : e.type == SDL_FINGERUP ? Input::TouchEvent::Up
                                                            : Input::TouchEvent::Move;
                // Finger positions are fractions of the window.
                const glm::vec2 p(e.tfinger.x * pixels.x, (1.0f - e.tfinger.y) * pixels.y);
                // A finger at 0.25 of the height from the top lands at 0.75 * 1920 = 1440 pixels
                // from the bottom.
                input->InjectTouch(FingerId(e.tfinger.fingerId), event, p);
                break;
            }
            default:
                break;
        }
    }
    return !quit_;
}

int WindowLoop::Run(const Options& options) {
    using SteadyClock = std::chrono::steady_clock;
    auto last = SteadyClock::now();
    int frames = 0;
    while (options.frames < 0 || frames < options.frames) {
        if (!PumpEvents() || ExitSignals::Requested()) break;
        // A run with a set number of frames goes on while minimised, or it might never reach its
        // count.
        if (window_.minimized() && options.frames < 0) {
            // Paused: no frames, and the time spent minimised is not handed to the game.
            SDL_WaitEventTimeout(nullptr, 100);
            // The wait above lasts 100 ms at most, so an exit signal is still noticed, and its
            // null pointer leaves the event queued for PumpEvents.
            last = SteadyClock::now();
            continue;
        }
        const auto start = SteadyClock::now();
        const int64_t elapsed =
            Clock::SecondsToTicks(std::chrono::duration<double>(start - last).count());
        // Measured from start to start, so the frame's own work and the sleep both count in the
        // next step.
        last = start;
        const int64_t step = options.fixedStep ? world_.clock().fixedStep() : FrameStep(elapsed);
        const glm::ivec2 size = window_.drawableSize();
        world_.Get<Screen>().SetSize(size.x, size.y);
        world_.Frame(step);
        if (options.present) renderer_.Present();
        ++frames;
        // Fixed-step runs go as fast as they can. Otherwise the deadline counts from the frame's
        // start: at 50 fps, 8 ms of work leaves 12 ms of sleep, and a frame that overran does not
        // sleep.
        if (!options.fixedStep) {
            const int fps =
                EffectiveFrameRate(world_.clock().targetFrameRate(), options.maxFrameRate);
            const auto due = start + std::chrono::duration_cast<SteadyClock::duration>(
                                         std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    // Closing, an exit signal and a reached frame count all lead here, so the save is committed in
    // each case.
    Suspend();
    return frames;
}

}  // namespace eng
