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
// is painted once, by its own function on an IconCanvas, into a cell of one atlas. Three names
// are shapes the renderer draws at the image's whole rectangle, with no picture: "panel"
// (rounded corners and a soft shadow), "rounded" (ends rounded to half the height, for bars and
// buttons) and "circle". Any other unknown name draws as a rounded rectangle.
class Icons {
public:
    using Painter = std::function<void(IconCanvas&)>;
    static constexpr int kCell = 96;    // pixels per icon side
    static constexpr int kColumns = 8;  // cells per row of the atlas

    // Every icon in one picture: the cells, kColumns per row, in the order they were added.
    struct Atlas {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // rows from the top
        struct Cell {
            int x = 0, y = 0, size = 0;  // top-left corner and side, in pixels
        };
        std::vector<Cell> cells;  // by Index()
        // Differs between atlases of different pixels or cells (a hash of both).
        uint64_t fingerprint = 0;
    };

    static bool IsShape(std::string_view name);

    // Adds a picture; throws std::invalid_argument for an empty name, a shape's name or a name
    // already added.
    void Add(std::string name, Painter paint);

    // The names added, in order.
    const std::vector<std::string>& Names() const { return names_; }
    // Whether the renderer draws `name` as something of its own: an icon or a shape.
    bool Has(std::string_view name) const { return IsShape(name) || Index(name) >= 0; }
    // The icon's cell in the atlas, -1 for a name without a picture.
    int Index(std::string_view name) const;

    // Paints `name` into a kCell x kCell block of rgba (rows from the top, `stride` bytes apart);
    // false, leaving the pixels as they are, when the name has no picture.
    bool Paint(std::string_view name, uint8_t* rgba, int stride) const;
    // The atlas, painted on first use after the last Add.
    const Atlas& atlas() const;

private:
    std::vector<std::string> names_;
    std::vector<Painter> painters_;
    mutable std::optional<Atlas> atlas_;
};

}  // namespace eng
