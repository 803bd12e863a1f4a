#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

// Paints the named icons of eng::Icons into RGBA pixels, from simple shapes (discs, rounded
// boxes, strokes, polygons) measured as distance fields, so every icon has smooth edges and a
// dark outline that keeps it readable on any background. CPU only.
class IconPainter {
public:
    static constexpr int kCell = 96;  // pixels per icon side

    // Paints `name` into a kCell x kCell block of rgba (rows from the top, `stride` bytes apart);
    // false, leaving the pixels as they are, when the name has no picture.
    static bool Paint(std::string_view name, uint8_t* rgba, int stride);
    // Every icon in one atlas, `columns` per row, in the order of eng::Icons::Names() (shape
    // names excluded); index(name) gives the cell, -1 for a name without a picture.
    static std::vector<uint8_t> Atlas(int columns, int& width, int& height);
    static int Index(std::string_view name);
};

}  // namespace eng
