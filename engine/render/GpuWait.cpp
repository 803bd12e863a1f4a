/*
 * Stalls the caller on a one-pixel read, leaving the window's framebuffer bound.
 */
#include "engine/render/GpuWait.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace eng {

void WaitForGpu() {
    uint8_t pixel[4];
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace eng
