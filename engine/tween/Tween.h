#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/scene/Life.h"
#include "engine/tween/Ease.h"

namespace eng {

class Tweens;

// A handle on one tween of the Tweens service, returned by its Move, Scale, ... calls. Copies
// name the same tween. Once the tween has ended (completed, killed, or its target destroyed)
// every call on the handle is a harmless no-op, also after the service itself is gone. The
// setters return the handle so calls chain: tweens.Scale(obj, 2, 0.1f).SetEase(Ease::Linear).
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Waits this long before starting (reading its start value). Only before the tween has
    // started; for a tween that goes into a sequence, set it before appending.
    Tween& SetDelay(float seconds);
    // Runs once when the tween reaches its end value; never when it is killed or its target
    // is destroyed. The callback may create and kill tweens.
    Tween& OnComplete(std::function<void()> fn);
    // Stops the tween where it is, without completing it.
    void Kill();

    // The tween has not ended yet (it may still be waiting to start).
    bool IsActive() const;
    // The tween has read its start value and has not ended.
    bool IsPlaying() const;
    // Seconds from start to end value (for a sequence: all its steps), 0 once it has ended.
    float duration() const;

private:
    friend class Tweens;
    friend class Sequence;
    Tween(Tweens* owner, LifePtr ownerLife, uint32_t index, uint32_t generation)
        : owner_(owner), ownerLife_(std::move(ownerLife)), index_(index), generation_(generation) {}
    Tweens* service() const { return IsAlive(ownerLife_) ? owner_ : nullptr; }

    Tweens* owner_ = nullptr;
    LifePtr ownerLife_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace eng
