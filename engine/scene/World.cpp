/*
 * Runs the life of a scene: builds objects, calls their hooks, steps the frame phases and frees
 * what was destroyed. A frame takes input, starts, updates, routines, tweens, navigation and
 * destructions, then a requested scene load, then render and commit. While a build is open, Awake
 * calls are queued, and they run when the outermost build ends. Destroying marks objects and
 * components dead at once, but FreeDead releases their memory later, so the raw pointers in the
 * queues stay valid until it has removed them.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "engine/log/Guarded.h"
#include "engine/log/Log.h"

namespace eng {

World::World() {
    live_.push_back(this);
    running_ = this;
}

World::~World() {
    live_.erase(std::find(live_.begin(), live_.end(), this));
    // Instance reads through the running world, so the most recently created world still living
    // takes over, if there is one.
    if (running_ == this) running_ = live_.empty() ? nullptr : live_.back();
    // Tear down without hooks: routines first (their frames may hold references), then objects.
    scheduler_.Clear();
    for (auto& o : objects_) {
        o->life_->alive = false;
        for (auto& c : o->components_) {
            c->life_->alive = false;
            c->routineLife_->alive = false;
            c->invokeLife_->alive = false;
        }
    }
    // Objects go before the services, so component destructors run while the services still exist.
    objects_.clear();
    std::vector<Service*> newestFirst;
    for (auto& [type, service] : services_) newestFirst.push_back(&service);
    std::sort(newestFirst.begin(), newestFirst.end(),
              [](const Service* a, const Service* b) { return a->order > b->order; });
    for (Service* s : newestFirst) {
        // The slot is emptied first, so it does not point at a service whose destructor is
        // running.
        serviceBySlot_[s->slot] = nullptr;
        s->object.reset();
    }
    services_.clear();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    running_ = this;
    objects_.push_back(
        std::unique_ptr<GameObject>(new GameObject(*this, nextId_++, std::move(name))));
    GameObject* o = objects_.back().get();
    if (parent) o->transform.SetParent(parent, false);
    return o;
}

size_t World::aliveCount() const {
    size_t n = 0;
    for (const auto& o : objects_) n += o->alive() ? 1 : 0;
    return n;
}

void World::OnAttached(Component* c) {
    if (c->updates_) updateOrder_.push_back(c);
    startQueue_.push_back(c);
    // Inside a build, Awake waits until the whole tree stands, so it can find components and
    // children added after its own.
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c);
    } else {
        TryAwake(c);
    }
}

void World::TryAwake(Component* c) {
    if (c->awoken_ || !c->alive() || !c->gameObject().activeInHierarchy()) return;
    // Set before the call, so an Awake that switches its object off and on again is not run twice.
    c->awoken_ = true;
    Guarded(HookOf("Awake", c->gameObject()), [c] { c->Awake(); });
}

void World::OnActivated(GameObject& object) {
    if (!object.activeSelf() || !object.alive()) return;
    for (auto& c : object.components_) TryAwake(c.get());
    // A copy, because an Awake may add or re-parent children during the loop.
    for (Transform* child : std::vector<Transform*>(object.transform.children())) {
        OnActivated(child->gameObject());
    }
}

void World::EndBuild() {
    // An inner build only lowers the depth; its queued Awakes are left to the outermost one.
    if (buildDepth_ > 1) {
        --buildDepth_;
        return;
    }
    // Still building: whatever Awake creates joins this loop, and a scene it asks for waits.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) TryAwake(pendingAwake_[i]);
    pendingAwake_.clear();
    --buildDepth_;
    if (!inFrame_ && !pendingScene_.empty()) PerformSceneLoad();
}

void World::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool World::HasTemplate(const std::string& name) const {
    return templates_.count(name) > 0;
}

GameObject* World::Instantiate(const std::string& name, Transform* parent) {
    return Build(name, parent, nullptr);
}

GameObject* World::Instantiate(const std::string& name, const glm::vec3& position,
                               Transform* parent) {
    return Build(name, parent, &position);
}

GameObject* World::Build(const std::string& name, Transform* parent, const glm::vec3* position) {
    running_ = this;
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("no template named \"" + name + "\"");
        return nullptr;
    }
    BuildScope scope(*this);
    GameObject* o = it->second(*this);
    if (!o) return nullptr;
    // The parent comes first, because SetPosition converts the world position into the parent's
    // space. Both happen inside the build scope, so Awake already sees the final place.
    if (parent) o->transform.SetParent(parent, false);
    if (position) o->transform.SetPosition(*position);
    return o;
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object || !object->alive()) return;
    if (delaySeconds > 0.0f) {
        // Held as a Ref, so an object destroyed by other means before its time just drops out of
        // the list.
        delayedDestroy_.push_back(
            {clock_.now() + Clock::FloatSecondsToTicks(delaySeconds), Ref<GameObject>(object)});
        return;
    }
    Kill(object);
}

void World::Kill(GameObject* object) {
    if (!object->alive()) return;
    // Hooks run while the object still counts as alive, so OnDestroy can use it through Refs.
    // Components that never had their Awake get no OnDestroy.
    for (auto& c : object->components_) {
        if (c->awoken_ && c->alive())
            Guarded(HookOf("OnDestroy", *object), [&c] { c->OnDestroy(); });
    }
    object->life_->alive = false;
    for (auto& c : object->components_) {
        c->life_->alive = false;
        c->routineLife_->alive = false;
        c->invokeLife_->alive = false;
    }
    for (Transform* child : std::vector<Transform*>(object->transform.children())) {
        Kill(&child->gameObject());
    }
    // Only the root of a destroyed subtree leaves its (living) parent; the subtree is freed whole.
    if (Transform* p = object->transform.parent(); p && p->gameObject().alive()) {
        p->DetachChild(&object->transform);
        object->transform.parent_ = nullptr;
        HierarchyChanged();
    }
    deadPending_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the root because scene loads clear whole trees, so asking for a child keeps
    // everything under its root.
    object->transform.root()->gameObject().keepOnLoad_ = true;
}

bool World::IsKept(const GameObject& object) const {
    const Transform* t = &object.transform;
    while (t->parent()) t = t->parent();
    return t->gameObject().keepOnLoad_;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->alive() && o->name == name && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool World::LoadScene(const std::string& name) {
    if (!scenes_.count(name) && !sceneLoader_) {
        Log::Error("no scene named \"" + name + "\"");
        return false;
    }
    // One request is held at a time: a later call before the load replaces the earlier name.
    // During a frame or a build the load waits for its end.
    pendingScene_ = name;
    if (!inFrame_ && buildDepth_ == 0) PerformSceneLoad();
    return true;
}

void World::PerformSceneLoad() {
    running_ = this;
    // Taken and cleared before the build, so a scene requested by the builder or an Awake stands
    // as a new request.
    const std::string name = pendingScene_;
    pendingScene_.clear();
    RunSystems(Phase::BeforeSceneLoad);
    // By index, since an OnDestroy may create objects and grow the list; new roots that are not
    // kept are destroyed in this loop too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o->alive() && !o->transform.parent() && !IsKept(*o)) Kill(o);
    }
    FreeDead();
    sceneName_ = name;
    {
        BuildScope scope(*this);
        auto it = scenes_.find(name);
        // Copied, so the builder may register scenes, even under its own name, while it runs. A
        // registered scene goes before the general loader.
        const SceneBuilder build = it != scenes_.end() ? it->second : sceneLoader_;
        Guarded([&name] { return "building scene \"" + name + "\""; }, [&] { build(*this, name); });
    }
    RunSystems(Phase::AfterSceneLoad);
}

void World::AddSystem(Phase phase, std::function<void(World&)> step) {
    systems_[int(phase)].push_back(std::move(step));
}

void World::RunSystems(Phase phase) {
    auto it = systems_.find(int(phase));
    if (it == systems_.end()) return;
    // By index: a step may add steps to this very phase (a deque keeps the running one in place).
    for (size_t i = 0; i < it->second.size(); ++i) {
        std::function<void(World&)>& step = it->second[i];
        Guarded("engine system", [&] { step(*this); });
    }
}

void World::RunStarts() {
    // A component starts on the first frame its object is active and it is enabled; starts may
    // create more components, which start in the same pass.
    std::vector<Component*> waiting;
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) {
            if (!c->alive()) continue;
            if (!c->awoken_ || !c->isActiveAndEnabled()) {
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            Guarded(HookOf("Start", c->gameObject()), [c] { c->Start(); });
        }
    }
    // Components that were inactive or disabled are tried again next frame, in the same order.
    startQueue_.swap(waiting);
}

void World::RunUpdates() {
    // The count is fixed beforehand, so components added during an Update wait for the next frame,
    // and indexing survives the list growing.
    const size_t n = updateOrder_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateOrder_[i];
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        Guarded(HookOf("Update", c->gameObject()), [c] { c->Update(); });
    }
}

void World::ProcessDestructions() {
    const int64_t now = clock_.now();
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (!delayedDestroy_[i].object) {
            delayedDestroy_.erase(delayedDestroy_.begin() + long(i));
        } else if (delayedDestroy_[i].due <= now) {
            GameObject* o = delayedDestroy_[i].object.get();
            // Removed before Kill, whose hooks may add delayed destructions to this same list.
            delayedDestroy_.erase(delayedDestroy_.begin() + long(i));
            Kill(o);
        } else {
            ++i;
        }
    }
    FreeDead();
}

void World::FreeDead() {
    if (!deadPending_) return;
    deadPending_ = false;
    // Routines and queue entries of the dead go first and the objects last; the other way round,
    // the alive() tests would read freed memory.
    scheduler_.DropDead();
    auto deadComponent = [](Component* c) { return !c->alive(); };
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(), deadComponent),
                       updateOrder_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), deadComponent),
                      startQueue_.end());
    pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), deadComponent),
                        pendingAwake_.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->alive(); }),
        objects_.end());
}

void World::Frame(int64_t dtTicks) {
    running_ = this;
    {
        // Whatever escapes, the world is not left marked as inside a frame.
        struct InFrame {
            bool& flag;
            explicit InFrame(bool& f) : flag(f) { flag = true; }
            ~InFrame() { flag = false; }
        } inFrame(inFrame_);
        clock_.Advance(dtTicks);
        RunSystems(Phase::Input);
        RunStarts();
        RunUpdates();
        scheduler_.Step(clock_.now(), clock_.frameCount());
        RunSystems(Phase::Tween);
        RunSystems(Phase::Navigation);
        ProcessDestructions();
    }
    // The load comes after the frame's hooks and routines have finished, and before Render, so the
    // new scene is there for this frame's render phase.
    if (!pendingScene_.empty()) PerformSceneLoad();
    RunSystems(Phase::Render);
    RunSystems(Phase::Commit);
}

void World::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame(clock_.fixedStep());
}

void World::RunSeconds(double seconds) {
    // Runs whole steps until the time is reached, so it can overshoot: with a step of 0.02 s, 0.05
    // s takes three frames.
    const int64_t end = clock_.now() + Clock::SecondsToTicks(seconds);
    while (clock_.now() < end) Frame(clock_.fixedStep());
}

}  // namespace eng
