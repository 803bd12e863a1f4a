#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Life.h"

namespace eng {

class World;

// The publisher's adverts-and-analytics kit, as the game sees it: an interface object, ready
// listeners and an initialisation. This build has no real kit; the stand-in behaves like one
// that always succeeds: asked to initialise, it reports ready to its listeners in the first
// frame that begins afterwards (on the main thread). Every call is recorded, in order. A world
// service: world.Get<PublisherKit>() is the kit's interface object; installed in the input phase.
class PublisherKit {
public:
    explicit PublisherKit(const World& world) : world_(world) {}
    PublisherKit(const PublisherKit&) = delete;
    PublisherKit& operator=(const PublisherKit&) = delete;

    // Adds a listener for the ready report. With an owner, the listener is skipped once the
    // owner is gone (pass a component's life()).
    void AddReadyListener(std::function<void()> listener, LifePtr owner = nullptr);
    // Starts the kit, without settings. Asking again changes nothing.
    void Initialize();
    // Reports ready to the listeners added so far. The stand-in does this itself; tests call
    // it to act out a kit that reports more than once.
    void ReportReady();

    bool initializeRequested() const { return initializeFrame_ >= 0; }
    bool ready() const { return ready_; }
    // "AddReadyListener", "Initialize", "ReportReady", in the order they happened.
    const std::vector<std::string>& calls() const { return calls_; }

    // The installed frame step: reports ready once a frame has begun after the request.
    void Step(World&);

private:
    struct Listener {
        std::function<void()> fn;
        LifePtr owner;
        bool owned = false;
    };
    const World& world_;
    std::vector<Listener> listeners_;
    std::vector<std::string> calls_;
    int64_t initializeFrame_ = -1;  // the frame count when Initialize was asked
    bool ready_ = false;
    bool reportPending_ = false;
};

}  // namespace eng
