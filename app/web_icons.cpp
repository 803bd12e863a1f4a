// Paints the page's app icons from the game's own icon art: the first level's clinic on a
// square of the page's colour, written as PNG files (run by the web build under Node):
//   idleward-icons OUTDIR SIZE...   writes OUTDIR/icon-SIZE.png for each size.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/Icons.h"
#include "engine/render/Bitmap.h"
#include "game/art/GameIcons.h"

namespace {

constexpr int kCell = eng::Icons::kCell;

// The painted cell's colour at (u, v) in 0..1, bilinear between its pixels.
void Sample(const std::vector<uint8_t>& cell, float u, float v, float out[4]) {
    const float x = std::clamp(u * kCell - 0.5f, 0.0f, float(kCell - 1));
    const float y = std::clamp(v * kCell - 0.5f, 0.0f, float(kCell - 1));
    const int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, kCell - 1),
              y1 = std::min(y0 + 1, kCell - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    for (int k = 0; k < 4; ++k) {
        const auto at = [&](int px, int py) {
            return float(cell[size_t((py * kCell + px) * 4 + k)]);
        };
        out[k] = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                 (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: idleward-icons OUTDIR SIZE...\n");
        return 2;
    }
    std::vector<uint8_t> cell(size_t(kCell * kCell * 4), 0);
    eng::Icons icons;
    GameIcons::AddTo(icons);
    if (!icons.Paint("hospital_0", cell.data(), kCell * 4)) return 1;
    const float background[3] = {0xe9, 0xdf, 0xd0};
    for (int a = 2; a < argc; ++a) {
        const int size = std::atoi(argv[a]);
        if (size < 16 || size > 1024) return 2;
        eng::Bitmap icon;
        icon.width = icon.height = size;
        icon.rgba.resize(size_t(size * size * 4));
        // The clinic fills the middle 80 % (inside the safe zone of a round launcher mask).
        const float margin = 0.1f * float(size), span = float(size) - 2.0f * margin;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float c[4] = {0, 0, 0, 0};
                const float u = (float(x) + 0.5f - margin) / span,
                            v = (float(y) + 0.5f - margin) / span;
                if (u >= 0 && u <= 1 && v >= 0 && v <= 1) Sample(cell, u, v, c);
                const float alpha = c[3] / 255.0f;
                uint8_t* px = &icon.rgba[size_t((y * size + x) * 4)];
                for (int k = 0; k < 3; ++k)
                    px[k] = uint8_t(std::lround(c[k] * alpha + background[k] * (1.0f - alpha)));
                px[3] = 255;
            }
        }
        if (!icon.WritePng(std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png"))
            return 1;
    }
    return 0;
}
