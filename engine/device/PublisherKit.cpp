/*
 * Acts out a kit that starts asynchronously: Initialize notes the current frame, and Step makes
 * the report in a later one, so Initialize itself runs no listener.
 */
#include "engine/device/PublisherKit.h"

#include <exception>
#include <utility>

#include "engine/log/Guarded.h"
#include "engine/scene/World.h"

namespace eng {

void PublisherKit::AddReadyListener(std::function<void()> listener, LifePtr owner) {
    calls_.push_back("AddReadyListener");
    // Read before owner is moved from on the next line.
    const bool owned = owner != nullptr;
    listeners_.push_back({std::move(listener), std::move(owner), owned});
}

void PublisherKit::Initialize() {
    calls_.push_back("Initialize");
    if (initializeRequested()) return;
    initializeFrame_ = world_.clock().frameCount();
    reportPending_ = true;
}

void PublisherKit::Step(World&) {
    // A request made in frame 5 is reported by the first Step that sees frame 6 or later.
    if (reportPending_ && world_.clock().frameCount() > initializeFrame_) {
        reportPending_ = false;
        ReportReady();
    }
}

void PublisherKit::ReportReady() {
    calls_.push_back("ReportReady");
    ready_ = true;
    // By index and up to the count at the start: a listener may add listeners.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        const Listener& l = listeners_[i];
        if (!l.fn || (l.owned && !IsAlive(l.owner))) continue;
        // Copied because a listener that adds another may reallocate listeners_ and leave l
        // dangling while it runs.
        const std::function<void()> fn = l.fn;
        Guarded("publisher kit ready listener", fn);
    }
}

}  // namespace eng
