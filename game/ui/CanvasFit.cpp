#include "game/ui/CanvasFit.h"

#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

void CanvasFit::Fit() {
    eng::Canvas* canvas = gameObject().GetComponent<eng::Canvas>();
    if (!canvas || canvas->referenceResolution.y <= 0.0f) return;
    const float reference = canvas->referenceResolution.x / canvas->referenceResolution.y;
    canvas->matchWidthOrHeight = Match(reference, eng::Screen::Of(world()).aspect());
}
