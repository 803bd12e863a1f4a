#pragma once

namespace eng {

// The size in pixels of the surface the game is drawn on: the window's drawable area, set by
// the window code, or 540 x 960 (a portrait phone) in headless runs. A world service; where a
// world has none, readers take the default size.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return float(width_) / float(height_); }
    // Sizes below one pixel are raised to one.
    void SetSize(int width, int height);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace eng
