/*
 * Registers for the publisher kit's ready report, then asks the kit to initialise.
 */
#include "game/platform/Sdkinit.h"

#include "engine/device/PublisherKit.h"
#include "engine/scene/World.h"

void Sdkinit::Awake() {
    eng::PublisherKit& kit = world().Get<eng::PublisherKit>();
    kit.AddReadyListener([this] { OnBrimlarkReady(); }, life());
    kit.Initialize();
}
