#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace {

std::vector<std::string> g_log;

// A service without a frame step, made from its arguments.
struct Plain {
    explicit Plain(int v = 0) : value(v) {}
    ~Plain() { g_log.push_back("~Plain"); }
    int value;
};

// A service made from its world, with a frame step and a scene-load hook.
struct Stepped {
    explicit Stepped(eng::World& w, std::string n = "stepped") : world(w), name(std::move(n)) {}
    ~Stepped() { g_log.push_back("~" + name); }
    void Step(eng::World& w) {
        EXPECT_EQ(&w, &world);
        ++steps;
    }
    void BeforeSceneLoad(eng::World&) { ++sceneLoads; }
    eng::World& world;
    std::string name;
    int steps = 0;
    int sceneLoads = 0;
};

// Notes its destruction, to show services outlive every scene object.
class Holder : public eng::Component {
public:
    void OnDestroy() override { g_log.push_back("Holder"); }
    ~Holder() override { g_log.push_back("~Holder"); }
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(ServicesTest, InstallMakesOneOfEachTypeAndGetFindsIt) {
    eng::World world;
    EXPECT_EQ(world.Find<Plain>(), nullptr);
    EXPECT_THROW(world.Get<Plain>(), std::logic_error);
    Plain& p = world.Install<Plain>(7);
    EXPECT_EQ(p.value, 7);
    EXPECT_EQ(&world.Install<Plain>(9), &p);  // the one there; the arguments are not used
    EXPECT_EQ(p.value, 7);
    EXPECT_EQ(&world.Get<Plain>(), &p);
    EXPECT_EQ(world.Find<Plain>(), &p);
    EXPECT_EQ(world.Find<Stepped>(), nullptr);  // one type's service is not another's
}

TEST_F(ServicesTest, AServiceThatTakesTheWorldIsMadeFromIt) {
    eng::World world;
    Stepped& s = world.Install<Stepped>("named");
    EXPECT_EQ(&s.world, &world);
    EXPECT_EQ(s.name, "named");
}

TEST_F(ServicesTest, TheStepRunsOncePerFrameFromTheFirstInstallWithAPhase) {
    struct Case {
        const char* what;
        int plainInstalls;  // installs without a phase before the first with one
        int phaseInstalls;  // installs with a phase
        int expectedSteps;  // over three frames
    };
    for (const Case c : {Case{"never with a phase", 2, 0, 0}, Case{"once", 0, 1, 3},
                         Case{"three times", 0, 3, 3}, Case{"first without, then with", 1, 2, 3}}) {
        eng::World world;
        Stepped* s = nullptr;
        for (int i = 0; i < c.plainInstalls; ++i) s = &world.Install<Stepped>();
        for (int i = 0; i < c.phaseInstalls; ++i)
            s = &world.Install<Stepped>(eng::World::Phase::Tween);
        world.RunFrames(3);
        EXPECT_EQ(s->steps, c.expectedSteps) << c.what;
    }
}

TEST_F(ServicesTest, AnInstalledStepHearsOfEachSceneLoad) {
    eng::World world;
    world.RegisterScene("a", [](eng::World&, const std::string&) {});
    Stepped& s = world.Install<Stepped>(eng::World::Phase::Navigation);
    world.LoadScene("a");
    world.LoadScene("a");
    EXPECT_EQ(s.sceneLoads, 2);
}

TEST_F(ServicesTest, ServicesGoAfterEverySceneObjectNewestFirst) {
    {
        eng::World world;
        world.Install<Plain>();
        world.Install<Stepped>("first");
        world.CreateObject("holder")->AddComponent<Holder>();
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"~Holder", "~first", "~Plain"}));
}

}  // namespace
