#pragma once

namespace eng {

// Waits until the graphics side has finished every command given so far (by reading one pixel
// back, which WebGL2 honours as well as desktop OpenGL). For frame-time probes only.
void WaitForGpu();

}  // namespace eng
