/*
 * Keeps the buffers a frame is drawn into and moves the finished picture on. A frame goes through
 * Resize, BindForDrawing, Resolve and BindResolved, then BlitToScreen or Read; Resize must come
 * first, as the constructor allocates nothing. Resolve decides in inWindow_ where the picture ends
 * up, and the calls after it choose the window's framebuffer or the texture by that flag. With one
 * sample both framebuffers share the colour texture, so drawing already fills the resolved
 * picture.
 */
#include "engine/render/FrameTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace eng {

FrameTarget::FrameTarget(int samples, bool intoWindow) {
    // The limit comes from the driver, so a GL context must be current here. With a limit of 8, a
    // request for 16 gives 8, and a request for 0 gives 1.
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // One sample means none: drivers round a multisampled request up to their smallest count.
    samples_ = samples <= 1 ? 1 : std::min(samples, int(maxSamples));
    // Resolve copies nothing when there is one sample, so the window route is only open to a
    // multisampled target.
    intoWindow_ = intoWindow && samples_ > 1;
}

namespace {
// Acts on the renderbuffer bound at the moment, so the caller binds it first.
void Storage(int samples, GLenum format, int width, int height) {
    if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
}
}  // namespace

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    if (resolveColor_) glDeleteTextures(1, &resolveColor_);
    // Zeroed names let the destructor run Release again after a Resize without deleting twice, and
    // tell Resize that nothing is allocated.
    msFbo_ = msColor_ = msDepth_ = resolveFbo_ = resolveColor_ = 0;
}

void FrameTarget::Resize(int width, int height) {
    // A framebuffer with an attachment of zero width or height is incomplete, so an empty window
    // still gets one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Testing msFbo_ too means that a call that threw at the resolve framebuffer is tried afresh
    // at the same size.
    if (width == width_ && height == height_ && msFbo_) return;
    Release();
    width_ = width;
    height_ = height;
    const GLenum color = intoWindow_ ? GL_RGB8 : GL_RGBA8;

    glGenTextures(1, &resolveColor_);
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(color), width, height, 0, intoWindow_ ? GL_RGB : GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the resolve frame buffer is incomplete");
    }

    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    // Depth and colour must have the same number of samples, or the framebuffer is incomplete.
    Storage(samples_, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    if (samples_ > 1) {
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        Storage(samples_, color, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_,
                               0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the multisampled frame buffer is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::Resolve(int windowWidth, int windowHeight) {
    // A multisampled copy cannot scale. A frame of 800 x 600 for a window of 1600 x 1200 therefore
    // goes to the texture, and BlitToScreen stretches it.
    inWindow_ = intoWindow_ && windowWidth == width_ && windowHeight == height_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    if (samples_ > 1) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, inWindow_ ? 0 : resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        const GLenum unneeded[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        // Has to follow the copy, which reads the colour samples; msFbo_ is still the read
        // framebuffer.
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, unneeded);
    } else {
        // Colour is left out here, because it is the resolved picture itself.
        const GLenum unneeded[] = {GL_DEPTH_ATTACHMENT};
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, unneeded);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::BindResolved() const {
    glBindFramebuffer(GL_FRAMEBUFFER, inWindow_ ? 0 : resolveFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::BlitToScreen(int screenWidth, int screenHeight) const {
    if (inWindow_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel; other sizes are smoothed while being stretched.
    const GLenum filter = screenWidth == width_ && screenHeight == height_ ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                      filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Bitmap FrameTarget::Read() const {
    Bitmap img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(size_t(width_) * size_t(height_) * 4);
    // A picture in the window must be read before the buffers are swapped, since the back buffer
    // is undefined afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, inWindow_ ? 0 : resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; pictures from the top.
    const size_t row = size_t(width_) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows in pairs from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = img.rgba.data() + size_t(y) * row;
        uint8_t* b = img.rgba.data() + size_t(height_ - 1 - y) * row;
        std::copy(a, a + row, line.data());
        std::copy(b, b + row, a);
        std::copy(line.data(), line.data() + row, b);
    }
    return img;
}

}  // namespace eng
