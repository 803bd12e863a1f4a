#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"

// Makes a button repeat while a finger holds it: the first repeat 0.4 s after the finger went
// down, then faster and faster, one every 0.1 s (ten a second) from 2 s held on. Each repeat
// calls `repeat`, which does exactly what one press does and returns whether it could (false
// ends the repeats of this hold: the top grade is reached or the money ran short). The repeats
// end too when the finger leaves the button or lifts. A hold that repeated does not also click
// when the finger lifts: the button's click handler asks TakeClick first.
class HoldRepeat : public eng::Component {
public:
    std::function<bool()> repeat;

    static constexpr float kFirstRepeat = 0.4f;
    static constexpr float kFullSpeedAt = 2.0f;
    static constexpr float kSlowestGap = 0.3f;
    static constexpr float kFastestGap = 0.1f;

    // The gap to the next repeat after one at `held` seconds.
    static float GapAfter(float held);

    // False when the click of the lifting finger ends a hold that repeated (and must do nothing).
    bool TakeClick();

    void Update() override;

private:
    int64_t held_ = 0;  // ticks the finger has held the button
    float nextAt_ = kFirstRepeat;
    bool repeated_ = false;
    bool stopped_ = false;
    int64_t lastFrame_ = -1;  // the clock at this step's last call
};
