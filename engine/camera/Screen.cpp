#include "engine/camera/Screen.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace eng {

Screen& Screen::Of(World& world) {
    Screen* screen = world.GetService<Screen>();
    return screen ? *screen : world.EmplaceService<Screen>();
}

const Screen& Screen::Get() {
    static const Screen fallback;
    World* world = World::CurrentOrNull();
    const Screen* screen = world ? world->GetService<Screen>() : nullptr;
    return screen ? *screen : fallback;
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace eng
