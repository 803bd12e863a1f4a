#pragma once

#include <stdexcept>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace eng {

// The one object of a class in its world, for the classes that everything else reaches by a
// static `instance`: set at the object's creation (instance = this), read by everyone. Each world
// keeps its own, so two worlds in one process never see each other's: reading gives the one of
// the running world (World::Running()). It tests false once its object is destroyed.
template <class T>
class Instance {
public:
    Instance& operator=(T* object) {
        if (object) object->world().SetInstance(TypeSlot::Of<T>(), object);
        return *this;
    }

    // The running world's object, or nullptr.
    T* get() const {
        const World* world = World::Running();
        return world ? static_cast<T*>(world->InstanceOf(TypeSlot::Of<T>())) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    operator Ref<T>() const { return Ref<T>(get()); }
    friend bool operator==(const Instance& a, const T* b) { return a.get() == b; }

private:
    T* Checked() const {
        if (T* object = get()) return object;
        throw std::logic_error(std::string("no ") + typeid(T).name() + " in the running world");
    }
};

}  // namespace eng
