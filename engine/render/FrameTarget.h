#pragma once

#include <epoxy/gl.h>

#include "engine/render/Bitmap.h"

namespace eng {

// Where a frame is drawn: a multisampled colour and depth buffer, resolved into a single-sample
// texture that is read back for screenshots and copied to the window. With one sample the scene
// is drawn straight into that texture (with a depth buffer of its own) and there is nothing to
// resolve. Once resolved, the samples and the depth are declared unneeded, so that a driver need
// not keep them.
// Made `intoWindow`, the samples are resolved straight into the window's own buffer (of the
// same size, without alpha) and the rest of the frame is drawn there: one full-screen copy less,
// which a software renderer feels (the page). The buffers then have no alpha either, as a
// multisampled copy needs the same format on both sides; the texture stays for a frame whose
// size differs from the window's.
class FrameTarget {
public:
    explicit FrameTarget(int samples = 4, bool intoWindow = false);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Reallocates the buffers when the size changed.
    void Resize(int width, int height);
    void BindForDrawing() const;
    // Resolves the samples into the single-sample buffer, or into the window when it was made so
    // and the window is `windowWidth` x `windowHeight` like the frame (with one sample: only lets
    // the depth go).
    void Resolve(int windowWidth, int windowHeight);
    // Draws into the resolved picture (what needs no multisampling: the UI smooths its own edges).
    void BindResolved() const;
    // Copies the resolved picture to the window's framebuffer of the given size (nothing to do
    // when it was resolved into the window).
    void BlitToScreen(int screenWidth, int screenHeight) const;
    // The resolved picture (call after Resolve).
    Bitmap Read() const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    // Whether the last frame was resolved into the window.
    bool inWindow() const { return inWindow_; }

private:
    void Release();

    int samples_;
    bool intoWindow_;
    bool inWindow_ = false;
    int width_ = 0;
    int height_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
};

}  // namespace eng
