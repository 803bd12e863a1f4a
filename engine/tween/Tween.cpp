/*
 * Resolves a handle to its slot on each call, in two stages: service() gives null once the Tweens
 * object has died, and Find gives null once the slot was released and its generation moved on. The
 * live test is still needed after both, because an ended tween keeps its slot until a later
 * cleanup.
 */
#include "engine/tween/Tween.h"

#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"

namespace eng {

Tween& Tween::SetEase(Ease ease) {
    if (Tweens* t = service()) {
        if (Tweens::Slot* s = t->Find(index_, generation_); s && s->live) s->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Tweens* t = service()) {
        Tweens::Slot* s = t->Find(index_, generation_);
        // Inside a sequence the delay is already folded into the entry's start time, and after the
        // start a new delay would shift the local time of a running tween.
        if (s && s->live && !s->started && s->parent == Tweens::kNone)
            s->delay = Tweens::DurationTicks(seconds);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Tweens* t = service()) {
        if (Tweens::Slot* s = t->Find(index_, generation_); s && s->live)
            s->onComplete = std::move(fn);
    }
    return *this;
}

void Tween::Kill() {
    if (Tweens* t = service()) {
        // This only marks the slot, so a callback may kill the very tween that is running it.
        if (Tweens::Slot* s = t->Find(index_, generation_); s && s->live) t->MarkDead(*s);
    }
}

bool Tween::IsActive() const {
    const Tweens* t = service();
    const Tweens::Slot* s = t ? t->Find(index_, generation_) : nullptr;
    return s && s->live;
}

bool Tween::IsPlaying() const {
    const Tweens* t = service();
    const Tweens::Slot* s = t ? t->Find(index_, generation_) : nullptr;
    return s && s->live && s->started;
}

float Tween::duration() const {
    const Tweens* t = service();
    const Tweens::Slot* s = t ? t->Find(index_, generation_) : nullptr;
    return s && s->live ? float(Clock::TicksToSeconds(s->duration)) : 0.0f;
}

}  // namespace eng
