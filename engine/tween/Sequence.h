#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

// A handle on a sequence of the Tweens service: tweens laid end to end on one timeline, each
// step reading its start value when the sequence reaches it. Time left over when a step ends
// inside a frame carries into the next step. Like a Tween handle it is safe after the end.
class Sequence {
public:
    Sequence() = default;

    // Puts a tween after everything appended so far. The tween must not have started yet
    // (append it in the frame that made it) and must not belong to another sequence.
    Sequence& Append(const Tween& tween);
    // Starts a tween together with the most recently appended one.
    Sequence& Join(const Tween& tween);
    // Leaves a gap of this many seconds.
    Sequence& AppendInterval(float seconds);
    // Calls fn when the sequence reaches this point.
    Sequence& AppendCallback(std::function<void()> fn);

    Sequence& SetDelay(float seconds);
    // Runs once after the last step has ended; never when the sequence is killed or its target
    // is destroyed.
    Sequence& OnComplete(std::function<void()> fn);
    // Stops the sequence and its steps where they are, without completing them.
    void Kill() { self_.Kill(); }

    bool IsActive() const { return self_.IsActive(); }
    bool IsPlaying() const { return self_.IsPlaying(); }
    float duration() const { return self_.duration(); }

private:
    friend class Tweens;
    explicit Sequence(Tween self) : self_(std::move(self)) {}

    Tween self_;
};

}  // namespace eng
