#include "engine/graphics/Icons.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

bool Icons::IsShape(std::string_view name) {
    return name == "panel" || name == "rounded" || name == "circle";
}

void Icons::Add(std::string name, Painter paint) {
    if (name.empty()) throw std::invalid_argument("an icon needs a name");
    if (IsShape(name)) throw std::invalid_argument("\"" + name + "\" is a shape, not an icon");
    if (Index(name) >= 0) throw std::invalid_argument("the icon \"" + name + "\" is added twice");
    names_.push_back(std::move(name));
    painters_.push_back(std::move(paint));
    atlas_.reset();
}

int Icons::Index(std::string_view name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : int(it - names_.begin());
}

bool Icons::Paint(std::string_view name, uint8_t* rgba, int stride) const {
    const int i = Index(name);
    if (i < 0) return false;
    IconCanvas canvas(kCell);
    painters_[size_t(i)](canvas);
    canvas.Store(rgba, stride);
    return true;
}

const Icons::Atlas& Icons::atlas() const {
    if (atlas_) return *atlas_;
    Atlas& atlas = atlas_.emplace();
    const int count = int(names_.size());
    const int rows = (count + kColumns - 1) / kColumns;
    atlas.width = kColumns * kCell;
    atlas.height = rows * kCell;
    atlas.rgba.assign(size_t(atlas.width) * size_t(atlas.height) * 4, 0);
    for (int i = 0; i < count; ++i) {
        const Atlas::Cell cell{(i % kColumns) * kCell, (i / kColumns) * kCell, kCell};
        uint8_t* at =
            atlas.rgba.data() + (size_t(cell.y) * size_t(atlas.width) + size_t(cell.x)) * 4;
        Paint(names_[size_t(i)], at, atlas.width * 4);
        atlas.cells.push_back(cell);
    }
    // FNV-1a over the size, the cells and the pixels.
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(uint64_t(atlas.width));
    mix(uint64_t(atlas.height));
    for (const Atlas::Cell& c : atlas.cells) {
        mix(uint64_t(c.x));
        mix(uint64_t(c.y));
        mix(uint64_t(c.size));
    }
    for (const uint8_t b : atlas.rgba) mix(b);
    atlas.fingerprint = h;
    return atlas;
}

}  // namespace eng
