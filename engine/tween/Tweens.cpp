/*
 * Runs tweens from a pool of slots addressed by index. Create takes a slot and queues it in
 * added_; the next Step moves top-level ones to active_, advances them and then compacts the list.
 * Advance turns elapsed ticks into local time, Begin reads the start value once, Apply writes the
 * current value and Finish runs the completion callback. A sequence is itself a slot whose entries
 * name the step slots it drives and releases. Ending a tween only clears live; slots are released
 * at the end of Step, so callbacks may kill tweens while the loops still refer to them.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/log/Guarded.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace eng {

// Durations are designer decimals in float seconds, read the way the clock reads waits, so a
// 0.1f tween ends on the twelfth frame at 120 frames a second, not on the thirteenth.
int64_t Tweens::DurationTicks(float seconds) {
    return Clock::FloatSecondsToTicks(seconds);
}

void Tweens::Step(World& world) {
    Step(world.clock().frameTicks());
}

Tweens::Tweens() = default;

Tweens::~Tweens() {
    // Handles share this life object, so from here on their service() returns null instead of a
    // dangling pointer.
    life_->alive = false;
}

// Creation

Tween Tweens::Create(Kind kind, GameObject& target, float duration) {
    uint32_t index;
    // A reused slot keeps the generation that Release raised, which is why handles on its former
    // tween no longer find it.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.used = true;
    s.live = true;
    s.started = false;
    s.listed = false;
    s.kind = kind;
    s.ease = kDefaultEase;
    s.parent = kNone;
    s.target = &target;
    s.targetLife = target.life();
    s.duration = DurationTicks(duration);
    s.delay = 0;
    s.elapsed = 0;
    s.lastStart = 0;
    // The index goes to added_, not active_, because a callback may create tweens while Step is
    // walking active_.
    added_.push_back(index);
    return Tween(this, life_, index, s.generation);
}

Tween Tweens::Move(GameObject& target, const glm::vec3& to, float duration) {
    Tween t = Create(Kind::Move, target, duration);
    slots_[t.index_].to = to;
    return t;
}

Tween Tweens::MoveY(GameObject& target, float y, float duration) {
    Tween t = Create(Kind::MoveY, target, duration);
    slots_[t.index_].to = glm::vec3(0.0f, y, 0.0f);
    return t;
}

Tween Tweens::LocalMove(GameObject& target, const glm::vec3& to, float duration) {
    Tween t = Create(Kind::LocalMove, target, duration);
    slots_[t.index_].to = to;
    return t;
}

Tween Tweens::LocalRotate(GameObject& target, const glm::vec3& euler, float duration) {
    Tween t = Create(Kind::LocalRotate, target, duration);
    slots_[t.index_].to = euler;
    return t;
}

Tween Tweens::Scale(GameObject& target, float to, float duration) {
    return Scale(target, glm::vec3(to), duration);
}

Tween Tweens::Scale(GameObject& target, const glm::vec3& to, float duration) {
    Tween t = Create(Kind::Scale, target, duration);
    slots_[t.index_].to = to;
    return t;
}

Tween Tweens::Path(GameObject& target, std::vector<glm::vec3> points, float duration,
                   int resolution) {
    Tween t = Create(Kind::Path, target, duration);
    Slot& s = slots_[t.index_];
    s.waypoints = std::move(points);
    s.resolution = resolution;
    return t;
}

Tween Tweens::Float(GameObject& target, float from, float to, float duration,
                    std::function<void(float)> setter) {
    Tween t = Create(Kind::Float, target, duration);
    Slot& s = slots_[t.index_];
    // A float tween carries its value in the x components; y and z are unused.
    s.from = glm::vec3(from, 0.0f, 0.0f);
    s.to = glm::vec3(to, 0.0f, 0.0f);
    s.setter = std::move(setter);
    return t;
}

Sequence Tweens::NewSequence(GameObject& target) {
    return Sequence(Create(Kind::Sequence, target, 0.0f));
}

// Lookup and sequence building

Tweens::Slot* Tweens::Find(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.used && s.generation == generation ? &s : nullptr;
}

const Tweens::Slot* Tweens::Find(uint32_t index, uint32_t generation) const {
    return const_cast<Tweens*>(this)->Find(index, generation);
}

bool Tweens::AddEntry(uint32_t sequence, uint32_t generation, const Tween& step, bool join) {
    Slot* seq = Find(sequence, generation);
    if (!seq || !seq->live) return false;
    // Steps must come from this same service, since an index means nothing in another one's slots.
    // Sequences are refused as steps, so nesting is one level deep.
    Slot* st = step.owner_ == this ? Find(step.index_, step.generation_) : nullptr;
    if (!st || !st->live || st->started || st->parent != kNone || st->kind == Kind::Sequence) {
        Log::Warning("a tween can join a sequence only before it starts and only once");
        return false;
    }
    st->parent = sequence;
    st->elapsed = 0;
    Entry e;
    e.slot = step.index_;
    // Append starts at the current end, Join at the last appended start. Appending 10 ticks,
    // joining 20 and appending 10 more gives starts 0, 0 and 20 and a duration of 30. A delay
    // moves only its own step: with a delay of 5 the last one starts at 25 and ends at 35, but
    // lastStart stays 20, so a later Join begins at 20.
    const int64_t slotStart = join ? seq->lastStart : seq->duration;
    if (!join) seq->lastStart = slotStart;
    e.at = slotStart + st->delay;
    st->delay = 0;
    seq->duration = std::max(seq->duration, e.at + st->duration);
    seq->entries.push_back(std::move(e));
    return true;
}

void Tweens::AddCallback(uint32_t sequence, uint32_t generation, std::function<void()> fn) {
    Slot* seq = Find(sequence, generation);
    if (!seq || !seq->live) return;
    Entry e;
    // A callback sits at the current end and takes no time; lastStart is untouched, so a Join
    // after it still pairs with the last appended tween.
    e.at = seq->duration;
    e.call = std::move(fn);
    seq->entries.push_back(std::move(e));
}

void Tweens::AddInterval(uint32_t sequence, uint32_t generation, int64_t ticks) {
    Slot* seq = Find(sequence, generation);
    if (seq && seq->live) seq->duration += ticks;
}

// Stopping and queries

int Tweens::Kill(const GameObject& target) {
    const LifePtr& life = target.life();
    int count = 0;
    // Counting comes before marking because MarkDead on a sequence also kills its steps. A
    // sequence with two live steps, all on this target, counts as 3, while counting during the
    // second loop could give 1.
    for (const Slot& s : slots_) count += s.used && s.live && s.targetLife == life;
    if (count == 0) return 0;
    for (Slot& s : slots_) {
        if (s.used && s.live && s.targetLife == life) MarkDead(s);
    }
    return count;
}

bool Tweens::IsTweening(const GameObject& target) const {
    for (const Slot& s : slots_) {
        if (s.used && s.live && s.targetLife == target.life()) return true;
    }
    return false;
}

int Tweens::activeCount() const {
    int count = 0;
    for (const Slot& s : slots_) count += s.used && s.live && s.parent == kNone;
    return count;
}

void Tweens::MarkDead(Slot& slot) {
    slot.live = false;
    // The steps must die with their sequence, as nothing else advances them. One level is enough
    // because a step is never a sequence.
    for (const Entry& e : slot.entries) {
        if (e.slot != kNone) slots_[e.slot].live = false;
    }
}

void Tweens::Release(uint32_t index) {
    Slot& s = slots_[index];
    for (const Entry& e : s.entries) {
        // Steps stay allocated until their sequence goes, even when long finished, so the indices
        // in its entries can't be reused by other tweens meanwhile.
        if (e.slot != kNone) Release(e.slot);
    }
    s.used = false;
    s.live = false;
    s.listed = false;
    // This invalidates every handle on the old tween before the index can be handed out again.
    ++s.generation;
    s.target = nullptr;
    s.targetLife.reset();
    s.onComplete = nullptr;
    s.setter = nullptr;
    s.waypoints.clear();
    s.entries.clear();
    free_.push_back(index);
}

void Tweens::Run(const std::function<void()>& fn) {
    if (!fn) return;
    Guarded("tween callback", fn);
}

// The frame step

void Tweens::Step(int64_t dtTicks) {
    for (const uint32_t index : added_) {
        Slot& s = slots_[index];
        // A step made and released within one Step leaves its index in added_, and reusing the
        // slot queues it a second time. The used and listed tests keep such an index from entering
        // active_ while free or twice.
        if (!s.used || s.listed || s.parent != kNone) continue;
        s.listed = true;
        active_.push_back(index);
    }
    added_.clear();
    // Callbacks only add to added_ and mark slots dead, so active_ stays as it is meanwhile.
    for (size_t k = 0; k < active_.size(); ++k) Advance(active_[k], dtTicks);
    size_t kept = 0;
    for (const uint32_t index : active_) {
        Slot& s = slots_[index];
        // This test must come before the live test: a dead step released here would be released
        // again by its sequence, putting its index in free_ twice.
        if (s.parent != kNone) {
            s.listed = false;  // became a sequence step; the sequence owns it now
        } else if (s.live) {
            active_[kept++] = index;
        } else {
            Release(index);
        }
    }
    active_.resize(kept);
}

void Tweens::Advance(uint32_t index, int64_t dtTicks) {
    Slot& s = slots_[index];
    if (!s.live || s.parent != kNone) return;
    if (!IsAlive(s.targetLife)) {
        MarkDead(s);
        return;
    }
    s.elapsed += dtTicks;
    // Time past the delay is kept. With a delay of 30 and frames of 20 ticks, the first frame
    // waits and the second starts the tween at local time 10.
    if (s.elapsed < s.delay) return;
    const int64_t t = s.elapsed - s.delay;
    if (s.kind == Kind::Sequence) {
        // The duration is read after the entries have run, so steps appended by a callback keep
        // the sequence going. A trailing interval also holds back completion.
        if (!AdvanceSequence(index, t) || t < s.duration) return;
    } else {
        if (!s.started) Begin(s);
        // The setter of a float tween may kill it, in which case it must not complete.
        if (!Apply(s, t) || !s.live) return;
    }
    Finish(index);
}

bool Tweens::AdvanceSequence(uint32_t index, int64_t t) {
    Slot& seq = slots_[index];
    seq.started = true;
    // Entries are read by index: a callback may append to this very sequence.
    for (size_t k = 0; k < seq.entries.size() && seq.live; ++k) {
        // Each step gets the time since its own start. With steps of 10 ticks at 0 and 10, a frame
        // reaching 14 ends the first and brings the second to 4, after the first has written its
        // end value.
        if (seq.entries[k].done || t < seq.entries[k].at) continue;
        const int64_t at = seq.entries[k].at;
        const uint32_t stepIndex = seq.entries[k].slot;
        if (stepIndex == kNone) {
            seq.entries[k].done = true;
            // The function is moved to a local because a callback that appends to this sequence
            // may reallocate entries while it runs.
            const std::function<void()> fn = std::move(seq.entries[k].call);
            Run(fn);
            continue;
        }
        Slot& step = slots_[stepIndex];
        // A killed step, or one whose target is gone, is skipped without moving later entries, so
        // its time remains as a gap.
        if (!step.live || !IsAlive(step.targetLife)) {
            step.live = false;
            seq.entries[k].done = true;
            continue;
        }
        if (!step.started) Begin(step);
        if (!Apply(step, t - at) || !step.live) continue;
        seq.entries[k].done = true;
        Finish(stepIndex);
    }
    return seq.live;
}

void Tweens::Begin(Slot& s) {
    s.started = true;
    const Transform& tr = s.target->transform;
    switch (s.kind) {
        case Kind::Move:
        case Kind::MoveY:
            s.from = tr.position();
            break;
        case Kind::LocalMove:
            s.from = tr.localPosition();
            break;
        case Kind::LocalRotate:
            s.from = tr.localEulerAngles();
            // Turning from 350 to 10 degrees gives a delta of 20, so the angle passes through 360
            // rather than back through 180.
            for (int i = 0; i < 3; ++i) s.delta[i] = Mathf::DeltaAngle(s.from[i], s.to[i]);
            break;
        case Kind::Scale:
            s.from = tr.localScale();
            break;
        case Kind::Path:
            s.path.Build(tr.position(), s.waypoints, s.resolution);
            break;
        case Kind::Float:
        case Kind::Sequence:
            break;
    }
}

bool Tweens::Apply(Slot& s, int64_t t) {
    const bool end = t >= s.duration;
    // Testing for the end first also avoids dividing by a zero duration: such a tween takes its
    // end value on its first frame.
    const float e = end ? 1.0f : EaseValue(s.ease, float(double(t) / double(s.duration)));
    Transform& tr = s.target->transform;
    switch (s.kind) {
        case Kind::Move:
            tr.SetPosition(end ? s.to : s.from + (s.to - s.from) * e);
            break;
        case Kind::MoveY: {
            // The position is read afresh each frame, so changes to x and z since the start
            // survive.
            glm::vec3 p = tr.position();
            p.y = end ? s.to.y : s.from.y + (s.to.y - s.from.y) * e;
            tr.SetPosition(p);
            break;
        }
        case Kind::LocalMove:
            tr.SetLocalPosition(end ? s.to : s.from + (s.to - s.from) * e);
            break;
        case Kind::LocalRotate:
            tr.SetLocalEulerAngles(end ? s.to : s.from + s.delta * e);
            break;
        case Kind::Scale:
            tr.SetLocalScale(end ? s.to : s.from + (s.to - s.from) * e);
            break;
        case Kind::Path:
            tr.SetPosition(end ? s.path.points().back() : s.path.Evaluate(e));
            break;
        case Kind::Float:
            if (s.setter) {
                const float v = end ? s.to.x : s.from.x + (s.to.x - s.from.x) * e;
                Guarded("tween setter", [&] { s.setter(v); });
            }
            break;
        case Kind::Sequence:
            break;
    }
    return end;
}

void Tweens::Finish(uint32_t index) {
    Slot& s = slots_[index];
    // Cleared before the callback runs, so inside it IsActive is false and Kill on this tween does
    // nothing.
    s.live = false;
    const std::function<void()> fn = std::move(s.onComplete);
    s.onComplete = nullptr;
    Run(fn);
}

}  // namespace eng
