/*
 * Covers single tweens: easing curves, start, delay and end of each kind, killing, destroyed
 * targets, stale handles and the service itself. Most tests use the shared fixture, whose object
 * starts at scale 1 and local x 0, and advance it with `Step`. Within a frame, component updates
 * come before the tweens, and several helper components rely on that order. A tween reads its
 * start value when it begins, not when it is made, and the service drops ended tweens while frames
 * run, so handles may outlive what they refer to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestUtil.h"

namespace {

using eng::Ease;
using tweentest::ExpectNear;
using TweenTest = tweentest::TweenWorld;

TEST(Ease, DefaultIsEaseOutQuadratic) {
    EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
    // For example, t = 0.25 gives 0.25 * 1.75 = 0.4375, well ahead of linear, as an ease-out
    // should be.
    for (const float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_FLOAT_EQ(eng::EaseValue(eng::kDefaultEase, t), t * (2.0f - t)) << t;
    }
}

TEST(Ease, EveryEaseRunsFromZeroToOneWithoutJumpsOrTurningBack) {
    for (const Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                         Ease::OutCubic, Ease::InOutCubic}) {
        // The ends are compared exactly because a tween that finishes has to land on its end value
        // without a rounding error.
        EXPECT_EQ(eng::EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(eng::EaseValue(e, 1.0f), 1.0f);
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = eng::EaseValue(e, float(i) / 1000.0f);
            EXPECT_GE(v, previous) << int(e) << " at " << i;
            // The steepest of these curves are the cubic ones, with a slope of 3, so one step of
            // 1/1000 rises by about 0.003. The bound of 0.01 leaves room for that and still
            // catches a jump where two halves of a curve meet.
            EXPECT_LT(v - previous, 0.01f) << int(e) << " at " << i;
            previous = v;
        }
    }
    EXPECT_FLOAT_EQ(eng::EaseValue(Ease::Linear, 0.3f), 0.3f);
}

TEST_F(TweenTest, WithoutAnEasingATweenEasesOutQuadratically) {
    tweens.Scale(*obj, 3.0f, 1.0f);
    const float expected[] = {1.875f, 2.5f, 2.875f, 3.0f};  // 1 + 2 * t(2 - t)
    for (const float e : expected) {
        Step(0.25);
        EXPECT_FLOAT_EQ(scale(), e);
    }
}

// Creates a tween from inside its Update, on its first frame only.
class Starter : public eng::Component {
public:
    // Updates run before the tween phase, so the tween made here gets the whole of the same frame.
    // Without the `made` guard every frame would add another tween starting from the current
    // position.
    void Update() override {
        if (made) return;
        made = true;
        world()
            .Get<eng::Tweens>()
            .LocalMove(gameObject(), {1.0f, 0.0f, 0.0f}, 1.0f)
            .SetEase(Ease::Linear);
    }
    bool made = false;
};

TEST_F(TweenTest, ATweenMadeInUpdateAdvancesInThatFrame) {
    obj->AddComponent<Starter>();
    Step(0.25);
    EXPECT_FLOAT_EQ(obj->transform.localPosition().x, 0.25f);
}

// Unlike a tween made in an Update, this one is born while the tweens are being advanced. It is
// active at once but receives none of that frame's time, so x reaches 0.25 only after the
// following step.
TEST_F(TweenTest, ATweenMadeInACompletionCallbackStartsNextFrame) {
    eng::Tween second;
    tweens.Scale(*obj, 2.0f, 0.25f).OnComplete([&] {
        second = tweens.LocalMove(*obj, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    });
    Step(0.25);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_EQ(obj->transform.localPosition().x, 0.0f);
    Step(0.25);
    EXPECT_FLOAT_EQ(obj->transform.localPosition().x, 0.25f);
}

// Going from -1 to 1 the halfway point is 0. Had the start been read at creation, when x was 0,
// the result would be 0.5.
TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    tweens.LocalMove(*obj, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    obj->transform.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    Step(0.5);
    EXPECT_NEAR(obj->transform.localPosition().x, 0.0f, 1e-6f);
}

TEST_F(TweenTest, DelayPostponesTheStartAndItsReading) {
    eng::Tween t =
        tweens.LocalMove(*obj, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25);
    EXPECT_EQ(obj->transform.localPosition().x, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    // Changed during the delay, and the tween must start from here: 0.5 + 0.5 * 0.25 = 0.625 once
    // a quarter second past the delay has run.
    obj->transform.SetLocalPosition({0.5f, 0.0f, 0.0f});
    Step(0.5);  // 0.25 s past the delay
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(obj->transform.localPosition().x, 0.625f);
}

TEST_F(TweenTest, EveryKindEndsExactlyOnItsEndValue) {
    const glm::vec3 v(0.1f, 0.2f, 0.3f);
    // One row per kind of tween: how to start it, how to read the value it drives, and the exact
    // result. The lambdas capture the test's locals by reference, so the table must not outlive
    // this test.
    struct Case {
        std::string name;
        std::function<void()> start;
        std::function<glm::vec3()> read;
        glm::vec3 expected;
    };
    eng::Transform& tr = obj->transform;
    const std::vector<Case> cases = {
        {"Move", [&] { tweens.Move(*obj, v, 0.3f); }, [&] { return tr.position(); }, v},
        {"MoveY",
         [&] { tweens.MoveY(*obj, 0.7f, 0.3f); },
         [&] { return tr.position(); },
         {7.0f, 0.7f, 9.0f}},
        {"LocalMove", [&] { tweens.LocalMove(*obj, v, 0.3f); }, [&] { return tr.localPosition(); },
         v},
        {"LocalRotate",
         [&] {
             // The start angle is 30, so the short way to -90 is a turn of -120. The angle must
             // read back as -90 as written, not as the equivalent 270.
             tweens.LocalRotate(*obj, {0, 0, -90}, 0.3f);
         },
         [&] { return tr.localEulerAngles(); },
         {0, 0, -90}},
        {"Scale", [&] { tweens.Scale(*obj, 0.7f, 0.3f); }, [&] { return tr.localScale(); },
         glm::vec3(0.7f)},
        {"Scale per axis", [&] { tweens.Scale(*obj, v, 0.3f); }, [&] { return tr.localScale(); },
         v},
        {"Path",
         [&] {
             tweens.Path(*obj, {{1, 2, 3}, v}, 0.3f);
         },
         [&] { return tr.position(); }, v},
    };
    for (const Case& c : cases) {
        // Every case starts from the same values, all different from its end value, so one that
        // did nothing would fail. They also supply the 7 and 9 that MoveY has to leave alone.
        tr.SetLocalPosition({7.0f, 8.0f, 9.0f});
        tr.SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
        tr.SetLocalScale(glm::vec3(3.0f));
        c.start();
        // 0.35 s outlasts the 0.3 s tweens, so each ends inside a frame and the overshoot must not
        // show in the value.
        world.RunSeconds(0.35);
        EXPECT_EQ(c.read(), c.expected) << c.name;
        EXPECT_EQ(tweens.activeCount(), 0) << c.name;
    }
}

// The parent sits at x = 10 with scale 2, so world (12, 4, 0) is local ((12 - 10) / 2, 4 / 2, 0) =
// (1, 2, 0). The two tweens name the same spot in different spaces, and each is checked in the
// space it was not given.
TEST_F(TweenTest, MoveIsInWorldSpaceAndLocalMoveInTheParentsSpace) {
    eng::GameObject* parent = world.CreateObject("parent");
    parent->transform.SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent->transform.SetLocalScale(glm::vec3(2.0f));
    eng::GameObject* a = world.CreateObject("a", &parent->transform);
    eng::GameObject* b = world.CreateObject("b", &parent->transform);
    tweens.Move(*a, {12.0f, 4.0f, 0.0f}, 0.1f);
    tweens.LocalMove(*b, {1.0f, 2.0f, 0.0f}, 0.1f);
    Step(0.1);
    ExpectNear(a->transform.localPosition(), {1.0f, 2.0f, 0.0f});
    ExpectNear(b->transform.position(), {12.0f, 4.0f, 0.0f});
}

// Pushes its object along x every frame, as other game code might while a tween runs.
class Pusher : public eng::Component {
public:
    // Reads and writes the whole position before the tweens run, so its x survives only if the
    // tween writes back nothing but its own axis.
    void Update() override {
        glm::vec3 p = transform().position();
        p.x += 1.0f;
        transform().SetPosition(p);
    }
};

// x goes 1, 2, 3 from two pushes while y goes 0, 2, 4 from the tween. A tween that stored the full
// start position would put x back to 1 each frame.
TEST_F(TweenTest, MoveYLeavesXAndZToOthers) {
    obj->transform.SetPosition({1.0f, 0.0f, 1.0f});
    obj->AddComponent<Pusher>();
    tweens.MoveY(*obj, 4.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5);
    ExpectNear(obj->transform.position(), {2.0f, 2.0f, 1.0f});
    Step(0.5);
    ExpectNear(obj->transform.position(), {3.0f, 4.0f, 1.0f});
}

TEST_F(TweenTest, PerAxisScaleMovesEachAxisOnItsOwn) {
    tweens.Scale(*obj, glm::vec3(1.0f, 2.0f, 3.0f), 1.0f).SetEase(Ease::Linear);
    Step(0.5);
    ExpectNear(obj->transform.localScale(), {1.0f, 1.5f, 2.0f});
}

// The turn is the signed difference brought into half a circle: 350 to 10 is 20 rather than -340,
// and 720 to 30 is 30 because two full turns drop out. Linear easing then spreads it evenly, for
// instance 2 degrees a frame for the first case.
TEST_F(TweenTest, LocalRotateTurnsEachAngleTheShortWay) {
    struct Case {
        float from, to, turn;  // turn: the signed angle the tween covers
    };
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20},   {0, 270, -90}, {270, 0, 90},
        {720, 30, 30}, {-170, 170, -20}, {45, 45, 0},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const int axis = i % 3;  // every axis gets its share of the cases
        // The axes not under test go from 5 to 5, so any change in them would be leakage between
        // axes.
        glm::vec3 from(5.0f), to(5.0f);
        from[axis] = c.from;
        to[axis] = c.to;
        obj->transform.SetLocalEulerAngles(from);
        tweens.LocalRotate(*obj, to, 1.0f).SetEase(Ease::Linear);
        float turned = 0.0f, previous = c.from;
        for (int f = 1; f <= 10; ++f) {
            Step(0.1);
            const float now = obj->transform.localEulerAngles()[axis];
            // Angles may wrap between frames, so the step is measured as the shortest difference.
            // A plain subtraction could count a wrap as nearly a full turn.
            const float step = eng::Mathf::DeltaAngle(previous, now);
            EXPECT_NEAR(step, c.turn / 10.0f, 1e-3f) << c.from << " to " << c.to << " frame " << f;
            turned += step;
            previous = now;
            EXPECT_NEAR(obj->transform.localEulerAngles()[(axis + 1) % 3], 5.0f, 1e-4f);
        }
        EXPECT_NEAR(turned, c.turn, 1e-3f) << c.from << " to " << c.to;
        // The end must be the angle as requested: 10 to 350 finishes on 350, not on the equivalent
        // -10 it turned through.
        EXPECT_EQ(obj->transform.localEulerAngles()[axis], c.to);
    }
}

TEST_F(TweenTest, FloatCallsItsSetterEveryFrameAndEndsOnTheEndValue) {
    std::vector<float> values;
    tweens.Float(*obj, 5.0f, -5.0f, 0.3f, [&](float v) { values.push_back(v); });
    // The fourth frame comes after the 0.3 s are over and must not call the setter again, hence
    // three values.
    for (int i = 0; i < 4; ++i) Step(0.1);
    ASSERT_EQ(values.size(), 3u);
    // With the default ease, t = 1/3 gives 5/9 of the way from 5 to -5, about -0.556. The next
    // value, at t = 2/3, is 8/9 of the way, about -3.889.
    EXPECT_NEAR(values[0], 5.0f - 10.0f * (1.0f / 3.0f) * (2.0f - 1.0f / 3.0f), 1e-5f);
    EXPECT_NEAR(values[1], 5.0f - 10.0f * (2.0f / 3.0f) * (2.0f - 2.0f / 3.0f), 1e-5f);
    EXPECT_EQ(values[2], -5.0f);
}

TEST_F(TweenTest, ZeroDurationCompletesInTheFirstFrame) {
    int done = 0;
    tweens.Scale(*obj, 4.0f, 0.0f).OnComplete([&] { ++done; });
    // Even with no duration nothing is written at creation; the value changes only when a frame
    // runs.
    EXPECT_EQ(scale(), 1.0f);
    Step(0.01);
    EXPECT_EQ(scale(), 4.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CompletionCallbackRunsOnceAtTheEnd) {
    int done = 0;
    tweens.Scale(*obj, 2.0f, 0.3f).OnComplete([&] { ++done; });
    Step(0.2);
    EXPECT_EQ(done, 0);
    // The 0.3 s tween ends inside this frame, at 0.4 s in total. The step after it confirms that
    // the callback does not repeat.
    Step(0.2);
    EXPECT_EQ(done, 1);
    Step(0.2);
    EXPECT_EQ(done, 1);
}

// Both tweens are due to end in the same frame, one on 3 and one on 0.5, so the value left there
// must come from the newer one.
TEST_F(TweenTest, TheNewerOfTwoTweensOnOneValueWins) {
    tweens.Scale(*obj, 3.0f, 1.0f);
    tweens.Scale(*obj, 0.5f, 1.0f);
    world.RunSeconds(1.0);
    EXPECT_EQ(scale(), 0.5f);
}

TEST_F(TweenTest, KillLeavesTheValueWhereItWas) {
    int done = 0;
    eng::Tween t = tweens.Scale(*obj, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Step(0.5);
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_TRUE(tweens.IsTweening(*obj));
    // The count covers tweens actually stopped, so the repeated call at the end returns 0.
    EXPECT_EQ(tweens.Kill(*obj), 1);
    Step(0.5);
    Step(0.5);
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(tweens.IsTweening(*obj));
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_EQ(tweens.Kill(*obj), 0);
}

TEST_F(TweenTest, KillStopsOnlyTheTweensOfItsTarget) {
    eng::GameObject* other = world.CreateObject("other");
    tweens.Scale(*obj, 3.0f, 1.0f).SetEase(Ease::Linear);
    tweens.LocalMove(*obj, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.Scale(*other, 3.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_EQ(tweens.Kill(*obj), 2);
    Step(0.25);
    // The killed tweens stay at their 0.25 s values, scale 1 + 2 * 0.25 and x 0.25, while the
    // other object goes on to 1 + 2 * 0.5 = 2.
    EXPECT_FLOAT_EQ(scale(), 1.5f);
    EXPECT_FLOAT_EQ(obj->transform.localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(other->transform.localScale().x, 2.0f);
}

TEST_F(TweenTest, KillFromACallbackStopsATweenNotYetAdvancedThisFrame) {
    eng::GameObject* other = world.CreateObject("other");
    // Runs in the middle of the frame's pass, before the tween made on the next line has had its
    // turn. If that tween still advanced, the other object would be at 1.875 instead of 1.
    tweens.Scale(*obj, 2.0f, 0.25f).OnComplete([&] { tweens.Kill(*other); });
    tweens.Scale(*other, 3.0f, 1.0f);
    Step(0.25);
    EXPECT_EQ(other->transform.localScale().x, 1.0f);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, TweensOfADestroyedObjectStopWithoutCompleting) {
    eng::GameObject* child = world.CreateObject("child", &obj->transform);
    int done = 0;
    tweens.Scale(*obj, 3.0f, 1.0f).OnComplete([&] { ++done; });
    tweens.Path(*child, {{1, 1, 1}, {2, 0, 2}}, 1.0f).OnComplete([&] { ++done; });
    tweens.Float(*child, 0.0f, 1.0f, 1.0f, [&](float) { ++done; });
    Step(0.5);
    // The float setter has already counted during the step above. Clearing the counter here means
    // that anything found later came after the destruction.
    done = 0;
    world.Destroy(obj);
    // Destroying the object does not remove its tweens at once. They stay in the count until later
    // frames find their targets gone; the child's two go as well because it is destroyed with its
    // parent.
    EXPECT_EQ(tweens.activeCount(), 3);
    world.RunSeconds(2.0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

// Destroys its own object in its first Update, before the tweens of that frame run.
class SelfDestroyer : public eng::Component {
public:
    void Update() override { world().Destroy(&gameObject()); }
};

// The tweens exist before the frame starts, so they are due in the very frame in which the object
// destroys itself. The setter must not run even once.
TEST_F(TweenTest, AnObjectDestroyedEarlierInTheFrameIsNotTouched) {
    eng::GameObject* doomed = world.CreateObject("doomed");
    doomed->AddComponent<SelfDestroyer>();
    bool called = false;
    tweens.Float(*doomed, 0.0f, 1.0f, 0.1f, [&](float) { called = true; });
    tweens.Scale(*doomed, 2.0f, 0.1f);
    Step(0.2);
    Step(0.2);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, AnEndedHandleNeverReachesTheTweenThatReusesItsPlace) {
    eng::Tween first = tweens.Scale(*obj, 2.0f, 0.1f);
    Step(0.1);
    EXPECT_FALSE(first.IsActive());
    eng::Tween second = tweens.Scale(*obj, 4.0f, 1.0f).SetEase(Ease::Linear);
    bool called = false;
    // None of these calls may reach the second tween, which can occupy the slot the first one
    // left. A kill would end it, the delay would hold the scale at 2, and InQuad would give 2.5
    // where linear gives 3 at half time.
    first.Kill();
    first.SetEase(Ease::InQuad).SetDelay(5.0f).OnComplete([&] { called = true; });
    EXPECT_EQ(first.duration(), 0.0f);
    EXPECT_TRUE(second.IsActive());
    Step(0.5);
    EXPECT_FLOAT_EQ(scale(), 3.0f);
    Step(0.5);
    EXPECT_FALSE(called);
    // An ended handle reports a duration of zero, the same as `first` did above, instead of the 1
    // s its tween had.
    EXPECT_FLOAT_EQ(second.duration(), 0.0f);
}

TEST(TweenHandle, IsHarmlessWhenEmptyOrWhenItsWorldIsGone) {
    eng::Tween empty;
    empty.SetEase(Ease::Linear).OnComplete([] {}).Kill();
    EXPECT_FALSE(empty.IsActive());
    // Both handles are declared outside the block so that they outlive the world and its tween
    // service. The calls after the block must then do nothing and still return something that can
    // be chained.
    eng::Tween kept;
    eng::Sequence keptSequence;
    {
        eng::World world;
        eng::GameObject* o = world.CreateObject("o");
        eng::Tweens& tweens = world.Install<eng::Tweens>(eng::World::Phase::Tween);
        kept = tweens.Scale(*o, 2.0f, 1.0f);
        keptSequence = tweens.NewSequence(*o);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.SetDelay(1.0f).Kill();
    keptSequence.Append(kept).AppendInterval(1.0f).Kill();
    EXPECT_FALSE(keptSequence.IsActive());
}

TEST(TweensService, InstallsOnceAndStepsOncePerFrame) {
    eng::World world;
    EXPECT_EQ(world.Find<eng::Tweens>(), nullptr);
    // `Find` answers a missing service with null, while `Get` treats it as a programming error and
    // throws, so a service has to be installed before anything calls `Get`.
    EXPECT_THROW(world.Get<eng::Tweens>(), std::logic_error);  // nothing installs itself on read
    eng::Tweens& a = world.Install<eng::Tweens>(eng::World::Phase::Tween);
    EXPECT_EQ(&a, world.Find<eng::Tweens>());
    EXPECT_EQ(&a, &world.Get<eng::Tweens>());
    EXPECT_EQ(&a, &world.Install<eng::Tweens>(eng::World::Phase::Tween));
    // One step per frame, not one per Install call.
    eng::GameObject* o = world.CreateObject("o");
    // One frame of 0.5 s takes the scale from 1 to 2. If the second Install had registered another
    // step, the tween would advance twice and already be at 3.
    a.Scale(*o, 3.0f, 1.0f).SetEase(Ease::Linear);
    world.Frame(0.5);
    EXPECT_FLOAT_EQ(o->transform.localScale().x, 2.0f);
}

}  // namespace
