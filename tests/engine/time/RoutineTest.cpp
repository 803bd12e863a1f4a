/*
 * Exercises coroutine routines, delayed calls and the frame clock by running small components in a
 * real `eng::World`. The routine and delayed-call tests build a fresh world, attach a component,
 * start the work and step the world by frames or seconds, then compare what the component
 * recorded. `Stepper` writes to a log owned by the test, so that pointer has to be set before its
 * routine or `Ping` runs. `FrameCounter` keeps frame numbers instead, which pins a wait to an
 * exact frame. Tests that set no step of their own count on 120 frames per second.
 */
#include <gtest/gtest.h>

#include <cmath>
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

    // The tag is taken by value because the coroutine frame must own it: a reference to a caller's
    // temporary would dangle by the time the second push runs after the wait.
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
    // A quarter second is exact in binary, so the fourth frame lands on 1.0 itself and shows that
    // a wait ends at its time, not only past it.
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
    // Staying silent is not enough: the waiting entry must also have left the scheduler.
    EXPECT_EQ(world.scheduler().pending(), 0u);
}

TEST(Routine, SameWaitResumesInStartOrder) {
    eng::World world;
    std::vector<std::string> log;
    auto* s1 = world.CreateObject("one")->AddComponent<Stepper>();
    auto* s2 = world.CreateObject("two")->AddComponent<Stepper>();
    s1->log = s2->log = &log;
    // The component created second starts first, and its two routines surround the other's. The
    // expected b, a, c therefore matches neither creation order nor grouping by component.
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
    // The body still runs on `s`, which stays alive and owns the log. Only the holder is
    // destroyed, so a missing second step proves that ownership moved.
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
    // Stopping affects only what is running now; "b", started afterwards on the same component,
    // finishes normally.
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
    // Both objects share one log, so a call surviving on the destroyed one would show up as a
    // second "ping". The runs of 0.3 s and 0.2 s put the destruction before the due time of 0.4 s
    // and the check after it.
    kept->Invoke(&Stepper::Ping, 0.4f);
    gone->Invoke(&Stepper::Ping, 0.4f);
    world.RunSeconds(0.3);
    world.Destroy(goneObj);
    EXPECT_TRUE(log.empty());
    world.RunSeconds(0.2);
    EXPECT_EQ(log, std::vector<std::string>{"ping"});
}

// Notes the frame on which its wait or delayed call ended.
class FrameCounter : public eng::Component {
public:
    // -1 means not reached yet, so `frames()` is meaningful only once both fields are set.
    int64_t startFrame = -1;
    int64_t endFrame = -1;

    // The start frame is stored inside the starting call, before the wait suspends, so the
    // difference counts exactly the frames waited.
    Routine WaitFor(float seconds) {
        startFrame = world().clock().frameCount();
        co_await Wait{seconds};
        endFrame = world().clock().frameCount();
    }
    void Mark() { endFrame = world().clock().frameCount(); }
    int64_t frames() const { return endFrame - startFrame; }
};

TEST(Routine, AWaitOfKStepsResumesOnExactlyTheKthFrame) {
    struct Case {
        int k;
        int framesBefore;  // the wait starts later in the run, where the clock is far from zero
    };
    // Most k/120 values are not exact as floats, and rounding up must not cost a frame. The case
    // with 432000 frames before it starts an hour into the run, where a clock summed in floats
    // would have lost precision.
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{7, 0}, Case{12, 0}, Case{48, 0},
                         Case{119, 0}, Case{120, 0}, Case{121, 0}, Case{1000, 0}, Case{12345, 0},
                         Case{2, 1}, Case{12, 999}, Case{48, 432000}, Case{120, 7}}) {
        eng::World world;
        world.RunFrames(c.framesBefore);
        auto* counter = world.CreateObject("counter")->AddComponent<FrameCounter>();
        counter->WaitFor(float(c.k) / 120.0f);
        // Two spare frames let a late resume show up as a wrong count instead of an end frame
        // still at -1.
        world.RunFrames(c.k + 2);
        EXPECT_EQ(counter->frames(), c.k) << "k=" << c.k << " after " << c.framesBefore;
    }
}

TEST(Routine, DecimalWaitsEndOnTheFrameTheirTimeFallsOn) {
    struct Case {
        float seconds;
        int frames;
    };
    // 0.1 s is 12 steps of 1/120 s, although 0.1f is slightly more than 0.1 and must not slip to
    // frame 13. 0.01 s is 1.2 steps, so it ends on the second frame.
    for (const Case c : {Case{0.1f, 12}, Case{0.4f, 48}, Case{1.1f, 132}, Case{0.25f, 30},
                         Case{0.01f, 2}, Case{0.3f, 36}, Case{2.5f, 300}}) {
        eng::World world;
        auto* counter = world.CreateObject("counter")->AddComponent<FrameCounter>();
        counter->WaitFor(c.seconds);
        world.RunFrames(c.frames + 2);
        EXPECT_EQ(counter->frames(), c.frames) << c.seconds;
    }
}

TEST(DelayedCall, InvokeOfPointFourSecondsRunsOnTheFortyEighthFrame) {
    eng::World world;
    auto* counter = world.CreateObject("counter")->AddComponent<FrameCounter>();
    counter->startFrame = world.clock().frameCount();
    counter->Invoke(&FrameCounter::Mark, 0.4f);
    // 47 frames are about 0.392 s, just short of the 0.4 s delay.
    world.RunFrames(47);
    EXPECT_EQ(counter->endFrame, -1);
    world.RunFrames(1);
    EXPECT_EQ(counter->frames(), 48);
}

TEST(Clock, StepsOfCommonRatesAddUpExactly) {
    // The comparison is exact, so a second must divide into whole ticks at each of these rates.
    // That makes the tick count per second a multiple of 3600, their least common multiple;
    // changing it to anything else breaks this test.
    for (const int fps : {24, 25, 30, 48, 50, 60, 90, 100, 120, 144, 240}) {
        eng::World world;
        world.clock().SetFixedStep(eng::Clock::StepForRate(fps));
        world.RunFrames(fps * 60);  // a minute of frames
        EXPECT_EQ(world.clock().now(), 60 * eng::Clock::kTicksPerSecond) << fps;
        EXPECT_EQ(world.clock().time(), 60.0) << fps;
    }
}

TEST(Clock, AnHourAtOneHundredTwentyIsExactlyAnHour) {
    eng::World world;
    world.clock().SetFixedStep(eng::Clock::StepForRate(120));
    world.RunFrames(120 * 3600);
    EXPECT_EQ(world.clock().now(), 3600 * eng::Clock::kTicksPerSecond);
    EXPECT_FLOAT_EQ(world.clock().deltaTime(), 1.0f / 120.0f);
}

// A wait of k steps resumes on frame k only if its tick count lies above (k - 1) steps and no
// higher than k steps. The loop checks that window for waits of up to 20 seconds.
TEST(Clock, FloatDurationsReadAsTheEarliestTimeTheyStandFor) {
    using eng::Clock;
    const int64_t step = Clock::StepForRate(120);
    // Never later than the k-th step, always later than the one before.
    for (int k = 1; k <= 2400; ++k) {
        const int64_t t = Clock::FloatSecondsToTicks(float(k) / 120.0f);
        ASSERT_LE(t, k * step) << k;
        ASSERT_GT(t, (k - 1) * step) << k;
    }
    EXPECT_EQ(Clock::FloatSecondsToTicks(0.0f), 0);
    // Negative and NaN durations count as zero, so neither can produce a time in the past or an
    // undefined integer conversion.
    EXPECT_EQ(Clock::FloatSecondsToTicks(-1.0f), 0);
    EXPECT_EQ(Clock::FloatSecondsToTicks(std::nanf("")), 0);
}

}  // namespace
