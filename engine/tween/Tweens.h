#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Life.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace eng {

class GameObject;
class World;

// The world's tweens: values of scene objects (position, local position, local rotation,
// local scale, a float through a setter) carried from where they are to an end value over a
// duration, alone or in sequences. Every tween has a target object; Kill(target) stops all of
// them where they are, and a tween whose target is destroyed is dropped without completing.
//
// Timing: a tween starts in the first tween phase that begins after its creation, and that
// phase already advances it by the frame's delta time, so a tween made in a component's Update
// moves in the same frame. Tweens made during the tween phase (in completion callbacks or
// setters) start in the next frame. A tween reads its start value when it starts: after its
// delay, or when its sequence reaches it. On its last frame it sets the end value exactly.
// Tweens advance in creation order, so of two tweens on one value the newer one wins.
// Durations and delays are read like waits: a tween of k/F seconds ends on the k-th frame of 1/F.
// A world service, installed in the tween phase.
class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // World position to `to`.
    Tween Move(GameObject& target, const glm::vec3& to, float duration);
    // World position's y to `y`; x and z stay free for other code and tweens.
    Tween MoveY(GameObject& target, float y, float duration);
    Tween LocalMove(GameObject& target, const glm::vec3& to, float duration);
    // Local Euler angles (degrees) to `euler`, each angle turning the shorter way round.
    Tween LocalRotate(GameObject& target, const glm::vec3& euler, float duration);
    Tween Scale(GameObject& target, float to, float duration);
    Tween Scale(GameObject& target, const glm::vec3& to, float duration);
    // World position along a Catmull-Rom curve through the current position and then `points`,
    // sampled `resolution` times per span; the speed along the curve is roughly constant.
    Tween Path(GameObject& target, std::vector<glm::vec3> points, float duration,
               int resolution = CatmullRomPath::kDefaultResolution);
    // Calls setter with the value going from `from` to `to`, every frame the tween advances.
    Tween Float(GameObject& target, float from, float to, float duration,
                std::function<void(float)> setter);
    Sequence NewSequence(GameObject& target);

    // Stops every tween and sequence of this target where it is, without completing it (also
    // the target's steps inside other objects' sequences). Returns how many were stopped.
    int Kill(const GameObject& target);
    // True while a tween or sequence of this target has not ended.
    bool IsTweening(const GameObject& target) const;
    // Tweens and sequences that have not ended, not counting the steps inside sequences.
    int activeCount() const;

    // Advances every tween by dtTicks.
    void Step(int64_t dtTicks);
    // The installed frame step: advances by the frame's delta time.
    void Step(World& world);

private:
    friend class Tween;
    friend class Sequence;

    static constexpr uint32_t kNone = UINT32_MAX;
    enum class Kind : uint8_t { Move, MoveY, LocalMove, LocalRotate, Scale, Path, Float, Sequence };

    // One entry on a sequence's timeline: a step tween (slot) or a callback.
    struct Entry {
        int64_t at = 0;
        uint32_t slot = kNone;
        std::function<void()> call;
        bool done = false;
    };

    struct Slot {
        uint32_t generation = 0;
        bool used = false;     // allocated to a tween
        bool live = false;     // not yet completed, killed or dropped
        bool started = false;  // start value read
        bool listed = false;   // in active_
        Kind kind = Kind::Move;
        Ease ease = kDefaultEase;
        uint32_t parent = kNone;  // the sequence this tween is a step of
        GameObject* target = nullptr;
        LifePtr targetLife;
        int64_t duration = 0;
        int64_t delay = 0;
        int64_t elapsed = 0;  // including the delay
        glm::vec3 from{0.0f}, to{0.0f}, delta{0.0f};
        int resolution = CatmullRomPath::kDefaultResolution;
        std::function<void()> onComplete;
        std::function<void(float)> setter;
        std::vector<glm::vec3> waypoints;
        CatmullRomPath path;
        std::vector<Entry> entries;  // sequence steps
        int64_t lastStart = 0;       // sequence: where the last appended step starts
    };

    static int64_t DurationTicks(float seconds);
    Tween Create(Kind kind, GameObject& target, float duration);
    Slot* Find(uint32_t index, uint32_t generation);
    const Slot* Find(uint32_t index, uint32_t generation) const;
    bool AddEntry(uint32_t sequence, uint32_t generation, const Tween& step, bool join);
    void AddCallback(uint32_t sequence, uint32_t generation, std::function<void()> fn);
    void AddInterval(uint32_t sequence, uint32_t generation, int64_t ticks);

    void Advance(uint32_t index, int64_t dtTicks);
    // Brings a sequence to local time t; false when it got killed on the way.
    bool AdvanceSequence(uint32_t index, int64_t t);
    // Brings a plain tween to local time t; true when it reached its end.
    bool Apply(Slot& slot, int64_t t);
    void Begin(Slot& slot);
    void Finish(uint32_t index);
    void MarkDead(Slot& slot);
    void Release(uint32_t index);
    static void Run(const std::function<void()>& fn);

    std::deque<Slot> slots_;  // a deque: callbacks may add slots while one is in use
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level tweens and sequences, in creation order
    std::vector<uint32_t> added_;   // made since the last step began
    LifePtr life_ = std::make_shared<Life>();
};

}  // namespace eng
