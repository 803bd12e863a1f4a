/*
 * Runs a station's waiting bar in small fixed steps and checks its fill, scale, position and
 * timing. Init ties the bar to its station and records its normal scale while hiding it, and
 * LoadNow then shows it and starts a run. During a run the bar grows in, fills, and shrinks away
 * when the time is up. The tests call Init before anything else, since the later growth returns to
 * the scale it recorded.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/SignRig.h"

using fixture::SignRig;

namespace {

// Changes are seen only at the end of a step, so measured times may be late by up to one frame.
constexpr double kFrame = SignRig::kStep;

TEST(WaitingBar, InitHidesTheBarTintsItGreenAndRecordsItsScale) {
    SignRig rig;
    Waiting* bar = rig.Bar();
    bar->Init(rig.target, true);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(bar->fillImg->color, eng::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(bar->m_orgscale.x, 0.8f);
    EXPECT_EQ(bar->target.get(), rig.target);
}

TEST(WaitingBar, FillsFromATenthAndIsFullATenthEarlyThenShrinks) {
    SignRig rig;
    Waiting* bar = rig.Bar();
    bar->Init(rig.target, true);
    // Starting from zero makes the growth visible: the scale must come back to the 0.8 that Init
    // recorded.
    bar->gameObject().transform.SetLocalScale(glm::vec3(0.0f));
    const double start = rig.Now();
    bar->LoadNow(0.7f);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    rig.Frames(1);
    // The fill is 0.1 plus the elapsed share of the time, so it is full after 0.9 x 0.7 = 0.63 s,
    // while loading lasts the whole 0.7 s.
    EXPECT_NEAR(bar->fillImg->fillAmount(), 0.1f + kFrame / 0.7, 1e-4);
    const double full = rig.RunUntil([&] { return bar->fillImg->fillAmount() >= 1.0f; });
    EXPECT_NEAR(full - start, 0.63, kFrame + 1e-6);
    EXPECT_TRUE(bar->loading);
    EXPECT_FLOAT_EQ(bar->gameObject().transform.localScale().x, 0.8f) << "grown in within 0.2 s";
    const double done = rig.RunUntil([&] { return !bar->loading; });
    EXPECT_NEAR(done - start, 0.7, kFrame + 1e-6);
    EXPECT_FLOAT_EQ(bar->curtime, 0.0f);
    // The shrinking takes 0.1 s, with one frame to spare.
    rig.Seconds(0.1 + kFrame);
    EXPECT_FLOAT_EQ(bar->gameObject().transform.localScale().x, 0.0f);
    EXPECT_TRUE(bar->gameObject().activeSelf()) << "idle bars stay active at scale zero";
}

TEST(WaitingBar, ZeroTimeFillsAndShrinksOnTheNextFrame) {
    SignRig rig;
    Waiting* bar = rig.Bar();
    bar->Init(rig.target, true);
    bar->LoadNow(0.0f);
    rig.Frames(1);
    EXPECT_FALSE(bar->loading);
    EXPECT_FLOAT_EQ(bar->fillImg->fillAmount(), 1.0f);
}

TEST(WaitingBar, LoadNowDuringARunStartsOver) {
    SignRig rig;
    Waiting* bar = rig.Bar();
    bar->Init(rig.target, true);
    bar->LoadNow(0.7f);
    rig.Seconds(0.5);
    bar->LoadNow(0.7f);
    EXPECT_FLOAT_EQ(bar->curtime, 0.0f);
    // The two halves make 1.0 s, longer than the 0.7 s run, so the bar can still be loading only
    // if the second call started over.
    rig.Seconds(0.5);
    EXPECT_TRUE(bar->loading);
}

TEST(WaitingBar, PauseGoOnAndJump) {
    SignRig rig;
    Waiting* bar = rig.Bar();
    bar->Init(rig.target, true);
    bar->LoadNow(1.0f);
    rig.Seconds(0.3);
    bar->Pause();
    const float held = bar->curtime;
    rig.Seconds(0.3);
    EXPECT_FLOAT_EQ(bar->curtime, held);
    // The jump puts the fill back to a tenth but not the elapsed time, which goes on from the held
    // value after GoOn.
    bar->SetJump();
    EXPECT_FLOAT_EQ(bar->fillImg->fillAmount(), 0.1f);
    bar->GoOn();
    rig.Frames(1);
    EXPECT_GT(bar->curtime, held);
}

TEST(WaitingBar, StandsAboveItsStationAndRaisedBarsHigher) {
    struct Case {
        bool raised;
        float height;
        float want;
    };
    // A raised bar stands 0.5 higher. With the station at y 0.5, a height of 2 gives y 2.5, or 3.0
    // when raised.
    const Case cases[] = {{false, 2.0f, 2.0f}, {true, 2.0f, 2.5f}, {true, 3.0f, 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        SignRig rig;
        rig.gm->等待ui高度 = c.height;
        Waiting* bar = rig.Bar();
        bar->Init(rig.target, true);
        bar->Higher(c.raised);
        bar->LoadNow(5.0f);
        rig.Frames(1);
        const glm::vec3 p = bar->gameObject().transform.position();
        EXPECT_FLOAT_EQ(p.x, 1.0f);
        EXPECT_FLOAT_EQ(p.y, 0.5f + c.want);
        EXPECT_FLOAT_EQ(p.z, 2.0f);
    }
}

TEST(WaitingBar, StaysWhereItWasWhenItsStationIsGone) {
    SignRig rig;
    Waiting* bar = rig.Bar();
    bar->Init(rig.target, true);
    bar->LoadNow(5.0f);
    rig.Frames(1);
    const glm::vec3 before = bar->gameObject().transform.position();
    // With its station destroyed the bar has nothing to follow, so it must keep its last position
    // and go on loading.
    rig.g.world.Destroy(rig.target);
    rig.Frames(3);
    EXPECT_EQ(bar->gameObject().transform.position(), before);
    EXPECT_TRUE(bar->loading);
}

}  // namespace
