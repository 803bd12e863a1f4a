/*
 * Looks up single pixels in a tightly packed RGBA buffer and writes the whole buffer out as a PNG,
 * logging the cases where that fails.
 */
#include "engine/render/Bitmap.h"

#include <stb_image_write.h>

#include "engine/log/Log.h"

namespace eng {

std::array<uint8_t, 4> Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows follow each other without padding: at width 10, pixel (3, 2) starts at byte 92.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool Bitmap::WritePng(const std::string& path) const {
    if (empty()) {
        Log::Error("no picture to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("cannot write the picture " + path);
        return false;
    }
    return true;
}

}  // namespace eng
