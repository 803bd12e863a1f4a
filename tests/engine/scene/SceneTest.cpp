/*
 * Checks how a world runs component hooks, builds templates and scenes, destroys objects and
 * places transforms. Components append their hook calls to one shared event list, and the tests
 * compare that list with the expected order after building, loading or running frames. Frames
 * advance when a test calls RunFrames, so each test decides what happens before, between and after
 * them. The transform tests at the end use worlds of their own and compare computed positions and
 * rotations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace {

// Entries are appended in call order, so comparing the whole vector checks both which hooks ran
// and in what sequence. It outlives a single test, hence the clearing in SetUp.
std::vector<std::string> g_events;

class Hooks : public eng::Component {
public:
    // Read when a hook runs, not when the component is added: an Awake that runs inside
    // AddComponent records ".Awake" with an empty tag.
    std::string tag;
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void Update() override { g_events.push_back(tag + ".Update"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

class Marker : public eng::Component {};

// GoogleTest constructs a new fixture for each test, so objects, templates and scene loaders never
// carry over from one test to the next.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    eng::World world;
};

TEST_F(SceneTest, HooksRunInEngineOrder) {
    auto* a = world.CreateObject("a")->AddComponent<Hooks>();
    a->tag = "a";  // Awake already ran: outside a build, it runs inside AddComponent
    auto* b = world.CreateObject("b")->AddComponent<Hooks>();
    b->tag = "b";
    // Drops the two untagged Awake entries, leaving just what the frames produce.
    g_events.clear();
    world.RunFrames(2);
    // Both Starts come before the first Update, in creation order. The second frame adds Updates
    // alone, because Start runs once per component.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                                  "a.Update", "b.Update"}));
}

TEST_F(SceneTest, TemplateAwakeRunsAfterBuilderAndBeforeInstantiateReturns) {
    world.RegisterTemplate("thing", [](eng::World& w) {
        auto* o = w.CreateObject("thing");
        auto* h = o->AddComponent<Hooks>();
        h->tag = "built";  // set before Awake, because Awake waits for the builder
        auto* child = w.CreateObject("child", &o->transform);
        child->AddComponent<Hooks>()->tag = "child";
        return o;
    });
    auto* parent = world.CreateObject("parent");
    parent->transform.SetPosition({5, 0, 0});
    eng::GameObject* t = world.Instantiate("thing", {1, 2, 3}, &parent->transform);
    ASSERT_NE(t, nullptr);
    // Awake goes from the built object to its child. No Start appears, since no frame has run yet.
    EXPECT_EQ(g_events, (std::vector<std::string>{"built.Awake", "child.Awake"}));
    EXPECT_EQ(t->transform.position(), glm::vec3(1, 2, 3));
    // The position given to Instantiate is a world position even with a parent: 1 - 5 = -4 on x,
    // while y and z stay because the parent is at 0 there.
    EXPECT_EQ(t->transform.localPosition(), glm::vec3(-4, 2, 3));
    EXPECT_EQ(parent->transform.childCount(), 1);
    EXPECT_EQ(t->FindChild("child")->transform.parent(), &t->transform);
    EXPECT_EQ(world.Instantiate("nothing"), nullptr);
}

TEST_F(SceneTest, RefTestsFalseOnceTargetIsDestroyedWithChildren) {
    auto* parent = world.CreateObject("parent");
    auto* child = world.CreateObject("child", &parent->transform);
    eng::Ref<eng::GameObject> rp(parent), rc(child);
    eng::Ref<Marker> rm(child->AddComponent<Marker>());
    EXPECT_TRUE(rp && rc && rm);
    // No frame runs between this call and the checks below, so references must turn false at once,
    // for the child and its component as well as for the parent.
    world.Destroy(parent);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rm);
    EXPECT_EQ(rc.get(), nullptr);
    EXPECT_THROW((void)rc->name, std::logic_error);
    // The object counts are checked after a full frame, separately from the immediate change in
    // the references.
    world.RunFrames(1);
    EXPECT_EQ(world.aliveCount(), 0u);
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(SceneTest, DelayedDestructionTakesEffectFromItsFrame) {
    // A fixed step of 0.1 s makes the frame times independent of how fast the test runs.
    world.clock().SetFixedStep(eng::Clock::SecondsToTicks(0.1));
    auto* o = world.CreateObject("o");
    o->AddComponent<Hooks>()->tag = "o";
    eng::Ref<eng::GameObject> r(o);
    // 0.35 lies between the frames at 0.3 and 0.4, so small rounding in the clock cannot change
    // which frame destroys the object.
    world.Destroy(o, 0.35f);
    world.RunFrames(3);  // t = 0.3
    EXPECT_TRUE(r);
    world.RunFrames(1);  // t = 0.4
    EXPECT_FALSE(r);
    EXPECT_EQ(g_events.back(), "o.OnDestroy");
}

TEST_F(SceneTest, DestroyingAChildLeavesItsParent) {
    auto* parent = world.CreateObject("parent");
    auto* c1 = world.CreateObject("c1", &parent->transform);
    world.CreateObject("c2", &parent->transform);
    world.Destroy(c1);
    world.RunFrames(1);
    // Stops the test here on a wrong count, because GetChild(0) below needs a child to exist.
    ASSERT_EQ(parent->transform.childCount(), 1);
    EXPECT_EQ(parent->transform.GetChild(0)->gameObject().name, "c2");
}

TEST_F(SceneTest, InactiveObjectsDoNotUpdateAndAwakeWhenActivated) {
    world.RegisterTemplate("sleeper", [](eng::World& w) {
        auto* o = w.CreateObject("sleeper");
        // Must come before AddComponent and the end of the builder, so that the component has no
        // active moment in which to wake.
        o->SetActive(false);
        o->AddComponent<Hooks>()->tag = "s";
        return o;
    });
    auto* o = world.Instantiate("sleeper");
    world.RunFrames(2);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(world.Find("sleeper"), nullptr);  // lookup by name sees active objects only
    o->SetActive(true);
    world.RunFrames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.Awake", "s.Start", "s.Update"}));
    EXPECT_EQ(world.Find("sleeper"), o);
}

TEST_F(SceneTest, LookupByNameAndComponentType) {
    world.CreateObject("x");
    auto* second = world.CreateObject("y");
    second->AddComponent<Marker>();
    world.CreateObject("y")->AddComponent<Marker>();
    // Two objects share this name; the one created first is expected.
    EXPECT_EQ(world.Find("y"), second);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), second->GetComponent<Marker>());
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(world.Find("z"), nullptr);
}

TEST_F(SceneTest, SceneLoadDuringFrameHappensAtFrameEndAndKeepsKeptObjects) {
    std::vector<std::string> built;
    world.SetSceneLoader([&built](eng::World& w, const std::string& name) {
        built.push_back(name);
        w.CreateObject("from_" + name);
    });
    // Outside a frame the load is done before the call returns, which the next check relies on.
    world.LoadScene("level0");
    ASSERT_EQ(built, std::vector<std::string>{"level0"});
    auto* keeper = world.CreateObject("keeper");
    auto* keptChild = world.CreateObject("keptChild", &keeper->transform);
    // Names the parent alone; the child is expected to survive through it.
    world.DontDestroyOnLoad(keeper);
    eng::Ref<eng::GameObject> old(world.Find("from_level0"));

    // A component that asks for a scene during its Update.
    struct Loader : eng::Component {
        bool asked = false;
        // A local struct cannot use the test's local variables, so the reference is copied in
        // through this member.
        eng::Ref<eng::GameObject> old;
        bool oldAliveAfterRequest = false;
        void Update() override {
            // The component survives the load it asks for, so without this flag its later Updates
            // would ask again.
            if (asked) return;
            asked = true;
            world().LoadScene("level3");
            // Must be recorded here, inside Update: once RunFrames returns, the old scene's object
            // is already gone.
            oldAliveAfterRequest = bool(old);
        }
    };
    auto* loader = keeper->AddComponent<Loader>();
    loader->old = old;
    world.RunFrames(1);
    EXPECT_TRUE(loader->oldAliveAfterRequest);
    EXPECT_FALSE(old);
    EXPECT_EQ(world.sceneName(), "level3");
    EXPECT_NE(world.Find("from_level3"), nullptr);
    EXPECT_EQ(world.Find("keeper"), keeper);
    EXPECT_EQ(world.Find("keptChild"), keptChild);
}

TEST_F(SceneTest, LoadRequestedWhileBuildingRunsAfterTheBuild) {
    std::vector<std::string> built;
    world.SetSceneLoader([&built](eng::World& w, const std::string& name) {
        built.push_back(name);
        if (name == "first") w.LoadScene("second");  // as a manager does from its Awake
        w.CreateObject("obj_" + name);
    });
    world.LoadScene("first");
    EXPECT_EQ(built, (std::vector<std::string>{"first", "second"}));
    // "obj_first" was created after the request for "second", yet it still belongs to the first
    // scene and goes with it.
    EXPECT_EQ(world.Find("obj_first"), nullptr);
    EXPECT_NE(world.Find("obj_second"), nullptr);
}

TEST_F(SceneTest, LoadAskedForInAwakeWaitsForTheWholeBuild) {
    // A manager asks for the saved level from its Awake, before its scene's later objects wake.
    struct Manager : eng::Component {
        void Awake() override {
            g_events.push_back("manager.Awake");
            world().LoadScene("saved");
        }
    };
    world.SetSceneLoader([](eng::World& w, const std::string& name) {
        if (name == "first") {
            w.CreateObject("manager")->AddComponent<Manager>();
            // The tag is set after AddComponent and still shows in "late.Awake", because a scene
            // build holds Awake back as a template build does.
            w.CreateObject("late")->AddComponent<Hooks>()->tag = "late";
        } else {
            w.CreateObject("saved_level")->AddComponent<Hooks>()->tag = "saved";
        }
    });
    world.LoadScene("first");
    // The manager wakes first and asks for "saved", but "late" still wakes before the load begins.
    // The old scene is then destroyed before the new one's objects wake.
    EXPECT_EQ(g_events, (std::vector<std::string>{"manager.Awake", "late.Awake", "late.OnDestroy",
                                                  "saved.Awake"}));
    EXPECT_EQ(world.sceneName(), "saved");
}

TEST_F(SceneTest, FailingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : eng::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the good object, so its exception comes first in the frame and would stop the
    // later Update if it escaped.
    world.CreateObject("bad")->AddComponent<Thrower>();
    auto* good = world.CreateObject("good")->AddComponent<Hooks>();
    good->tag = "good";
    // Keeps the expected error out of the test output; it is still stored, so HasError finds it.
    eng::Log::SetEcho(false);
    world.RunFrames(1);
    eng::Log::SetEcho(true);
    EXPECT_TRUE(eng::Log::HasError("boom"));
    EXPECT_EQ(g_events.back(), "good.Update");
}

TEST(TransformTest, EulerForwardAndLookAt) {
    eng::World world;
    auto& t = world.CreateObject("t")->transform;
    // A yaw of 90 degrees turns forward from +z to +x.
    t.SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(t.forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.forward().z, 0.0f, 1e-5f);
    t.SetForward({0, 0, -1});
    EXPECT_NEAR(t.forward().z, -1.0f, 1e-5f);
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, 5});
    EXPECT_NEAR(t.forward().z, 1.0f, 1e-5f);
    // The yaw of 200 must come back as 200, not as the equal angle -160. The tolerance is in
    // degrees, hence wider than for the unit vectors above.
    const glm::vec3 e{30, 200, 10};
    const glm::vec3 back = eng::Transform::QuatToEuler(eng::Transform::EulerToQuat(e));
    EXPECT_NEAR(back.x, e.x, 1e-3f);
    EXPECT_NEAR(back.y, e.y, 1e-3f);
    EXPECT_NEAR(back.z, e.z, 1e-3f);
}

TEST(TransformTest, ChildFollowsParentRotationAndScale) {
    eng::World world;
    auto& p = world.CreateObject("p")->transform;
    auto& c = world.CreateObject("c", &p)->transform;
    p.SetPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    // Scale, then rotation, then position: (0,0,1) becomes (0,0,2), turns to (2,0,0), and ends at
    // (12,0,0).
    c.SetLocalPosition({0, 0, 1});
    const glm::vec3 w = c.position();
    EXPECT_NEAR(w.x, 12.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    c.SetParent(nullptr);  // keeps its world place
    EXPECT_NEAR(c.position().x, 12.0f, 1e-5f);
    // With the parent gone, its scale of 2 has to move into the child's own local scale to keep
    // the world size.
    EXPECT_NEAR(c.localScale().x, 2.0f, 1e-5f);
}

// The rotation read back after each way of turning a transform that was read before: always the
// one its angles give (a rotation kept from before the turn would show here).
TEST(TransformTest, EveryWayOfTurningIsReadBackAfterAnEarlierRead) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*turn)(eng::Transform& t, eng::Transform& other);
    };
    const Case cases[] = {
        {"local angles",
         [](auto& t, auto&) {
             t.SetLocalEulerAngles({10, 20, 30});
         }},
        {"local rotation",
         [](auto& t, auto&) {
             t.SetLocalRotation(eng::Transform::EulerToQuat({0, 45, 0}));
         }},
        {"world rotation",
         [](auto& t, auto&) {
             t.SetRotation(eng::Transform::EulerToQuat({5, 0, 0}));
         }},
        {"world angles",
         [](auto& t, auto&) {
             t.SetEulerAngles({0, 0, 60});
         }},
        {"forward",
         [](auto& t, auto&) {
             t.SetForward({1, 0, 0});
         }},
        {"look at",
         [](auto& t, auto&) {
             t.LookAt({0, 10, 0});
         }},
        {"a turned parent, keeping the world rotation",
         [](auto& t, auto& other) { t.SetParent(&other, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::World world;
        auto& other = world.CreateObject("other")->transform;
        // Gives the reparenting case something to change: keeping a world yaw of 180 under a
        // parent at 90 needs a local yaw of 90.
        other.SetLocalEulerAngles({0, 90, 0});
        auto& t = world.CreateObject("t")->transform;
        t.SetLocalEulerAngles({0, 180, 0});
        // Copied by value, so it still holds the old rotation after the turn.
        const glm::quat before = t.localRotation();
        c.turn(t, other);
        const glm::quat expected = eng::Transform::EulerToQuat(t.localEulerAngles());
        EXPECT_EQ(t.localRotation(), expected);
        // Catches a turn that did nothing, which the comparison above would accept because angles
        // and rotation would still agree.
        EXPECT_NE(t.localRotation(), before);
    }
}

}  // namespace
