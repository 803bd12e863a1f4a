#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/IconCanvas.h"

namespace eng {

// The named icons of a world (a service the game installs and fills at start): a UI image whose
// icon is one of these names shows that icon's picture, tinted by the image's colour. Each icon
// is painted once, the first time it is drawn, by its own function on an IconCanvas of the
// icon's own size (the pixels it is shown at, so that it is never scaled up), into a cell of one
// atlas. Three names are shapes the renderer draws at the image's whole rectangle, with no picture:
// "panel" (rounded corners and a soft shadow), "rounded" (ends rounded to half the height, for bars
// and buttons) and "circle". Any other unknown name draws as a rounded rectangle.
class Icons {
public:
    using Painter = std::function<void(IconCanvas&)>;
    static constexpr int kCell = 96;    // pixels per side of an icon added without a size
    static constexpr int kColumns = 8;  // kCell cells per row of the atlas
    static constexpr int kMaxSize = 1024;
    // Clear pixels around each cell, so that a picture drawn small (from the atlas's smaller
    // levels, where a pixel stands for 2, 4, 8 of the full size) takes nothing of its
    // neighbours. (Slots of 96 + 16 and 384 + 16 pixels start on a grid of 16.)
    static constexpr int kGutter = 8;

    // Every icon in one picture, in the order they were added, left to right in rows of
    // kColumns slots of kCell + 2 * kGutter pixels (or the biggest icon's slot, if wider); a row
    // is as tall as its tallest slot.
    struct Atlas {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // rows from the top
        struct Cell {
            int x = 0, y = 0, size = 0;  // the picture's top-left corner and side, in pixels
        };
        std::vector<Cell> cells;  // by Index()
        // Differs between atlases of different pixels or cells (a hash of the layout and of each
        // cell painted, in the order they were painted).
        uint64_t fingerprint = 0;
    };

    static bool IsShape(std::string_view name);

    // Adds a picture painted `size` pixels square; throws std::invalid_argument for an empty
    // name, a shape's name, a name already added or a size outside 8..kMaxSize.
    void Add(std::string name, Painter paint, int size = kCell);

    // The names added, in order.
    const std::vector<std::string>& Names() const { return names_; }
    // Whether the renderer draws `name` as something of its own: an icon or a shape.
    bool Has(std::string_view name) const { return IsShape(name) || Index(name) >= 0; }
    // The icon's cell in the atlas, -1 for a name without a picture.
    int Index(std::string_view name) const;
    // The side of the icon's picture in pixels, 0 for a name without a picture.
    int SizeOf(std::string_view name) const;

    // Paints `name` into a SizeOf(name) pixels square block of rgba (rows from the top, `stride`
    // bytes apart); false, leaving the pixels as they are, when the name has no picture.
    bool Paint(std::string_view name, uint8_t* rgba, int stride) const;
    // The same at another size (1..kMaxSize): the picture drawn anew, not scaled.
    bool PaintAt(std::string_view name, int size, uint8_t* rgba, int stride) const;
    // The atlas with every picture painted (laid out again after an Add).
    const Atlas& atlas() const;
    // The atlas with the picture of cell `index` painted, and those painted before: what the
    // renderer asks for each icon it draws, so that a picture never shown is never painted
    // (-1, or any index without a picture, paints nothing).
    const Atlas& Use(int index) const;

private:
    std::vector<std::string> names_;
    std::vector<Painter> painters_;
    std::vector<int> sizes_;
    void LayOut() const;

    mutable std::optional<Atlas> atlas_;
    mutable std::vector<bool> painted_;
};

}  // namespace eng
