#include <gtest/gtest.h>

#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

// The game manager with a level that has a station and room for customers, so that the spawn
// timer keeps running.
struct FrameStep : ::testing::Test {
    GameTestWorld t;
    Gamemanager* gm = nullptr;
    LevelData* level = nullptr;

    void SetUp() override {
        gm = t.MakeManager();
        level = t.MakeLevel(0);
        level->InitLevelData(gm);
        level->m_curMaxnum = 2;
        t.AddStation(level, WokerType::m_wt1);
    }
    void Frame(double seconds) { t.world.Frame(seconds); }
};

TEST_F(FrameStep, ALongFrameRunsOneMatchingPassAndAtMostOneSpawnAttempt) {
    gm->m_timer = 0.1f;
    Frame(0.3);
    EXPECT_EQ(gm->matchingPasses, 1);
    EXPECT_EQ(gm->spawnAttempts, 1);
    // Each timer is set back to its full interval, not the interval minus the overshoot.
    EXPECT_FLOAT_EQ(gm->m_timer2, 0.05f);
    EXPECT_FLOAT_EQ(gm->m_timer, gm->顾客产生间隔);
    Frame(0.3);
    EXPECT_EQ(gm->matchingPasses, 2);
    EXPECT_EQ(gm->spawnAttempts, 1);
}

TEST_F(FrameStep, TheFirstPassRunsAtOnceAndTheFirstSpawnAfterFourTenths) {
    t.world.RunFrames(1);
    EXPECT_EQ(gm->matchingPasses, 1);
    EXPECT_EQ(gm->spawnAttempts, 0);
    t.world.RunFrames(46);  // 47 frames of 1/120 s: 0.392 s
    EXPECT_EQ(gm->spawnAttempts, 0);
    t.world.RunFrames(2);  // 0.408 s
    EXPECT_EQ(gm->spawnAttempts, 1);
}

TEST_F(FrameStep, TheMatchingPassRunsAtMostTwentyTimesASecond) {
    // At 120 frames a second a pass comes every 6 frames (0.05 s), or every 7 when the float
    // countdown lands a hair above zero on the sixth; never sooner.
    std::vector<int> passFrames;
    for (int frame = 1; frame <= 240; ++frame) {
        const int64_t before = gm->matchingPasses;
        t.world.RunFrames(1);
        ASSERT_LE(gm->matchingPasses - before, 1);
        if (gm->matchingPasses > before) passFrames.push_back(frame);
    }
    ASSERT_GE(passFrames.size(), 2u);
    EXPECT_EQ(passFrames[0], 1);
    for (size_t i = 1; i < passFrames.size(); ++i) {
        const int gap = passFrames[i] - passFrames[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << "gap " << gap << " before frame " << passFrames[i];
    }
    EXPECT_LE(passFrames.size(), 40u);
    EXPECT_EQ(gm->spawnAttempts, 1);  // at 0.4 s; the next at 2.4 s
}

TEST_F(FrameStep, TheSpawnCountdownStandsStillWhileSpawningIsOff) {
    gm->m_timer = 1.0f;
    Frame(0.25);
    EXPECT_FLOAT_EQ(gm->m_timer, 0.75f);
    gm->m_canCreate = false;
    for (int i = 0; i < 100; ++i) Frame(0.1);  // ten seconds
    EXPECT_FLOAT_EQ(gm->m_timer, 0.75f);
    EXPECT_EQ(gm->spawnAttempts, 0);
    gm->m_canCreate = true;
    Frame(0.5);
    EXPECT_FLOAT_EQ(gm->m_timer, 0.25f);
    Frame(0.25);
    EXPECT_EQ(gm->spawnAttempts, 1);
}

TEST_F(FrameStep, ALevelWithoutStationsStopsSpawningUntilOneRegisters) {
    level->m_havemachine = false;
    gm->m_timer = 0.01f;
    Frame(0.02);
    EXPECT_EQ(gm->spawnAttempts, 1);
    EXPECT_FALSE(gm->m_canCreate);
    const float stopped = gm->m_timer;
    Frame(5.0);
    EXPECT_EQ(gm->spawnAttempts, 1);
    EXPECT_FLOAT_EQ(gm->m_timer, stopped);
    t.AddStation(level, WokerType::m_wt1);
    EXPECT_TRUE(gm->m_canCreate);
}

TEST_F(FrameStep, AFullLevelStopsSpawningUntilACustomerLeaves) {
    eng::GameObject* a = t.world.CreateObject("a");
    eng::GameObject* b = t.world.CreateObject("b");
    gm->m_cusList = {a, b};
    gm->m_timer = 0.01f;
    Frame(0.02);
    EXPECT_FALSE(gm->m_canCreate);
    EXPECT_FLOAT_EQ(gm->m_timer, gm->顾客产生间隔)
        << "set back before the attempt found the level full";
    Frame(3.0);
    EXPECT_EQ(gm->spawnAttempts, 1);
    gm->RemoveCus(a);
    EXPECT_TRUE(gm->m_canCreate);
    // The next attempt comes a full interval later.
    Frame(1.99);
    EXPECT_EQ(gm->spawnAttempts, 1);
    Frame(0.02);
    EXPECT_EQ(gm->spawnAttempts, 2);
    EXPECT_TRUE(gm->m_canCreate) << "one customer present, cap 2";
}

TEST_F(FrameStep, WithoutALevelObjectTheAttemptStopsSpawning) {
    t.world.Destroy(&level->gameObject());
    gm->m_timer = 0.01f;
    Frame(0.02);
    EXPECT_FALSE(gm->m_canCreate);
}

}  // namespace
