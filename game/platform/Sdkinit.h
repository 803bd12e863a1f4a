#pragma once

#include "engine/scene/Component.h"

// Starts the publisher's kit once, at creation, and remembers when the kit reports that it is
// ready. Nothing in the game waits for it. The ready listener is added before the kit is asked
// to initialise, so a kit that reports ready during the request still reaches it.
class Sdkinit : public eng::Component {
public:
    bool initOK = false;

    bool InitOk() const { return initOK; }
    // The kit's ready report.
    void OnBrimlarkReady() { initOK = true; }

    void Awake() override;
};
