/*
 * Keeps a sliding window of frame times and turns it, with the counters of the last frame, into a
 * translucent panel with three lines of text. NoteFrame feeds the window, the median and worst
 * times are worked out from it on each call, and Build lays out what Lines returns. Build only
 * appends to the caller's list.
 */
#include "engine/render/StatsOverlay.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace eng {

void StatsOverlay::NoteFrame(double seconds) {
    // The negated test also refuses NaN, which would otherwise stay in windowTotal_ for good.
    if (!(seconds >= 0.0)) return;
    frames_.push_back(seconds);
    windowTotal_ += seconds;
    // The oldest frame goes only while the rest still fill a second: of 0.5, 0.4 and 0.6 the first
    // goes, since 1.5 - 0.5 = 1.0. The newest frame stays however long it was.
    while (frames_.size() > 1 && windowTotal_ - frames_.front() >= 1.0) {
        windowTotal_ -= frames_.front();
        frames_.pop_front();
    }
}

double StatsOverlay::medianMs() const {
    if (frames_.empty()) return 0.0;
    // Sorts a copy, because NoteFrame needs frames_ in order of time.
    std::vector<double> sorted(frames_.begin(), frames_.end());
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double m = n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    return m * 1000.0;
}

double StatsOverlay::worstMs() const {
    if (frames_.empty()) return 0.0;
    return *std::max_element(frames_.begin(), frames_.end()) * 1000.0;
}

std::vector<std::string> StatsOverlay::Lines(const FrameStats& last) const {
    char buf[128];
    std::vector<std::string> lines;
    std::snprintf(buf, sizeof(buf), "frame %.1f ms  worst %.1f ms", medianMs(), worstMs());
    lines.emplace_back(buf);
    std::snprintf(buf, sizeof(buf), "draw calls %d  triangles %lld", last.drawCalls,
                  last.triangles);
    lines.emplace_back(buf);
    std::snprintf(buf, sizeof(buf), "objects %d  widgets %d  particles %d", last.objects,
                  last.widgets, last.particles);
    lines.emplace_back(buf);
    return lines;
}

void StatsOverlay::Build(const FrameStats& last, glm::ivec2 screen, float pixelRatio,
                         std::vector<UIDrawItem>& out) const {
    const std::vector<std::string> lines = Lines(last);
    const float k = std::max(pixelRatio, 1.0f) * std::max(1.0f, float(screen.x) / 540.0f);
    const float font = 15.0f * k, pad = 8.0f * k, lineH = font * 1.25f;
    const float w = 330.0f * k, h = pad * 2.0f + lineH * float(lines.size());
    const float x0 = 8.0f * k, top = float(screen.y) - 8.0f * k;
    const auto rect = [](float x, float y, float rw, float rh) {
        return std::array<glm::vec3, 4>{glm::vec3(x, y, 0), glm::vec3(x, y + rh, 0),
                                        glm::vec3(x + rw, y + rh, 0), glm::vec3(x + rw, y, 0)};
    };
    UIDrawItem panel;
    panel.kind = UIDrawItem::Kind::Image;
    panel.icon = "panel";
    panel.color = Color(0.08f, 0.1f, 0.16f, 0.78f);
    panel.corners = rect(x0, top - h, w, h);
    // The panel goes in before the text, since UiRenderer paints items in list order.
    out.push_back(panel);
    for (size_t i = 0; i < lines.size(); ++i) {
        UIDrawItem t;
        t.kind = UIDrawItem::Kind::Text;
        t.text = lines[i];
        t.color = Color(0.92f, 1.0f, 0.92f, 1.0f);
        t.fontSize = font;
        t.size = {w - 2 * pad, lineH};
        t.alignment = Alignment::MiddleLeft;
        // y points up, so line i has its lower edge i + 1 line heights below the padding.
        t.corners = rect(x0 + pad, top - pad - lineH * float(i + 1), w - 2 * pad, lineH);
        out.push_back(t);
    }
}

}  // namespace eng
