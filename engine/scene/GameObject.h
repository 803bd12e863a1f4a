#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Life.h"
#include "engine/scene/Transform.h"

namespace eng {

class World;

// A scene object: a name, an active flag, a transform and components. Created and destroyed
// only through its World, which owns it.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    Transform transform{*this};

    World& world() const { return world_; }
    uint64_t id() const { return id_; }
    bool alive() const { return IsAlive(life_); }
    const LifePtr& life() const { return life_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        static_cast<Component*>(raw)->typeTag_ = ComponentType::Of<T>();
        static_cast<Component*>(raw)->updates_ = OverridesUpdate<T>();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = ComponentType::Cast<T>(c.get(), c->typeTag()); t && c->alive()) return t;
        }
        return nullptr;
    }

    // This object's or the first descendant's (depth first) component of type T.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_) {
            if (T* t = ComponentType::Cast<T>(c.get(), c->typeTag()); t && c->alive())
                out.push_back(t);
        }
        for (Transform* child : transform.children()) {
            child->gameObject().GetComponentsInChildren(out, includeInactive);
        }
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first direct or indirect child with this name (depth first), or nullptr.
    GameObject* FindChild(const std::string& childName) const;

private:
    friend class World;
    GameObject(World& world, uint64_t id, std::string objectName);
    void Attach(std::unique_ptr<Component> component);

    World& world_;
    uint64_t id_;
    LifePtr life_ = std::make_shared<Life>();
    bool active_ = true;
    bool keepOnLoad_ = false;
    // activeInHierarchy as last worked out, and the world's hierarchy version it was worked out at.
    mutable bool activeInHierarchy_ = true;
    mutable uint64_t activeVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// Names a hook of an object for the error log ("Update of \"Customer\""), made only when needed.
inline auto HookOf(const char* hook, const GameObject& object) {
    return [hook, &object] { return std::string(hook) + " of \"" + object.name + "\""; };
}

}  // namespace eng
