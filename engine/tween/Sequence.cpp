/*
 * Builds a sequence by passing its slot index and generation to Tweens, which keeps the entries
 * and the timeline. Calls made after the service is gone are skipped, yet still return the handle,
 * so a chain never breaks.
 */
#include "engine/tween/Sequence.h"

#include <utility>

#include "engine/tween/Tweens.h"

namespace eng {

Sequence& Sequence::Append(const Tween& tween) {
    // AddEntry's result is dropped here: a tween it refuses keeps running on its own.
    if (Tweens* t = self_.service()) t->AddEntry(self_.index_, self_.generation_, tween, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (Tweens* t = self_.service()) t->AddEntry(self_.index_, self_.generation_, tween, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Tweens* t = self_.service())
        t->AddInterval(self_.index_, self_.generation_, Tweens::DurationTicks(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (Tweens* t = self_.service()) t->AddCallback(self_.index_, self_.generation_, std::move(fn));
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    self_.SetDelay(seconds);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> fn) {
    self_.OnComplete(std::move(fn));
    return *this;
}

}  // namespace eng
