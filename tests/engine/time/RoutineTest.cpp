#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace {

using eng::Routine;
using eng::Wait;

// Records the steps of its routines so the tests can check their order.
class Stepper : public eng::Component {
public:
    std::vector<std::string>* log = nullptr;

    Routine Steps(std::string tag, float wait) {
        log->push_back(tag + ":first");
        co_await Wait{wait};
        log->push_back(tag + ":second");
    }
    void Ping() { log->push_back("ping"); }
};

TEST(Routine, FirstStepRunsInsideTheStartingCall) {
    eng::World world;
    std::vector<std::string> log;
    auto* s = world.CreateObject("s")->AddComponent<Stepper>();
    s->log = &log;
    s->Steps("a", 1.0f);
    ASSERT_EQ(log, std::vector<std::string>{"a:first"});
}

TEST(Routine, ResumesOnFirstFrameAtOrAfterItsTime) {
    eng::World world;
    world.clock().SetFixedStep(eng::Clock::SecondsToTicks(0.25));
    std::vector<std::string> log;
    auto* s = world.CreateObject("s")->AddComponent<Stepper>();
    s->log = &log;
    s->Steps("a", 1.0f);
    world.RunFrames(3);  // t = 0.75
    EXPECT_EQ(log.size(), 1u);
    world.RunFrames(1);  // t = 1.0
    EXPECT_EQ(log.back(), "a:second");
}

TEST(Routine, DestroyedOwnerNeverResumes) {
    eng::World world;
    std::vector<std::string> log;
    auto* o = world.CreateObject("s");
    auto* s = o->AddComponent<Stepper>();
    s->log = &log;
    s->Steps("a", 0.1f);
    world.Destroy(o);
    world.RunSeconds(1.0);
    EXPECT_EQ(log, std::vector<std::string>{"a:first"});
    EXPECT_EQ(world.scheduler().pending(), 0u);
}

TEST(Routine, SameWaitResumesInStartOrder) {
    eng::World world;
    std::vector<std::string> log;
    auto* s1 = world.CreateObject("one")->AddComponent<Stepper>();
    auto* s2 = world.CreateObject("two")->AddComponent<Stepper>();
    s1->log = s2->log = &log;
    s2->Steps("b", 0.5f);
    s1->Steps("a", 0.5f);
    s2->Steps("c", 0.5f);
    world.RunSeconds(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"b:first", "a:first", "c:first", "b:second",
                                             "a:second", "c:second"}));
}

TEST(Routine, HandedToAnotherComponentEndsWithThatOne) {
    eng::World world;
    std::vector<std::string> log;
    auto* s = world.CreateObject("maker")->AddComponent<Stepper>();
    auto* holderObj = world.CreateObject("holder");
    auto* holder = holderObj->AddComponent<Stepper>();
    s->log = &log;
    holder->StartCoroutine(s->Steps("a", 0.2f));
    world.Destroy(holderObj);
    world.RunSeconds(1.0);
    EXPECT_EQ(log, std::vector<std::string>{"a:first"});
}

TEST(Routine, StopAllCoroutinesEndsRunningOnes) {
    eng::World world;
    std::vector<std::string> log;
    auto* s = world.CreateObject("s")->AddComponent<Stepper>();
    s->log = &log;
    s->Steps("a", 0.2f);
    s->StopAllCoroutines();
    s->Steps("b", 0.2f);
    world.RunSeconds(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "b:first", "b:second"}));
}

TEST(DelayedCall, RunsAfterItsTimeUnlessTheObjectIsGone) {
    eng::World world;
    std::vector<std::string> log;
    auto* kept = world.CreateObject("kept")->AddComponent<Stepper>();
    auto* goneObj = world.CreateObject("gone");
    auto* gone = goneObj->AddComponent<Stepper>();
    kept->log = gone->log = &log;
    kept->Invoke(&Stepper::Ping, 0.4f);
    gone->Invoke(&Stepper::Ping, 0.4f);
    world.RunSeconds(0.3);
    world.Destroy(goneObj);
    EXPECT_TRUE(log.empty());
    world.RunSeconds(0.2);
    EXPECT_EQ(log, std::vector<std::string>{"ping"});
}

TEST(Clock, IntegerTicksDoNotDrift) {
    eng::World world;
    world.clock().SetFixedStep(eng::Clock::StepForRate(120));
    world.RunFrames(120 * 3600);  // an hour of frames
    EXPECT_NEAR(world.clock().time(), 3600.0, 1e-3);
    EXPECT_NEAR(world.clock().deltaTime(), 1.0f / 120.0f, 1e-7f);
}

}  // namespace
