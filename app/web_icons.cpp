// Paints the page's app icons from the game's own icon art: the first level's clinic on a
// square of the page's colour, written as PNG files (run by the web build under Node):
//   idleward-icons OUTDIR SIZE...   writes OUTDIR/icon-SIZE.png for each size.
// The clinic is painted at the pixels it fills in each icon, never scaled, and centred.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/Icons.h"
#include "engine/render/Bitmap.h"
#include "game/art/GameIcons.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: idleward-icons OUTDIR SIZE...\n");
        return 2;
    }
    eng::Icons icons;
    GameIcons::AddTo(icons);
    const float background[3] = {0xe9, 0xdf, 0xd0};
    // The clinic stands on the ground line of its picture with room above it: a first painting
    // finds the square it covers, so that this square, not the picture's, fills the middle 70 %
    // of each icon (its corners inside the circle a round launcher mask keeps).
    constexpr int probe = 256;
    std::vector<uint8_t> probed(size_t(probe) * probe * 4, 0);
    if (!icons.PaintAt("hospital_0", probe, probed.data(), probe * 4)) return 1;
    int x0 = probe, y0 = probe, x1 = -1, y1 = -1;
    for (int y = 0; y < probe; ++y) {
        for (int x = 0; x < probe; ++x) {
            if (probed[(size_t(y) * probe + size_t(x)) * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
    }
    if (x1 < 0) return 1;
    const double extent = double(std::max(x1 - x0, y1 - y0)) / probe;
    const double midX = 0.5 * (x0 + x1) / probe, midY = 0.5 * (y0 + y1) / probe;
    for (int a = 2; a < argc; ++a) {
        const int size = std::atoi(argv[a]);
        if (size < 16 || size > 1024) return 2;
        const int span = std::min(int(std::lround(0.7 * size / extent)), eng::Icons::kMaxSize);
        // Where the picture's top-left corner goes so that the clinic's middle is the icon's.
        const int left = int(std::lround(0.5 * size - midX * span));
        const int top = int(std::lround(0.5 * size - midY * span));
        std::vector<uint8_t> clinic(size_t(span) * size_t(span) * 4, 0);
        if (!icons.PaintAt("hospital_0", span, clinic.data(), span * 4)) return 1;
        eng::Bitmap icon;
        icon.width = icon.height = size;
        icon.rgba.resize(size_t(size * size * 4));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int u = x - left, v = y - top;
                const bool inside = u >= 0 && u < span && v >= 0 && v < span;
                const uint8_t* c =
                    inside ? &clinic[(size_t(v) * size_t(span) + size_t(u)) * 4] : nullptr;
                const float alpha = c ? float(c[3]) / 255.0f : 0.0f;
                uint8_t* px = &icon.rgba[size_t((y * size + x) * 4)];
                for (int k = 0; k < 3; ++k) {
                    const float painted = c ? float(c[k]) : 0.0f;
                    px[k] = uint8_t(std::lround(painted * alpha + background[k] * (1.0f - alpha)));
                }
                px[3] = 255;
            }
        }
        if (!icon.WritePng(std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png"))
            return 1;
    }
    return 0;
}
