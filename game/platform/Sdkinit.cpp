#include "game/platform/Sdkinit.h"

#include "engine/device/PublisherKit.h"

void Sdkinit::Awake() {
    eng::PublisherKit& kit = eng::PublisherKit::Instance();
    kit.AddReadyListener([this] { OnBrimlarkReady(); }, life());
    kit.Initialize();
}
