#pragma once

#include <glm/glm.hpp>
#include <string>

struct SDL_Window;

namespace eng {

// The program's window with its OpenGL 3.3 core context (functions loaded through libepoxy).
// Portrait phone shape by default, resizable, high-DPI aware: size() is in screen points,
// drawableSize() in pixels. With no display it runs on SDL's offscreen driver and renders the
// same picture, so the windowed program also works headless.
class Window {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Idleward";
        bool resizable = true;
        bool fullscreen = false;
    };

    // Opens the window; throws std::runtime_error with SDL's reason when it cannot.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    // Pixels per screen point (2 on a high-DPI screen).
    float pixelRatio() const;

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool minimized() const;
    bool focused() const;
    // True when SDL runs on its offscreen driver (no display).
    bool offscreen() const { return offscreen_; }
    // Whether presenting waits for the display's refresh (false when the driver refuses to turn it
    // off).
    bool vsync() const { return vsync_; }

    void Present();
    SDL_Window* handle() const { return window_; }

    // Chooses SDL's offscreen driver when there is no display and no driver was asked for.
    static void ChooseVideoDriver();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    bool vsync_ = true;
};

}  // namespace eng
