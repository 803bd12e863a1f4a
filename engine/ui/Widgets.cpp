/*
 * Builds UI objects in steps: Rect creates and places the object, then the Add functions attach
 * components to it and return them for further changes.
 */
#include "engine/ui/Widgets.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng::widgets {

GameObject* Rect(World& world, const std::string& name, Transform* parent, const Place& place) {
    GameObject* o = world.CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    // Both anchors share one point, so the rectangle keeps its size when the parent's changes.
    rect->anchorMin = rect->anchorMax = place.anchor;
    rect->pivot = place.pivot;
    rect->sizeDelta = place.size;
    if (place.fromAnchor) {
        rect->SetAnchoredPosition(place.at);
    } else {
        // The anchor plays no part in this offset: at {10, 5} gives local position (10, 5, 0).
        o->transform.SetLocalPosition({place.at.x, place.at.y, 0.0f});
    }
    return o;
}

Image* AddImage(GameObject* o, const std::string& icon, const Color& color, bool takesTouches) {
    auto* image = o->AddComponent<Image>();
    image->icon = icon;
    image->color = color;
    image->raycastTarget = takesTouches;
    return image;
}

Text* AddText(GameObject* o, const std::string& text, float fontSize, const Color& color,
              Alignment alignment) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

// Adds no graphic: touches find the button through a raycast-target widget, which AddImage makes
// only with takesTouches true.
Button* AddButton(GameObject* o, std::function<void()> onClick) {
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace eng::widgets
