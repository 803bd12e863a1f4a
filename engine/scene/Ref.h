#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/Life.h"

namespace eng {

class GameObject;
class Component;

// A reference to a scene object or a component that tests false once its target is destroyed.
// Game code keeps Refs, never raw pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    explicit operator bool() const { return ptr_ && IsAlive(life_); }
    // The target, or nullptr once it is destroyed.
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two Refs are equal when they name the same target; a destroyed target equals nothing alive.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

    // Identity of the target even after destruction (for list bookkeeping).
    const T* raw() const { return ptr_; }

private:
    template <class U>
    friend class Ref;

    T* Checked() const {
        if (!*this)
            throw std::logic_error(ptr_ ? "access to a destroyed object"
                                        : "access through an empty reference");
        return ptr_;
    }

    T* ptr_ = nullptr;
    LifePtr life_;
};

template <class T>
Ref<T> MakeRef(T* target) {
    return Ref<T>(target);
}

}  // namespace eng
