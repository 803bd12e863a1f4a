/*
 * Checks how sequences lay tweens, intervals and callbacks on one timeline and play them. The
 * tests use the shared fixture's world, tween service and object, build a sequence through chained
 * calls, then advance time with `Step` and read the transform, the handles and the callback
 * records. Steps are made up front but read their start values only when the timeline reaches
 * them, so much of the arithmetic below depends on what earlier steps left behind. Later tests
 * cover refusal, killing, destroyed targets and callbacks that change their own sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestUtil.h"

namespace {

using eng::Ease;
using SequenceTest = tweentest::TweenWorld;

// The pop-in of a new object: from zero up to 1.1 of its scale, then back.
eng::Sequence PopIn(eng::Tweens& tweens, eng::GameObject& o, float s,
                    std::vector<std::string>* log) {
    // The zero must be in place before the first frame, since the first step takes its start from
    // the object. The second step likewise starts from wherever the first one ended, 1.1 * s.
    o.transform.SetLocalScale(glm::vec3(0.0f));
    return tweens.NewSequence(o)
        .Append(tweens.Scale(o, 1.1f * s, 0.1f).SetEase(Ease::Linear).OnComplete([log] {
            log->push_back("up");
        }))
        .Append(tweens.Scale(o, s, 0.08f).SetEase(Ease::Linear).OnComplete([log] {
            log->push_back("down");
        }))
        .OnComplete([log] { log->push_back("sequence"); });
}

// With s = 2 the second step covers -0.2 in 0.08 s, so at 0.12 s the scale is 2.2 - 0.2 * 0.02 /
// 0.08 = 2.15. The log jumps from 1 to 3 in the last frame because the final step and the sequence
// complete together.
TEST_F(SequenceTest, TwoScaleStepsReachTheirValuesAtTheRightTimes) {
    std::vector<std::string> log;
    eng::Sequence seq = PopIn(tweens, *obj, 2.0f, &log);
    EXPECT_FLOAT_EQ(seq.duration(), 0.18f);
    struct Point {
        float scale;
        size_t logged;
    };
    // Every 20 ms: up to 2.2 in 0.1 s, then back to 2 in 0.08 s.
    const Point expected[] = {{0.44f, 0}, {0.88f, 0}, {1.32f, 0}, {1.76f, 0}, {2.2f, 1},
                              {2.15f, 1}, {2.1f, 1},  {2.05f, 1}, {2.0f, 3}};
    for (const Point& p : expected) {
        EXPECT_TRUE(seq.IsActive());
        Step(0.02);
        EXPECT_NEAR(scale(), p.scale, 1e-5f) << world.clock().time();
        EXPECT_EQ(log.size(), p.logged) << world.clock().time();
    }
    // Exact on purpose: the end value itself is written, not an interpolation that comes close to
    // it.
    EXPECT_EQ(scale(), 2.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"up", "down", "sequence"}));
}

TEST_F(SequenceTest, TimeLeftWhenAStepEndsCarriesIntoTheNext) {
    std::vector<std::string> log;
    PopIn(tweens, *obj, 2.0f, &log);
    // 0.06 s of the 0.1 s step gives 2.2 * 0.6 = 1.32.
    Step(0.06);
    EXPECT_NEAR(scale(), 1.32f, 1e-5f);
    Step(0.06);  // 0.1 s of the first step and 0.02 s of the second
    EXPECT_NEAR(scale(), 2.15f, 1e-5f);
    EXPECT_EQ(log.size(), 1u);
    Step(0.06);
    EXPECT_EQ(scale(), 2.0f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SequenceTest, OneLongFrameRunsEveryStepAndCallbackInOrder) {
    std::vector<std::string> log;
    PopIn(tweens, *obj, 2.0f, &log);
    // One frame far longer than the whole 0.18 s must still complete both steps in turn, as the
    // second one's start depends on the first one's end.
    Step(1.0);
    EXPECT_EQ(scale(), 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"up", "down", "sequence"}));
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(SequenceTest, EachStepReadsItsStartWhenTheSequenceReachesIt) {
    obj->transform.SetLocalScale(glm::vec3(0.0f));
    tweens.NewSequence(*obj)
        .Append(tweens.Scale(*obj, 1.0f, 0.2f).SetEase(Ease::Linear))
        .Append(tweens.MoveY(*obj, 10.0f, 1.0f).SetEase(Ease::Linear))
        .Append(tweens.Scale(*obj, 0.0f, 0.2f).SetEase(Ease::Linear));
    Step(0.1);
    // The MoveY step already exists here but has not begun, so it must pick up y = 5 later and go
    // from 5 to 10, giving 7.5 halfway. x and z keep the values set here because MoveY drives only
    // y.
    obj->transform.SetPosition({3.0f, 5.0f, 4.0f});  // moved by someone else during the first step
    Step(0.1);
    EXPECT_EQ(obj->transform.position().y, 5.0f);
    Step(0.5);
    tweentest::ExpectNear(obj->transform.position(), {3.0f, 7.5f, 4.0f});
    Step(0.5);
    EXPECT_EQ(obj->transform.position().y, 10.0f);
    // The last step finds the scale at 1, where the first step left it, so half of its 0.2 s gives
    // 0.5.
    Step(0.1);
    EXPECT_NEAR(scale(), 0.5f, 1e-5f);
    Step(0.1);
    EXPECT_EQ(scale(), 0.0f);
}

TEST_F(SequenceTest, JoinIntervalAndCallbackLayOutTheTimeline) {
    std::vector<double> calledAt;
    // The resulting timeline: move from 0 to 0.2 s with the scale joined at 0, a gap until 0.3 s,
    // the callback at 0.3 s, then the move back until 0.4 s. The joined scale is shorter than the
    // move, so it adds nothing to the length.
    eng::Sequence seq = tweens.NewSequence(*obj)
                            .Append(tweens.LocalMove(*obj, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
                            .Join(tweens.Scale(*obj, 2.0f, 0.1f).SetEase(Ease::Linear))
                            .AppendInterval(0.1f)
                            .AppendCallback([&] { calledAt.push_back(world.clock().time()); })
                            .Append(tweens.LocalMove(*obj, {0, 0, 0}, 0.1f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(seq.duration(), 0.4f);
    Step(0.1);
    EXPECT_EQ(scale(), 2.0f);
    EXPECT_FLOAT_EQ(obj->transform.localPosition().x, 0.5f);
    Step(0.1);
    EXPECT_EQ(obj->transform.localPosition().x, 1.0f);
    // At 0.25 s the timeline is inside the interval: the position holds and the callback is not
    // due.
    Step(0.05);
    EXPECT_EQ(obj->transform.localPosition().x, 1.0f);
    EXPECT_TRUE(calledAt.empty());
    Step(0.05);
    ASSERT_EQ(calledAt.size(), 1u);
    EXPECT_NEAR(calledAt[0], 0.3, 1e-9);
    Step(0.05);
    EXPECT_FLOAT_EQ(obj->transform.localPosition().x, 0.5f);
    EXPECT_TRUE(seq.IsActive());
    Step(0.05);
    EXPECT_EQ(obj->transform.localPosition().x, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, DelayPostponesTheWholeSequence) {
    obj->transform.SetLocalScale(glm::vec3(0.0f));
    eng::Sequence seq = tweens.NewSequence(*obj)
                            .Append(tweens.Scale(*obj, 1.0f, 0.2f).SetEase(Ease::Linear))
                            .SetDelay(0.1f);
    Step(0.05);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_FALSE(seq.IsPlaying());
    // 0.2 s in total less the 0.1 s delay leaves half of the 0.2 s step, hence 0.5.
    Step(0.15);  // 0.1 s past the delay
    EXPECT_TRUE(seq.IsPlaying());
    EXPECT_NEAR(scale(), 0.5f, 1e-5f);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesInItsFirstFrame) {
    int done = 0;
    // With no steps the length is zero, so the first frame already reaches the end, and the
    // completion callback still runs once.
    tweens.NewSequence(*obj).OnComplete([&] { ++done; });
    Step(0.01);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, ATweenThatStartedOrAlreadyBelongsToASequenceIsRefused) {
    // The log is shared by the whole process, so earlier entries are cleared to keep the warning
    // count exact. Echo is off only around the expected warnings and must be turned on again for
    // later tests.
    eng::Log::Clear();
    eng::Log::SetEcho(false);
    eng::Tween playing = tweens.Scale(*obj, 3.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5);
    eng::Tween step = tweens.LocalMove(*obj, {1, 0, 0}, 0.1f);
    // `playing` has already run for a frame and is refused, while `step` is accepted, so the
    // length is 0.1 s. The second sequence then refuses `step` because the first one owns it, and
    // stays empty. That makes the two warnings.
    eng::Sequence first = tweens.NewSequence(*obj).Append(playing).Append(step);
    eng::Sequence second = tweens.NewSequence(*obj).Append(step);
    eng::Log::SetEcho(true);
    int warnings = 0;
    for (const auto& e : eng::Log::Entries()) warnings += e.level == eng::Log::Level::Warning;
    EXPECT_EQ(warnings, 2);
    EXPECT_FLOAT_EQ(first.duration(), 0.1f);
    EXPECT_EQ(second.duration(), 0.0f);
    Step(0.5);
    EXPECT_EQ(scale(), 3.0f);  // the refused tween played on by itself
    EXPECT_EQ(obj->transform.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, KillStopsTheSequenceAndTheTargetsStepsInOtherSequences) {
    eng::GameObject* other = world.CreateObject("other");
    int done = 0;
    eng::Sequence mine = tweens.NewSequence(*obj)
                             .Append(tweens.Scale(*obj, 3.0f, 1.0f).SetEase(Ease::Linear))
                             .Append(tweens.LocalMove(*obj, {1, 0, 0}, 1.0f))
                             .OnComplete([&] { ++done; });
    // This sequence belongs to the other object but borrows a step that moves `obj`. Killing by
    // target must remove that step and let the rest play on.
    eng::Sequence theirs =
        tweens.NewSequence(*other)
            .Append(tweens.LocalMove(*obj, {0, 5, 0}, 0.5f).SetEase(Ease::Linear))
            .Append(tweens.Scale(*other, 2.0f, 0.5f).SetEase(Ease::Linear))
            .OnComplete([&] { done += 10; });
    Step(0.25);
    EXPECT_EQ(tweens.Kill(*obj), 4);  // my sequence, its two steps and my step in theirs
    EXPECT_FALSE(mine.IsActive());
    EXPECT_TRUE(theirs.IsActive());
    world.RunSeconds(2.0);
    // Both values froze at 0.25 s: the scale at 1 + 2 * 0.25 = 1.5, and y at half of 5. `done`
    // ends at 10, so only the other sequence completed.
    EXPECT_FLOAT_EQ(scale(), 1.5f);
    tweentest::ExpectNear(obj->transform.localPosition(), {0.0f, 2.5f, 0.0f});
    EXPECT_EQ(other->transform.localScale().x, 2.0f);
    EXPECT_EQ(done, 10);
}

TEST_F(SequenceTest, AStepWhoseTargetIsDestroyedIsSkipped) {
    eng::GameObject* other = world.CreateObject("other");
    int done = 0;
    tweens.NewSequence(*obj)
        .Append(tweens.Scale(*obj, 2.0f, 0.2f).SetEase(Ease::Linear))
        .Append(tweens.Scale(*other, 5.0f, 0.2f).OnComplete([&] { done += 100; }))
        .Append(tweens.LocalMove(*obj, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .OnComplete([&] { ++done; });
    Step(0.1);
    world.Destroy(other);
    // At 0.3 s the timeline is inside the dead step's slot. x is still 0, so a skipped step keeps
    // its time and later steps are not pulled forward; the move begins at 0.4 s.
    Step(0.2);
    EXPECT_EQ(obj->transform.localPosition().x, 0.0f);
    Step(0.2);
    EXPECT_FLOAT_EQ(obj->transform.localPosition().x, 0.5f);
    Step(0.1);
    EXPECT_EQ(obj->transform.localPosition().x, 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, ASequenceWhoseTargetIsDestroyedStopsSilently) {
    int done = 0;
    tweens.NewSequence(*obj)
        .Append(tweens.Scale(*obj, 2.0f, 0.2f).OnComplete([&] { ++done; }))
        .OnComplete([&] { ++done; });
    // Half of the step has played, so both callbacks are still outstanding when the target goes.
    Step(0.1);
    world.Destroy(obj);
    world.RunSeconds(1.0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequenceOrAddToIt) {
    int done = 0;
    // Declared before it is assigned so the lambda can capture it by reference. The callback runs
    // only during `Step`, when the handle already refers to the finished sequence.
    eng::Sequence seq;
    seq = tweens.NewSequence(*obj)
              .Append(tweens.Scale(*obj, 2.0f, 0.1f).OnComplete([&] { seq.Kill(); }))
              .Append(tweens.Scale(*obj, 5.0f, 0.1f))
              .OnComplete([&] { ++done; });
    Step(1.0);
    EXPECT_EQ(scale(), 2.0f);
    EXPECT_EQ(done, 0);

    eng::Sequence grows;
    // The callback is the only entry, so the sequence would end right there. The step appended
    // from inside it extends the timeline and uses the same frame's time: from 2 to 4 over 0.2 s,
    // it stands at 3 after 0.1 s.
    grows = tweens.NewSequence(*obj).AppendCallback([&] {
        grows.Append(tweens.Scale(*obj, 4.0f, 0.2f).SetEase(Ease::Linear)).OnComplete([&] {
            ++done;
        });
    });
    Step(0.1);
    EXPECT_NEAR(scale(), 3.0f, 1e-5f);
    Step(0.1);
    EXPECT_EQ(scale(), 4.0f);
    EXPECT_EQ(done, 1);
}

}  // namespace
