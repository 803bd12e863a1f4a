#pragma once

namespace eng {

class World;

// The size in pixels of the surface the game is drawn on: the window's drawable area, set by
// the window code, or 540 x 960 (a portrait phone) in headless runs. One per world.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // The world's screen, created with the default size if missing.
    static Screen& Of(World& world);
    // The current world's screen, or a default-sized one when no world runs.
    static const Screen& Get();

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
