#include "engine/render/Bitmap.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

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
    // Encoded in memory, then written with every write checked: a full disk or a file-size
    // limit must fail the call, not leave a cut picture reported as written.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::Error("cannot encode the picture " + path);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Log::Error("cannot write the picture " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool whole =
        std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!whole || !closed) {
        Log::Error("cannot write the picture " + path +
                   " whole: " + std::strerror(whole ? errno : error));
        // A cut picture is not left behind as if it were one (a device such as /dev/full stays).
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
        return false;
    }
    return true;
}

}  // namespace eng
