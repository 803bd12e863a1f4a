/*
 * Keeps an object's active state and its components, and reports changes of both to the World.
 * Switching an object raises the hierarchy version, so that cached activeInHierarchy values are
 * worked out again, and a new component goes to World::OnAttached, which sees to its Awake and
 * Start.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace eng {

GameObject::GameObject(World& world, uint64_t id, std::string objectName)
    : name(std::move(objectName)), world_(world), id_(id) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // Worked out again only after an object anywhere was switched or moved to another parent.
    const uint64_t version = world_.hierarchyVersion();
    if (activeVersion_ != version) {
        activeVersion_ = version;
        activeInHierarchy_ = active_ && (!transform.parent() ||
                                         transform.parent()->gameObject().activeInHierarchy());
    }
    return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    world_.HierarchyChanged();
    // Components attached while the object was inactive get their Awake here. Under an inactive
    // parent they wait until that parent is switched on.
    if (active && alive() && activeInHierarchy()) world_.OnActivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    world_.OnAttached(raw);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (Transform* child : transform.children()) {
        if (child->gameObject().name == childName) return &child->gameObject();
        if (GameObject* deeper = child->gameObject().FindChild(childName)) return deeper;
    }
    return nullptr;
}

}  // namespace eng
