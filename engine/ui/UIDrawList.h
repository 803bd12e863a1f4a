#pragma once

#include <vector>

#include "engine/ui/UIDrawItem.h"

namespace eng {

// Everything the canvases show this frame, in drawing order (draw front to back as listed, each
// item over the ones before it): within a canvas a parent before its children and earlier
// siblings before later ones; screen canvases by sortingOrder, then by creation. World items
// belong to world canvases and are drawn in the 3D scene; screen items go over everything.
// Items with nothing to show (inactive, disabled, scaled to nothing, filled to 0) are left out.
struct UIDrawList {
    std::vector<UIDrawItem> world;
    std::vector<UIDrawItem> screen;
    int screenWidth = 0;
    int screenHeight = 0;

    void clear() {
        world.clear();
        screen.clear();
    }
};

}  // namespace eng
