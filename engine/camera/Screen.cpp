/*
 * Stores the surface size, keeping the height above zero because aspect() divides by it.
 */
#include "engine/camera/Screen.h"

#include <algorithm>

namespace eng {

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace eng
