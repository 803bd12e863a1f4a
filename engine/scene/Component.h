#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Life.h"
#include "engine/time/Routine.h"

namespace eng {

class GameObject;
class Transform;
class World;

// A piece of behaviour attached to a scene object. The engine calls Awake when the object is
// instantiated (before anything else runs), Start just before the component's first Update,
// Update every frame while the object is active and the component enabled, and OnDestroy when
// the object is destroyed. OnTap is called when a touch begins over the object's collider.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnTap() {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled = true;
    bool alive() const { return IsAlive(life_); }
    bool isActiveAndEnabled() const;
    const LifePtr& life() const { return life_; }
    // Its own class's tag (see ComponentType; nullptr unless added with AddComponent).
    ComponentType::Tag typeTag() const { return typeTag_; }

    // Routines: a member-function routine already belongs to its component; StartCoroutine hands
    // any routine (also one of another component) to this one.
    void StartCoroutine(const Routine& routine);
    void StopAllCoroutines();

    // Calls fn on this component after `seconds`, between frames, unless it is gone by then.
    template <class C>
    void Invoke(void (C::*fn)(), float seconds) {
        C* self = static_cast<C*>(this);
        ScheduleCall(seconds, [self, fn] { (self->*fn)(); });
    }
    void Invoke(std::function<void()> fn, float seconds) { ScheduleCall(seconds, std::move(fn)); }
    void CancelInvoke();

private:
    friend class GameObject;
    friend class World;
    friend class Routine;
    void ScheduleCall(float seconds, std::function<void()> fn);

    GameObject* owner_ = nullptr;
    ComponentType::Tag typeTag_ = nullptr;
    LifePtr life_ = std::make_shared<Life>();
    LifePtr routineLife_ = std::make_shared<Life>();  // renewed by StopAllCoroutines
    LifePtr invokeLife_ = std::make_shared<Life>();   // renewed by CancelInvoke
    bool awoken_ = false;
    bool started_ = false;
    bool updates_ = true;  // its class overrides Update (see OverridesUpdate)
};

// Whether T, or a class between it and Component, overrides Update. The frame loop calls Update
// only on the components whose class does; a T whose Update cannot be named from here (declared
// private) counts as overriding.
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
        return true;
    }
}

}  // namespace eng
