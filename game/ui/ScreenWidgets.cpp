/*
 * Creates UI objects under a given parent, with their place and size set in one call. MakeImage
 * builds on MakeRect and adds the picture, so both share the same placement rules.
 */
#include "game/ui/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ScreenWidgets {

eng::RectTransform* MakeRect(eng::World& world, const std::string& name, eng::Transform* parent,
                             const glm::vec2& anchor, const glm::vec2& size,
                             const glm::vec2& position) {
    eng::GameObject* go = world.CreateObject(name, parent);
    eng::RectTransform* rect = go->AddComponent<eng::RectTransform>();
    // Both anchors sit at one point, so sizeDelta is the full size and does not grow with the
    // parent. Callers that want a stretched rectangle move the anchors apart afterwards.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

eng::Image* MakeImage(eng::World& world, const std::string& name, eng::Transform* parent,
                      const std::string& icon, const eng::Color& color, const glm::vec2& anchor,
                      const glm::vec2& size, const glm::vec2& position, bool takesTouches) {
    eng::RectTransform* rect = MakeRect(world, name, parent, anchor, size, position);
    eng::Image* image = rect->gameObject().AddComponent<eng::Image>();
    image->icon = icon;
    image->color = color;
    // Set either way, so the caller's choice holds whatever an image starts with.
    image->raycastTarget = takesTouches;
    return image;
}

}  // namespace ScreenWidgets
