#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

class Screen;

// The root of a tree of widgets. A screen canvas covers the screen: the layout pass places its
// object at the screen's centre, unturned, scaled so that one canvas unit is scaleFactor()
// pixels, and sizes its rectangle to the screen in canvas units. The scale follows "scale with
// screen size": referenceResolution is fitted to the screen by width (matchWidthOrHeight 0), by
// height (1) or between (log-interpolated). So the world coordinates of widgets under a screen
// canvas are screen pixels (origin bottom-left), and SetPosition(camera.WorldToScreenPoint(p))
// puts a widget over a world point.
//
// A world canvas is placed by its own Transform: its rectangle is its RectTransform's sizeDelta
// and one canvas unit is the transform's scale in world units. Its widgets are quads in the
// world; touches reach them through the main camera. With faceCamera, every widget directly
// under it is turned to the camera's rotation on each layout pass.
//
// Only a canvas with no canvas above it is a root; a Canvas deeper in a tree is ignored.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpace;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    // Screen canvases with a higher order draw over, and take touches before, lower ones.
    int sortingOrder = 0;
    bool faceCamera = false;

    // Pixels per canvas unit of a screen canvas on this screen (1 for world canvases).
    float scaleFactor(const Screen& screen) const;
    // Places a screen canvas over the screen (the layout pass calls it).
    void PlaceOnScreen(const Screen& screen);
    bool isRoot() const;

    void Awake() override;
};

}  // namespace eng
