/*
 * Keeps named painters and packs their pictures into one lazily built atlas. Names, painters,
 * sizes, atlas cells and painted flags all share one index, the order of adding. Add discards the
 * atlas; the next Use or atlas() lays it out again, and Use then paints a cell the first time it
 * is asked for. These const methods change mutable caches, so they are not plain reads.
 */
#include "engine/graphics/Icons.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace eng {

bool Icons::IsShape(std::string_view name) {
    return name == "panel" || name == "rounded" || name == "circle";
}

// Everything is checked before the first push_back, so a rejected icon leaves the three parallel
// lists and the atlas unchanged.
void Icons::Add(std::string name, Painter paint, int size) {
    if (name.empty()) throw std::invalid_argument("an icon needs a name");
    if (IsShape(name)) throw std::invalid_argument("\"" + name + "\" is a shape, not an icon");
    if (Index(name) >= 0) throw std::invalid_argument("the icon \"" + name + "\" is added twice");
    if (size < 8 || size > kMaxSize) {
        throw std::invalid_argument("the icon \"" + name + "\" cannot be " + std::to_string(size) +
                                    " pixels");
    }
    names_.push_back(std::move(name));
    painters_.push_back(std::move(paint));
    sizes_.push_back(size);
    // Destroys the atlas, so references returned earlier by Use or atlas() must not be kept across
    // an Add.
    atlas_.reset();
    painted_.clear();
}

int Icons::Index(std::string_view name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : int(it - names_.begin());
}

int Icons::SizeOf(std::string_view name) const {
    const int i = Index(name);
    return i < 0 ? 0 : sizes_[size_t(i)];
}

bool Icons::Paint(std::string_view name, uint8_t* rgba, int stride) const {
    return PaintAt(name, SizeOf(name), rgba, stride);
}

// A fresh canvas starts transparent and Store writes every pixel of it, so old contents of the
// block do not show through.
bool Icons::PaintAt(std::string_view name, int size, uint8_t* rgba, int stride) const {
    const int i = Index(name);
    if (i < 0 || size < 1 || size > kMaxSize) return false;
    IconCanvas canvas(size);
    painters_[size_t(i)](canvas);
    canvas.Store(rgba, stride);
    return true;
}

namespace {

// FNV-1a, one word at a time.
void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}

}  // namespace

void Icons::LayOut() const {
    // Assigned, not emplaced: clang takes the nested type, whose members have initialisers, as
    // not default-constructible within the class that holds the optional.
    atlas_ = Atlas{};
    Atlas& atlas = *atlas_;
    // Each picture sits in a slot kGutter clear pixels wider on every side.
    constexpr int g = 2 * kGutter;
    atlas.width = kColumns * (kCell + g);
    // Normally 8 * (96 + 16) = 896 pixels; a 1024 icon widens it to 1040. Each slot therefore fits
    // on an empty row.
    for (const int size : sizes_) atlas.width = std::max(atlas.width, size + g);
    int x = 0, y = 0, rowHeight = 0;
    for (const int size : sizes_) {
        // Eight default icons end exactly at x = 896 and stay on one row; the ninth would reach
        // 1008 and starts a new row at y = 112.
        if (x + size + g > atlas.width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        atlas.cells.push_back({x + kGutter, y + kGutter, size});
        x += size + g;
        rowHeight = std::max(rowHeight, size + g);
    }
    atlas.height = y + rowHeight;
    // Zeroed pixels are transparent, and the gutters stay that way because painting writes only
    // inside the cells.
    atlas.rgba.assign(size_t(atlas.width) * size_t(atlas.height) * 4, 0);
    painted_.assign(names_.size(), false);
    atlas.fingerprint = 14695981039346656037ull;
    Mix(atlas.fingerprint, uint64_t(atlas.width));
    Mix(atlas.fingerprint, uint64_t(atlas.height));
}

const Icons::Atlas& Icons::Use(int index) const {
    if (!atlas_) LayOut();
    Atlas& atlas = *atlas_;
    // The range test must come before painted_ is read. Even an index without a picture gets the
    // laid-out atlas back.
    if (index < 0 || size_t(index) >= names_.size() || painted_[size_t(index)]) return atlas;
    const Atlas::Cell& cell = atlas.cells[size_t(index)];
    const size_t stride = size_t(atlas.width) * 4;
    // Byte address of the cell's top-left pixel: cell (120, 8) in an 896-wide atlas is at 8 * 3584
    // + 120 * 4 = 29152.
    uint8_t* at = atlas.rgba.data() + size_t(cell.y) * stride + size_t(cell.x) * 4;
    Paint(names_[size_t(index)], at, int(stride));
    painted_[size_t(index)] = true;
    // The fingerprint takes in which cell was painted with what.
    Mix(atlas.fingerprint, uint64_t(index) + 1);
    // Hashes only this cell's rows, not the whole atlas, and folds each row's hash into the
    // fingerprint.
    for (int y = 0; y < cell.size; ++y) {
        const uint8_t* row = at + size_t(y) * stride;
        uint64_t h = 14695981039346656037ull;
        for (size_t k = 0; k < size_t(cell.size) * 4; ++k) Mix(h, row[k]);
        Mix(atlas.fingerprint, h);
    }
    return atlas;
}

const Icons::Atlas& Icons::atlas() const {
    for (size_t i = 0; i < names_.size(); ++i) Use(int(i));
    // With no icons the loop never calls Use, so the empty atlas has to be laid out here before it
    // is dereferenced.
    if (!atlas_) LayOut();
    return *atlas_;
}

}  // namespace eng
