// What the frame loop visits: Update only on components whose class overrides it, and only while
// the object is active in its hierarchy as it stands at that moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace {

std::vector<std::string> g_updates;

class Plain : public eng::Component {};

class StartsOnly : public eng::Component {
public:
    bool started = false;
    void Start() override { started = true; }
};

class Updates : public eng::Component {
public:
    std::string tag;
    void Update() override { g_updates.push_back(tag); }
};

// Inherits its Update from a class between it and Component.
class InheritsUpdate : public Updates {};

class PrivateUpdate : public eng::Component {
public:
    std::string tag;

private:
    void Update() override { g_updates.push_back(tag); }
};

TEST(FrameLoop, OnlyClassesThatOverrideUpdateAreVisited) {
    static_assert(!eng::OverridesUpdate<eng::Component>());
    static_assert(!eng::OverridesUpdate<Plain>());
    static_assert(!eng::OverridesUpdate<StartsOnly>());
    static_assert(eng::OverridesUpdate<Updates>());
    static_assert(eng::OverridesUpdate<InheritsUpdate>());
    static_assert(eng::OverridesUpdate<PrivateUpdate>());

    g_updates.clear();
    eng::World world;
    auto* a = world.CreateObject("a");
    a->AddComponent<Plain>();
    a->AddComponent<Updates>()->tag = "a";
    auto* starts = world.CreateObject("b")->AddComponent<StartsOnly>();
    world.CreateObject("c")->AddComponent<InheritsUpdate>()->tag = "c";
    world.CreateObject("d")->AddComponent<PrivateUpdate>()->tag = "d";
    EXPECT_EQ(world.updatingCount(), 3u);
    world.RunFrames(2);
    // Creation order among the ones visited; a component without Update still starts.
    EXPECT_EQ(g_updates, (std::vector<std::string>{"a", "c", "d", "a", "c", "d"}));
    EXPECT_TRUE(starts->started);
}

// Each change of the hierarchy between two frames, and whether the leaf updates in the frame
// after it. The tree: root > mid > leaf, and another root "other".
TEST(FrameLoop, ActiveInHierarchyFollowsEveryChangeOfFlagsAndParents) {
    struct Case {
        const char* what;
        void (*change)(eng::GameObject& root, eng::GameObject& mid, eng::GameObject& other);
        bool leafActive;
    };
    const Case cases[] = {
        {"nothing changes", [](auto&, auto&, auto&) {}, true},
        {"the root is switched off", [](auto& root, auto&, auto&) { root.SetActive(false); },
         false},
        {"the middle is switched off", [](auto&, auto& mid, auto&) { mid.SetActive(false); },
         false},
        {"switched off and on again",
         [](auto& root, auto&, auto&) {
             root.SetActive(false);
             root.SetActive(true);
         },
         true},
        {"the middle moves under a switched-off root",
         [](auto&, auto& mid, auto& other) {
             other.SetActive(false);
             mid.transform.SetParent(&other.transform);
         },
         false},
        {"the middle leaves a switched-off root for an active one",
         [](auto& root, auto& mid, auto& other) {
             root.SetActive(false);
             mid.transform.SetParent(&other.transform);
         },
         true},
        {"the middle becomes a root of its own while its old root is off",
         [](auto& root, auto& mid, auto&) {
             root.SetActive(false);
             mid.transform.SetParent(nullptr);
         },
         true},
        {"a switched-off root is destroyed and the middle had left it",
         [](auto& root, auto& mid, auto& other) {
             root.SetActive(false);
             mid.transform.SetParent(&other.transform);
             root.world().Destroy(&root);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_updates.clear();
        eng::World world;
        auto* root = world.CreateObject("root");
        auto* mid = world.CreateObject("mid", &root->transform);
        auto* leaf = world.CreateObject("leaf", &mid->transform);
        auto* other = world.CreateObject("other");
        leaf->AddComponent<Updates>()->tag = "leaf";
        world.RunFrames(1);
        ASSERT_EQ(g_updates.size(), 1u);
        // Asked before the change, so that an answer kept from before would show.
        ASSERT_TRUE(leaf->activeInHierarchy());
        c.change(*root, *mid, *other);
        EXPECT_EQ(leaf->activeInHierarchy(), c.leafActive);
        g_updates.clear();
        world.RunFrames(1);
        EXPECT_EQ(g_updates.size(), c.leafActive ? 1u : 0u);
    }
}

// A component that switches another object during the frame: the objects after it in the same
// frame see the change at once.
class Switcher : public eng::Component {
public:
    eng::GameObject* target = nullptr;
    void Update() override { target->SetActive(!target->activeSelf()); }
};

TEST(FrameLoop, ASwitchDuringTheFrameCountsForTheComponentsAfterIt) {
    g_updates.clear();
    eng::World world;
    auto* parent = world.CreateObject("parent");
    world.CreateObject("switch")->AddComponent<Switcher>()->target = parent;
    world.CreateObject("child", &parent->transform)->AddComponent<Updates>()->tag = "child";
    world.RunFrames(4);  // off, on, off, on: the child updates in the frames it is on
    EXPECT_EQ(g_updates, (std::vector<std::string>{"child", "child"}));
}

}  // namespace
