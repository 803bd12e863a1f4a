#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

namespace eng {

// A small number for each type it is asked about, the same for the whole program: services and
// instances are found by it without hashing the type's name on every lookup.
class TypeSlot {
public:
    template <class T>
    static size_t Of() {
        static const size_t slot = next_.fetch_add(1);
        return slot;
    }

private:
    static inline std::atomic<size_t> next_{0};
};

// The running scene: owns every scene object, the frame clock and the routine scheduler, builds
// templates and scenes by name and runs the frame. One frame: input; Start of new components;
// Update in creation order (of the components whose class overrides it); due routines and delayed
// calls; tweens; navigation; pending destructions; a pending scene load; render; commit of the
// store. Engine services live in the world (Install<T>, Get<T>, Find<T>) and step in their phases;
// headless runs simply have no input or render systems.
class World {
public:
    using TemplateBuilder = std::function<GameObject*(World&)>;
    using SceneBuilder = std::function<void(World&, const std::string& sceneName)>;

    enum class Phase { Input, Tween, Navigation, Render, Commit, BeforeSceneLoad, AfterSceneLoad };

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }

    // Objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(const Ref<GameObject>& object, float delaySeconds = 0.0f) {
        Destroy(object.get(), delaySeconds);
    }
    void DontDestroyOnLoad(GameObject* object);
    // The first active object with this name, in creation order.
    GameObject* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t aliveCount() const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (const auto& c : o->components()) {
                if (T* t = ComponentType::Cast<T>(c.get(), c->typeTag()); t && c->alive())
                    out.push_back(t);
            }
        }
        return out;
    }

    // Templates: builders registered by name, instantiated with Awake run on everything they
    // made once the builder returns.
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const;
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& name, const glm::vec3& position,
                            Transform* parent = nullptr);

    // Groups creations so that every Awake runs after the whole group is made.
    class BuildScope {
    public:
        explicit BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }
        ~BuildScope() { world_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // Scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    // Builds any scene that has no builder of its own (the game's data-driven scenes).
    void SetSceneLoader(SceneBuilder loader) { sceneLoader_ = std::move(loader); }
    // Requests a scene. During a frame it loads at the end of the frame; while a scene is being
    // built, right after the build. Returns false when no builder knows the name.
    bool LoadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // Frames
    void AddSystem(Phase phase, std::function<void(World&)> step);
    void Frame(int64_t dtTicks);
    void Frame(double seconds) { Frame(Clock::SecondsToTicks(seconds)); }
    // Steps n frames of the clock's fixed step (the headless runner).
    void RunFrames(int n);
    void RunSeconds(double seconds);
    bool inFrame() const { return inFrame_; }
    // The components the frame loop calls Update on (alive or not yet freed): those whose class
    // overrides it, in the order they were added.
    size_t updatingCount() const { return updateOrder_.size(); }

    // Services: one object of each type, owned by the world and destroyed after every scene
    // object, newest first. Install makes it (from the world and the arguments when it takes the
    // world, else from the arguments) or returns the one already there. Installed with a phase,
    // its Step(World&) also runs in that phase every frame (registered once, however often it is
    // installed), and so does its BeforeSceneLoad(World&), if it has one, before each scene load.
    template <class T, class... Args>
    T& Install(Args&&... args) {
        return Installed<T>(std::forward<Args>(args)...).first;
    }
    template <class T, class... Args>
    T& Install(Phase phase, Args&&... args) {
        // Not a structured binding: Clang 14 (the web build) cannot capture one.
        const auto installed = Installed<T>(std::forward<Args>(args)...);
        T& service = installed.first;
        bool* stepped = installed.second;
        if (!*stepped) {
            *stepped = true;
            AddSystem(phase, [&service](World& w) { service.Step(w); });
            if constexpr (requires(World & w) { service.BeforeSceneLoad(w); }) {
                AddSystem(Phase::BeforeSceneLoad,
                          [&service](World& w) { service.BeforeSceneLoad(w); });
            }
        }
        return service;
    }
    // The installed service; throws std::logic_error naming the type when there is none.
    template <class T>
    T& Get() const {
        if (T* service = Find<T>()) return *service;
        throw std::logic_error(std::string("no service ") + typeid(T).name() + " in this world");
    }
    // The installed service, or nullptr.
    template <class T>
    T* Find() const {
        const size_t slot = TypeSlot::Of<T>();
        return slot < serviceBySlot_.size() ? static_cast<T*>(serviceBySlot_[slot]) : nullptr;
    }

    // The world that is running: the one whose frame, scene load or object creation came last
    // (the newest one left when that one is destroyed); nullptr when none is left. What a class
    // keeps as its `instance` (Instance<T>) is read from this world, so that two worlds side by
    // side in one process each see their own.
    static World* Running() { return running_; }
    // The component registered as its class's instance in this world (Instance<T>), or nullptr
    // once it is destroyed.
    // (slot: TypeSlot::Of<the class>())
    void SetInstance(size_t slot, Component* object) {
        if (slot >= instances_.size()) instances_.resize(slot + 1);
        instances_[slot] = object;
    }
    Component* InstanceOf(size_t slot) const {
        return slot < instances_.size() ? instances_[slot].get() : nullptr;
    }

    // Engine internals
    void OnAttached(Component* c);
    void OnActivated(GameObject& object);
    // Counts the changes of any object's active flag or parent (what activeInHierarchy reads).
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

private:
    void EndBuild();
    GameObject* Build(const std::string& name, Transform* parent, const glm::vec3* position);
    void TryAwake(Component* c);
    void Kill(GameObject* object);
    void RunStarts();
    void RunUpdates();
    void RunSystems(Phase phase);
    void ProcessDestructions();
    void FreeDead();
    void PerformSceneLoad();
    bool IsKept(const GameObject& object) const;

    struct Service {
        std::shared_ptr<void> object;
        size_t order = 0;  // services are destroyed newest first
        size_t slot = 0;   // TypeSlot
        bool stepped = false;
    };
    template <class T, class... Args>
    std::pair<T&, bool*> Installed(Args&&... args) {
        Service& s = services_[std::type_index(typeid(T))];
        if (!s.object) {
            s.order = services_.size();
            if constexpr (std::is_constructible_v<T, World&, Args...>) {
                s.object = std::make_shared<T>(*this, std::forward<Args>(args)...);
            } else {
                s.object = std::make_shared<T>(std::forward<Args>(args)...);
            }
            s.slot = TypeSlot::Of<T>();
            if (s.slot >= serviceBySlot_.size()) serviceBySlot_.resize(s.slot + 1, nullptr);
            serviceBySlot_[s.slot] = s.object.get();
        }
        return {*static_cast<T*>(s.object.get()), &s.stepped};
    }

    Clock clock_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateOrder_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> pendingAwake_;
    struct DelayedDestroy {
        int64_t due;
        Ref<GameObject> object;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::unordered_map<std::string, TemplateBuilder> templates_;
    std::unordered_map<std::string, SceneBuilder> scenes_;
    SceneBuilder sceneLoader_;
    std::string sceneName_;
    std::string pendingScene_;
    std::map<int, std::deque<std::function<void(World&)>>> systems_;
    std::unordered_map<std::type_index, Service> services_;  // cleared after objects_
    std::vector<void*> serviceBySlot_;                       // the same, by TypeSlot
    std::vector<Ref<Component>> instances_;                  // by TypeSlot
    static inline World* running_ = nullptr;
    static inline std::vector<World*> live_;  // every world, oldest first
    uint64_t nextId_ = 1;
    uint64_t hierarchyVersion_ = 1;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    bool deadPending_ = false;
};

}  // namespace eng
