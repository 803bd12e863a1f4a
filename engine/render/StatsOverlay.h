#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/FrameStats.h"
#include "engine/ui/UIDrawItem.h"

namespace eng {

// The frame statistics shown on F3: frame time (median and worst over the last second), draw
// calls, triangles and objects of the last frame, as screen draw items in the top-left corner.
class StatsOverlay {
public:
    bool visible = false;

    // Notes the length of one frame; frames older than a second drop out.
    void NoteFrame(double seconds);
    double medianMs() const;
    double worstMs() const;
    int framesInWindow() const { return int(frames_.size()); }

    // The overlay's lines of text.
    std::vector<std::string> Lines(const FrameStats& last) const;
    // Draw items for a screen of this size (pixels), scaled for the pixel density.
    void Build(const FrameStats& last, glm::ivec2 screen, float pixelRatio,
               std::vector<UIDrawItem>& out) const;

private:
    std::deque<double> frames_;  // seconds, newest last
    double windowTotal_ = 0.0;
};

}  // namespace eng
