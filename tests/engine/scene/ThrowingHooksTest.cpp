#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace {

// What a hook throws: an exception, or values of other types.
void ThrowAs(int kind) {
    switch (kind) {
        case 0:
            throw std::runtime_error("boom");
        case 1:
            throw 42;
        case 2:
            throw "a text";
        default:
            throw std::string("a string");
    }
}

// Throws from whichever hook the test names, once; a frame counter of its own shows the frames
// that follow still run.
class Thrower : public eng::Component {
public:
    std::string hook;
    int kind = 0;
    int updates = 0;
    int calls = 0;

    void Awake() override { Maybe("Awake"); }
    void Start() override { Maybe("Start"); }
    void Update() override {
        ++updates;
        Maybe("Update");
    }
    void OnDestroy() override { Maybe("OnDestroy"); }
    void Delayed() {
        ++calls;
        Maybe("Invoke");
    }
    eng::Routine Steps() {
        std::vector<int> held(1000, 7);  // lives in the routine's frame: must be freed
        co_await eng::Wait{0.0f};
        Maybe("routine");
        held.push_back(1);
        ++calls;
    }

private:
    void Maybe(const char* here) {
        if (hook == here) {
            hook.clear();  // once
            ThrowAs(kind);
        }
    }
};

// Counts its frames, and its own delayed calls, next to the thrower.
class Witness : public eng::Component {
public:
    int updates = 0;
    int calls = 0;
    void Update() override { ++updates; }
    void Ping() { ++calls; }
};

struct Case {
    const char* hook;  // where the throw comes from
    int kind;
};

class ThrowingHooks : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        eng::Log::Clear();
        eng::Log::SetEcho(false);
    }
    void TearDown() override { eng::Log::SetEcho(true); }
};

TEST_P(ThrowingHooks, AreLoggedAndTheNextFrameRunsNormally) {
    const Case c = GetParam();
    eng::World world;
    eng::Tweens& tweens = world.Install<eng::Tweens>(eng::World::Phase::Tween);
    const std::string hook = c.hook;
    if (hook == "system") {
        world.AddSystem(eng::World::Phase::Navigation, [&, thrown = false](eng::World&) mutable {
            if (!thrown) {
                thrown = true;
                ThrowAs(c.kind);
            }
        });
    }
    if (hook == "scene") {
        world.RegisterScene("bad", [&](eng::World& w, const std::string&) {
            w.CreateObject("half-built");
            ThrowAs(c.kind);
        });
    }

    auto* witness = world.CreateObject("witness")->AddComponent<Witness>();
    eng::GameObject* thrower = world.CreateObject("thrower");
    Thrower* t = nullptr;
    {
        eng::World::BuildScope build(world);  // the hook to throw is chosen before Awake runs
        t = thrower->AddComponent<Thrower>();
        t->hook = hook;
        t->kind = c.kind;
    }
    t->Invoke(&Thrower::Delayed, 0.0f);
    t->Steps();
    witness->Invoke(&Witness::Ping, 0.05f);
    if (hook == "tween") {
        tweens.Scale(*thrower, 2.0f, 0.0f).OnComplete([&] { ThrowAs(c.kind); });
    }

    world.RunFrames(1);
    if (hook == "scene") world.LoadScene("bad");
    if (hook == "OnDestroy") world.Destroy(thrower);
    world.RunFrames(1);

    EXPECT_FALSE(world.inFrame());
    ASSERT_EQ(eng::Log::Errors().size(), 1u) << hook;
    EXPECT_NE(eng::Log::Errors()[0].find("failed"), std::string::npos) << eng::Log::Errors()[0];

    // The frames after go on as usual: updates, due calls, routines, a scene request. (A scene
    // load and a destruction take the thrower, or everything, away.)
    const bool kept = hook != "scene" && hook != "OnDestroy";
    const int before = kept ? witness->updates : 0;
    world.RunFrames(12);
    if (kept) {
        EXPECT_EQ(witness->updates, before + 12) << hook;
        EXPECT_EQ(witness->calls, 1) << hook;
        EXPECT_GE(t->updates, 13) << hook;
        EXPECT_EQ(t->calls, hook == "routine" ? 1 : 2) << hook;
    }
    world.RegisterScene("next", [](eng::World& w, const std::string&) { w.CreateObject("next"); });
    world.LoadScene("next");
    world.RunFrames(1);
    EXPECT_NE(world.Find("next"), nullptr);
    EXPECT_EQ(world.sceneName(), "next");
    EXPECT_EQ(eng::Log::Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(AnythingThrown, ThrowingHooks,
                         ::testing::Values(Case{"Awake", 1}, Case{"Start", 2}, Case{"Update", 1},
                                           Case{"Update", 0}, Case{"OnDestroy", 3},
                                           Case{"Invoke", 1}, Case{"Invoke", 0}, Case{"routine", 1},
                                           Case{"routine", 3}, Case{"tween", 1}, Case{"system", 1},
                                           Case{"system", 2}, Case{"scene", 1}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.hook) + "_" +
                                    std::to_string(info.param.kind);
                         });

}  // namespace
