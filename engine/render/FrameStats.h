#pragma once

namespace eng {

// What the last frame cost the GPU side: draw calls, triangles and drawn objects.
struct FrameStats {
    int drawCalls = 0;
    long long triangles = 0;
    int objects = 0;
    int particles = 0;
    int widgets = 0;

    // Milliseconds per pass, wall and processor (all threads), kept only while the renderer
    // times its passes (PassClock).
    enum Pass {
        kShadowPass,
        kClearPass,
        kOpaquePass,
        kSeeThroughPass,
        kResolvePass,
        kWidgetsPass,
        kPassCount
    };
    double passMs[kPassCount] = {};
    double passCpuMs[kPassCount] = {};

    void Reset() { *this = FrameStats{}; }
};

}  // namespace eng
