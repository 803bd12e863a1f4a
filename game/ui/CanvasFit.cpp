/*
 * Picks the canvas's scaling side each frame by comparing the screen's aspect with that of the
 * reference size.
 */
#include "game/ui/CanvasFit.h"

#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

void CanvasFit::Fit() {
    eng::Canvas* canvas = gameObject().GetComponent<eng::Canvas>();
    if (!canvas || canvas->referenceResolution.y <= 0.0f) return;
    const float reference = canvas->referenceResolution.x / canvas->referenceResolution.y;
    // Without a Screen in the world, a default one supplies the aspect.
    const eng::Screen* screen = world().Find<eng::Screen>();
    canvas->matchWidthOrHeight = Match(reference, (screen ? *screen : eng::Screen()).aspect());
}
