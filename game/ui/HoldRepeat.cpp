#include "game/ui/HoldRepeat.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

float HoldRepeat::GapAfter(float held) {
    const float t = std::clamp((held - kFirstRepeat) / (kFullSpeedAt - kFirstRepeat), 0.0f, 1.0f);
    return kSlowestGap + (kFastestGap - kSlowestGap) * t;
}

bool HoldRepeat::TakeClick() {
    return !repeated_;
}

void HoldRepeat::Update() {
    const eng::Button* button = gameObject().GetComponent<eng::Button>();
    // A hold that was hidden (its panel closed) starts again when it shows.
    const eng::Clock& clock = world().clock();
    const bool continued = lastFrame_ == clock.now() - clock.frameTicks();
    lastFrame_ = clock.now();
    if (!continued || !button || !button->pressed() || !button->interactable) {
        // The finger lifted (its click, if any, came before this step) or left the button.
        held_ = 0;
        nextAt_ = kFirstRepeat;
        repeated_ = false;
        stopped_ = false;
        return;
    }
    // Whole ticks, so that 48 steps of 1/120 s are exactly the 0.4 s of the first repeat.
    held_ += clock.frameTicks();
    // One repeat a frame at most: at ten a second even 30 frames a second keep up.
    if (stopped_ || held_ < eng::Clock::FloatSecondsToTicks(nextAt_)) return;
    repeated_ = true;
    if (!repeat || !repeat()) {
        stopped_ = true;
        return;
    }
    nextAt_ += GapAfter(nextAt_);
}
