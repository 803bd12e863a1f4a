#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// An RGBA picture with 8 bits per channel, rows from the top; read back from the renderer and
// written as PNG.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x, row y (0 = top), as {r, g, b, a}.
    std::array<uint8_t, 4> At(int x, int y) const;
    // Writes a PNG file; false (with the reason in the log) when the file cannot be written.
    bool WritePng(const std::string& path) const;
};

}  // namespace eng
