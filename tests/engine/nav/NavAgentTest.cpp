#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

// Distance on the ground plane; height is left out, so a difference in y alone counts as zero.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A 20 x 30 m floor at height 0, as the game's levels have, with the world stepped at the
// headless fixed step (1/120 s).
class NavAgentTest : public ::testing::Test {
protected:
    // The log is shared by the whole program and TearDown reads it, so it is emptied before
    // anything else. BuildNow finishes the mesh at once; without it the mesh would be built over
    // the following frames and agents would not be placed straight away.
    void SetUp() override {
        Log::Clear();
        nav.BuildFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
        nav.BuildNow();
    }
    // Any error logged during a test fails it. A test that provokes an error on purpose has to
    // clear the log before it returns.
    void TearDown() override { EXPECT_TRUE(Log::Errors().empty()); }

    // The position is set before the agent is added, so the agent finds the character at its
    // starting point. The object belongs to the world, and the pointer is valid only until the
    // object is destroyed.
    NavAgent* Spawn(const glm::vec3& at, float speed = 2.0f, const std::string& name = "walker") {
        GameObject* o = world.CreateObject(name);
        o->transform.SetPosition(at);
        NavAgent* a = o->AddComponent<NavAgent>();
        a->speed = speed;
        return a;
    }
    static glm::vec3 Pos(const NavAgent* a) { return a->transform().position(); }

    // Steps frames until done() holds or the time runs out; returns the seconds it took or -1.
    double RunUntil(const std::function<bool()>& done, double seconds) {
        // A frame is stepped before the condition is looked at, so success gives a time above zero
        // and callers can test for that. The condition runs once after each frame, which lets
        // callers gather measurements inside it. The limit is in world time, not real time.
        const double start = world.clock().time();
        while (world.clock().time() - start < seconds) {
            world.RunFrames(1);
            if (done()) return world.clock().time() - start;
        }
        return -1.0;
    }

    // Has to stay above nav, because members are initialised in the order they are declared and
    // nav is obtained from this world.
    World world;
    NavWorld& nav = world.Install<NavWorld>(eng::World::Phase::Navigation);
};

TEST_F(NavAgentTest, WalksAroundAWallAndArrivesWithinArrivalDistance) {
    // A wall across the middle with gaps at both ends; start and target face each other through it.
    const glm::vec3 wallCenter(0.0f, 1.0f, 0.0f), wallHalf(6.0f, 1.0f, 0.25f);
    nav.AddObstacleBox(wallCenter, wallHalf);
    nav.BuildNow();
    NavAgent* a = Spawn({0.0f, 0.0f, -4.0f});
    const glm::vec3 target(0.0f, 0.0f, 4.0f);
    ASSERT_TRUE(a->SetDestination(target));
    EXPECT_TRUE(a->hasPath());

    world.RunFrames(8);  // two steps of the crowd (1/30 s each): the path is found
    // The path goes round the wall end: at least from (0,-4) to (6.25,0) and on to (0,4).
    const float around = 2.0f * std::sqrt(6.5f * 6.5f + 4.0f * 4.0f);
    EXPECT_GT(a->remainingDistance(), around - 0.8f);

    float walked = 0.0f;
    glm::vec3 last = Pos(a);
    const double took = RunUntil(
        [&] {
            const glm::vec3 p = Pos(a);
            walked += Flat(p, last);
            last = p;
            // Never inside the wall (nor its clearance, give or take a cell).
            EXPECT_FALSE(std::fabs(p.x) < wallHalf.x + 0.1f && std::fabs(p.z) < wallHalf.z + 0.1f)
                << p.x << "," << p.z;
            return a->arrived();
        },
        20.0);
    ASSERT_GT(took, 0.0) << "stuck at " << Pos(a).x << "," << Pos(a).z;
    // The game's arrival test: straight-line 3D distance below 0.3, target height counted as 0.
    EXPECT_LT(glm::length(Pos(a) - target), 0.3f);
    EXPECT_NEAR(Pos(a).y, 0.0f, 1e-6f);
    EXPECT_GT(walked, around - 0.8f);
    EXPECT_LT(took, walked / 2.0f + 2.0);
    EXPECT_LT(a->remainingDistance(), 0.3f);

    // Standing there it stays put.
    const glm::vec3 rest = Pos(a);
    world.RunSeconds(2.0);
    EXPECT_LT(Flat(Pos(a), rest), 1e-4f);
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
}

// Ten characters sent to ten markers 0.8 apart all get within arrival distance and stay there,
// whether their paths cross or not.
TEST_F(NavAgentTest, TenAgentsReachTenSpotsPointEightApart) {
    // The starts lie 1 m apart and the markers 0.8 m apart. With crossed set, agent i goes to
    // marker 9 - i, so the leftmost start gets the rightmost marker. The last case starts only 2.5
    // m in front of the markers, leaving little room to sort out the crossing.
    const struct {
        const char* name;
        bool crossed;
        float startZ;
    } cases[] = {
        {"side by side", false, -8.0f},
        {"crossing paths", true, -8.0f},
        {"starting close", true, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps the ten agents of the case before from standing on the
        // markers.
        World w;
        NavWorld& n = w.Install<NavWorld>(eng::World::Phase::Navigation);
        n.BuildFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
        n.AddObstacleBox({0.0f, 0.5f, 7.0f}, {4.0f, 0.5f, 0.5f});  // a counter behind the markers
        n.BuildNow();
        std::vector<NavAgent*> agents;
        std::vector<glm::vec3> spots;
        for (int i = 0; i < 10; ++i) {
            GameObject* o = w.CreateObject("customer" + std::to_string(i));
            o->transform.SetPosition({-4.5f + 1.0f * float(i), 0.0f, c.startZ});
            agents.push_back(o->AddComponent<NavAgent>());
            agents.back()->speed = 2.0f;
            spots.emplace_back(-3.6f + 0.8f * float(i), 0.0f, 5.5f);
        }
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(agents[i]->SetDestination(spots[c.crossed ? 9 - i : i]));
        // All ten have to be close enough in the same frame; an agent that reached its marker and
        // was then pushed away counts as not there.
        auto allThere = [&] {
            for (int i = 0; i < 10; ++i) {
                if (glm::length(agents[i]->transform().position() - spots[c.crossed ? 9 - i : i]) >=
                    0.3f)
                    return false;
            }
            return true;
        };
        bool arrived = false;
        // Gives up after 2400 frames, which is 20 seconds at 120 frames a second.
        for (int f = 0; f < 120 * 20 && !arrived; ++f) {
            w.RunFrames(1);
            arrived = allThere();
        }
        // Runs before the assertion on arrived, so a timeout first reports which agents fell short
        // and where they stand.
        for (int i = 0; i < 10; ++i) {
            const glm::vec3 p = agents[i]->transform().position();
            EXPECT_LT(glm::length(p - spots[c.crossed ? 9 - i : i]), 0.3f)
                << "agent " << i << " at " << p.x << "," << p.z;
        }
        ASSERT_TRUE(arrived);
        // They keep their spots.
        w.RunSeconds(3.0);
        EXPECT_TRUE(allThere());
    }
}

TEST_F(NavAgentTest, SwitchedOffAndOnWalksFromWhereTheCharacterWasPut) {
    NavAgent* a = Spawn({-5.0f, 0.0f, -10.0f});
    ASSERT_TRUE(a->SetDestination({-5.0f, 0.0f, 10.0f}));
    world.RunSeconds(2.0);
    const glm::vec3 midway = Pos(a);
    // At 2 m/s two seconds cover close to 4 m from z = -10, so passing -8 shows that the agent was
    // truly walking before it is switched off.
    ASSERT_GT(midway.z, -8.0f);

    // SetEnabled takes effect inside the call: the lines below see the agent off the mesh, without
    // path or velocity, before another frame has run. Setting the enabled field directly waits for
    // the next step instead.
    a->SetEnabled(false);
    EXPECT_FALSE(a->enabled);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->SetDestination({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
    world.RunSeconds(0.5);
    // Exact equality, because a switched-off agent must not write to the transform at all.
    EXPECT_EQ(Pos(a), midway);  // left where it is
    // Moved by other means (a tween, a warp) while off.
    const glm::vec3 elsewhere(6.0f, 0.0f, 2.0f);
    a->transform().SetPosition(elsewhere);
    world.RunSeconds(0.5);
    EXPECT_EQ(Pos(a), elsewhere);

    // The agent is placed at the position the transform has now, not at the one it had when it was
    // switched off, and the old destination is gone.
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());  // no target until the next destination
    world.RunSeconds(0.5);
    EXPECT_LT(Flat(Pos(a), elsewhere), 1e-4f);

    const glm::vec3 target(6.0f, 0.0f, -6.0f);
    ASSERT_TRUE(a->SetDestination(target));
    // A quarter of a second at 2 m/s covers at most 0.5 m. An agent still simulated from its old
    // place near x = -5 would show up about 11 m away.
    world.RunFrames(30);
    EXPECT_LT(Flat(Pos(a), elsewhere), 0.5f);  // walking away from the new place, not the old
    EXPECT_LT(Pos(a).z, elsewhere.z);
    ASSERT_GT(RunUntil([&] { return a->arrived(); }, 10.0), 0.0);
    EXPECT_LT(glm::length(Pos(a) - target), 0.3f);
}

TEST_F(NavAgentTest, SwitchedOnOffTheMeshIsPutOnItsNearestPoint) {
    NavAgent* a = Spawn({0.0f, 0.0f, 0.0f});
    a->SetEnabled(false);
    nav.AddObstacleBox({0.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 1.0f});
    nav.BuildNow();
    // The box reaches from -1 to 1 on x, so its +x side is the nearest way out. The mesh keeps
    // 0.25 clear of obstacles, which puts the nearest point at 1.25; the tolerance allows for the
    // size of the mesh cells.
    a->transform().SetPosition({0.8f, 0.0f, 0.0f});  // inside the box now
    a->SetEnabled(true);
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(Pos(a).x, 1.25f, 0.12f);
    EXPECT_NEAR(Pos(a).z, 0.0f, 0.12f);
}

// Stopping is a pause and not a reset: path and destination stay, the distance still to go is
// still reported, and clearing the flag is enough to go on.
TEST_F(NavAgentTest, StopKeepsTheDestinationAndResumeWalksOn) {
    NavAgent* a = Spawn({0.0f, 0.0f, -10.0f});
    const glm::vec3 target(0.0f, 0.0f, 8.0f);
    ASSERT_TRUE(a->SetDestination(target));
    world.RunSeconds(1.5);
    // Makes sure the agent is close to its full speed of 2, so that the drop to zero one frame
    // later means something.
    ASSERT_GT(glm::length(a->velocity()), 1.5f);

    a->isStopped = true;
    world.RunFrames(1);
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));  // stops at once, no braking
    const glm::vec3 stoppedAt = Pos(a);
    world.RunSeconds(2.0);
    EXPECT_LT(Flat(Pos(a), stoppedAt), 1e-4f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->destination(), target);
    // Nothing stands in the way, so the path is a straight line and its length equals the ground
    // distance.
    EXPECT_NEAR(a->remainingDistance(), Flat(stoppedAt, target), 0.05f);

    a->isStopped = false;
    ASSERT_GT(RunUntil([&] { return a->arrived(); }, 15.0), 0.0);
    EXPECT_LT(glm::length(Pos(a) - target), 0.3f);

    // A new destination given while stopped is kept for the resume.
    a->isStopped = true;
    const glm::vec3 next(4.0f, 0.0f, 8.0f);
    ASSERT_TRUE(a->SetDestination(next));
    // The new target is 4 m away, so a second of walking would take the agent far beyond the 0.1
    // allowed below.
    world.RunSeconds(1.0);
    EXPECT_LT(Flat(Pos(a), target), 0.1f);
    a->isStopped = false;
    ASSERT_GT(RunUntil([&] { return a->arrived(); }, 10.0), 0.0);
    EXPECT_LT(glm::length(Pos(a) - next), 0.3f);
}

TEST_F(NavAgentTest, SpeedIsTheMaximumAndChangesApplyWhileWalking) {
    NavAgent* a = Spawn({0.0f, 0.0f, -12.0f});
    ASSERT_TRUE(a->SetDestination({0.0f, 0.0f, 12.0f}));
    // Goes down and then up, so both slowing and speeding up in mid-walk are covered. All three
    // steps together take less than 10 m of the 24 m walk, so the agent does not begin to brake
    // for its target.
    const struct { float speed; } steps[] = {{2.0f}, {1.0f}, {3.5f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.speed);
        a->speed = s.speed;
        // The largest change, from 1 to 3.5, takes about 0.3 seconds at an acceleration of 8, so
        // the measurement below starts at a steady speed.
        world.RunSeconds(1.0);  // settle (acceleration 8)
        float fastest = 0.0f;
        const glm::vec3 from = Pos(a);
        for (int f = 0; f < 60; ++f) {
            const glm::vec3 before = Pos(a);
            world.RunFrames(1);
            // Metres in one frame times 120 frames a second gives metres per second.
            fastest = std::max(fastest, Flat(Pos(a), before) * 120.0f);
        }
        EXPECT_LE(fastest, s.speed * 1.001f);
        // The 60 frames last half a second, so doubling the distance gives the average speed.
        EXPECT_NEAR(Flat(Pos(a), from) * 2.0f, s.speed, 0.05f * s.speed);
    }
}

// The crowd steps every 1/30 s; on the frames between, a walking character is carried on at its
// velocity, so that it moves on every frame, never faster than its speed, and stops where it is
// shown rather than where the crowd last had it.
TEST_F(NavAgentTest, WalkingIsSmoothAtAnyFrameRateAndStopsWhereItIsShown) {
    for (const int fps : {120, 144, 60, 30}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        world.clock().SetFixedStep(Clock::kTicksPerSecond / fps);
        NavAgent* a = Spawn({-2.0f, 0.0f, -12.0f});
        ASSERT_TRUE(a->SetDestination({-2.0f, 0.0f, 12.0f}));
        world.RunSeconds(1.0);  // up to speed (acceleration 8)
        const float dt = 1.0f / float(fps);
        float slowest = 1e9f, fastest = 0.0f;
        for (int f = 0; f < fps; ++f) {
            const glm::vec3 before = Pos(a);
            world.RunFrames(1);
            const float moved = Pos(a).z - before.z;
            slowest = std::min(slowest, moved);
            fastest = std::max(fastest, moved);
        }
        EXPECT_GT(slowest, 0.9f * a->speed * dt);
        EXPECT_LE(fastest, 1.01f * a->speed * dt);
        // Stopped on each frame of a step of the crowd in turn (the pauses last whole steps).
        for (int k = 0; k < (fps + 29) / 30; ++k) {
            world.RunFrames(1);
            const glm::vec3 shown = Pos(a);
            a->isStopped = true;
            world.RunSeconds(0.2);
            EXPECT_LT(Flat(Pos(a), shown), 0.01f) << Pos(a).z << " shown at " << shown.z;
            a->isStopped = false;
            world.RunSeconds(0.5);
        }
        world.Destroy(&a->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(NavAgentTest, FacesWhereItWalksUnlessTurningIsOff) {
    NavAgent* turning = Spawn({-6.0f, 0.0f, -10.0f});
    NavAgent* fixed = Spawn({6.0f, 0.0f, -10.0f});
    // With this off the agent still moves the character but leaves its facing alone, which is why
    // forward stays on +z while it walks towards -x.
    fixed->updateRotation = false;
    ASSERT_TRUE(turning->SetDestination({4.0f, 0.0f, -10.0f}));       // towards +x
    ASSERT_TRUE(fixed->SetDestination({6.0f - 4.0f, 0.0f, -10.0f}));  // towards -x
    world.RunSeconds(0.5);
    EXPECT_NEAR(turning->transform().forward().x, 1.0f, 0.01f);
    EXPECT_NEAR(fixed->transform().forward().z, 1.0f, 1e-5f);
    // Turning is gradual at the agent's angular speed: a half turn at 180 deg/s takes a second.
    turning->angularSpeed = 180.0f;
    // The agent faces +x at this point, so the new target behind it asks for a half turn.
    ASSERT_TRUE(turning->SetDestination({-9.0f, 0.0f, -10.0f}));
    world.RunSeconds(0.25);
    const glm::vec3 f = turning->transform().forward();
    // A quarter of a second at 180 deg/s turns 45 degrees, which leaves forward.x at about 0.7. A
    // turn done at once would already give -1.
    EXPECT_GT(f.x, 0.2f);  // still more than a quarter turn from -x
    world.RunSeconds(1.5);
    EXPECT_NEAR(turning->transform().forward().x, -1.0f, 0.02f);
}

// Agent and mesh may come in either order. An agent without a mesh keeps its destination and
// stands still, and it starts to walk by itself once a mesh has been built.
TEST_F(NavAgentTest, AgentMadeBeforeTheMeshIsPlacedWhenTheMeshIsBuilt) {
    nav.Clear();
    NavAgent* a = Spawn({2.0f, 0.0f, -3.0f});
    const glm::vec3 target(-2.0f, 0.0f, 5.0f);
    // Accepted although there is nothing to walk on yet, unlike the same call on a switched-off
    // agent, which is refused.
    EXPECT_TRUE(a->SetDestination(target));  // remembered until the mesh exists
    world.RunSeconds(0.5);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(Pos(a), glm::vec3(2.0f, 0.0f, -3.0f));

    // No BuildNow here: the frames stepped by RunUntil do the building and the walking.
    nav.BuildFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);  // built over the next frames
    ASSERT_GT(RunUntil([&] { return a->arrived(); }, 10.0), 0.0);
    EXPECT_TRUE(nav.meshUpToDate());
    EXPECT_LT(glm::length(Pos(a) - target), 0.3f);
}

TEST_F(NavAgentTest, ObstaclePutInTheWayIsWalkedAroundWithoutStallingTheFrames) {
    NavAgent* a = Spawn({0.0f, 0.0f, -12.0f});
    const glm::vec3 target(0.0f, 0.0f, 10.0f);
    ASSERT_TRUE(a->SetDestination(target));
    // After one second the agent is still about 10 m short of the box, so it has time to take a
    // new route before reaching it.
    world.RunSeconds(1.0);
    const glm::vec3 boxCenter(0.0f, 0.5f, 0.0f), boxHalf(3.0f, 0.5f, 0.5f);
    nav.AddObstacleBox(boxCenter, boxHalf);
    // The change is only noted here; the rebuild is spread over the coming frames while agents go
    // on walking.
    EXPECT_FALSE(nav.meshUpToDate());
    int frames = 0;
    while (!nav.meshUpToDate()) {
        world.RunFrames(1);
        ++frames;
    }
    EXPECT_LE(frames, 4);  // a few tiles per frame
    const double took = RunUntil(
        [&] {
            const glm::vec3 p = Pos(a);
            // Checked in each frame of the walk, since looking at the end position alone would
            // miss an agent that cut through the box.
            EXPECT_FALSE(std::fabs(p.x) < boxHalf.x + 0.1f && std::fabs(p.z) < boxHalf.z + 0.1f)
                << p.x << "," << p.z;
            return a->arrived();
        },
        20.0);
    ASSERT_GT(took, 0.0);
    EXPECT_LT(glm::length(Pos(a) - target), 0.3f);
}

TEST_F(NavAgentTest, ObstaclePutOverAStandingAgentPushesItOut) {
    NavAgent* a = Spawn({0.0f, 0.0f, 0.0f});
    world.RunFrames(1);
    nav.AddObstacleBox({0.3f, 0.5f, 0.0f}, {1.0f, 0.5f, 1.0f});
    nav.BuildNow();
    world.RunFrames(8);  // two steps of the crowd (1/30 s each)
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(Pos(a).x, -0.95f, 0.12f);
    ASSERT_TRUE(a->SetDestination({5.0f, 0.0f, 0.0f}));
    ASSERT_GT(RunUntil([&] { return a->arrived(); }, 10.0), 0.0);
}

TEST_F(NavAgentTest, DestinationsFarFromTheMeshAreRefused) {
    NavAgent* a = Spawn({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a->SetDestination({3.0f, 0.0f, 3.0f}));
    // The floor ends at x = 10, so this point is 30 m outside. A refusal changes nothing: the
    // earlier destination and its path stay in force.
    EXPECT_FALSE(a->SetDestination({40.0f, 0.0f, 0.0f}));
    EXPECT_EQ(a->destination(), glm::vec3(3.0f, 0.0f, 3.0f));  // the old path stands
    EXPECT_TRUE(a->hasPath());
    // Just beyond the floor's edge is fine: the nearest point inside is used.
    ASSERT_TRUE(a->SetDestination({10.5f, 0.0f, 0.0f}));
    ASSERT_GT(RunUntil([&] { return a->arrived(); }, 10.0), 0.0);
    // The mesh stops short of the floor's edge by the agent's clearance, so the nearest point to
    // 10.5 is near 9.7.
    EXPECT_NEAR(Pos(a).x, 9.7f, 0.06f);
    // Measured to the point actually walked to; measured to 10.5 it would still be about 0.8.
    EXPECT_LT(a->remainingDistance(), 0.1f);

    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    // Without a path the distance reads zero, so code that waits for a small remaining distance
    // should look at hasPath as well.
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, AgentsPassEachOtherWithoutOverlapping) {
    NavAgent* a = Spawn({0.0f, 0.0f, -6.0f});
    // The slight sideways offset keeps the two from meeting exactly head-on.
    NavAgent* b = Spawn({0.05f, 0.0f, 6.0f});
    ASSERT_TRUE(a->SetDestination({0.0f, 0.0f, 6.0f}));
    ASSERT_TRUE(b->SetDestination({0.0f, 0.0f, -6.0f}));
    float closest = 100.0f;
    const double took = RunUntil(
        [&] {
            // Sampled after each frame, so the smallest gap of the whole walk is caught and not
            // just the one at the end.
            closest = std::min(closest, Flat(Pos(a), Pos(b)));
            return a->arrived() && b->arrived();
        },
        20.0);
    ASSERT_GT(took, 0.0);
    // Two agents of radius 0.25 touch at 0.5 between centres; 0.05 of overlap is tolerated while
    // they squeeze past.
    EXPECT_GT(closest, 2.0f * 0.25f - 0.05f);
}

// Agents that meet head-on in a passage too narrow for two would hold each other there for
// ever; one of them, stuck, walks through the others, and everyone gets where they were going.
TEST_F(NavAgentTest, AgentsMeetingHeadOnInAPassageTooNarrowForTwoAllGetThrough) {
    const struct {
        const char* name;
        int up, down;  // agents walking through the passage each way
        float speed;
    } cases[] = {{"one against one", 1, 1, 2.0f},
                 {"one against one, fast", 1, 1, 4.0f},
                 {"two against one", 2, 1, 2.0f},
                 {"two against two", 2, 2, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        NavWorld& n = w.Install<NavWorld>(eng::World::Phase::Navigation);
        n.BuildFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
        // A passage 0.8 wide and 3 long through a wall across the floor: room for one agent.
        n.AddObstacleBox({-5.2f, 0.5f, 0.0f}, {4.8f, 0.5f, 1.5f});
        // The boxes end at x = -0.4 and x = 0.4, since 5.2 - 4.8 is 0.4. Bodies are 0.5 wide, so
        // two of them would need 1.0 and cannot pass side by side in the 0.8 gap.
        n.AddObstacleBox({5.2f, 0.5f, 0.0f}, {4.8f, 0.5f, 1.5f});
        n.BuildNow();
        std::vector<std::pair<NavAgent*, glm::vec3>> walkers;
        const auto add = [&](float z, float toZ, float x) {
            GameObject* o = w.CreateObject("walker");
            o->transform.SetPosition({x, 0.0f, z});
            NavAgent* a = o->AddComponent<NavAgent>();
            a->speed = c.speed;
            walkers.push_back({a, {x, 0.0f, toZ}});
        };
        // The agents of a group start 0.7 apart in z and 0.4 apart in x, and each aims for its own
        // x on the other side. The second one going up walks from (0.4, -4.2) to (0.4, 4).
        for (int i = 0; i < c.up; ++i) add(-3.5f - 0.7f * float(i), 4.0f, 0.4f * float(i));
        for (int i = 0; i < c.down; ++i) add(3.5f + 0.7f * float(i), -4.0f, -0.4f * float(i));
        w.RunFrames(1);
        for (auto& [a, to] : walkers) ASSERT_TRUE(a->SetDestination(to));
        // Being arrived is not enough by itself; the position is compared with the wanted target
        // too, so an agent that came to rest elsewhere does not count.
        const auto allThere = [&] {
            for (auto& [a, to] : walkers)
                if (!a->arrived() || Flat(Pos(a), to) > 0.3f) return false;
            return true;
        };
        bool done = false;
        // The limit is 3600 frames, which is 30 seconds of world time.
        for (int f = 0; f < 120 * 30 && !done; ++f) {
            w.RunFrames(1);
            done = allThere();
        }
        EXPECT_TRUE(done) << "an agent is still short of its destination after 30 s";
    }
}

// An arrived agent still holds on to its destination: when something moves it away, it returns
// without a new SetDestination.
TEST_F(NavAgentTest, RestingAgentPushedOffItsSpotWalksBack) {
    NavAgent* keeper = Spawn({0.0f, 0.0f, -2.0f});
    const glm::vec3 spot(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(keeper->SetDestination(spot));
    ASSERT_GT(RunUntil([&] { return keeper->arrived(); }, 5.0), 0.0);
    // Another character is switched on right next to it: the overlap pushes both apart.
    NavAgent* intruder = Spawn({0.1f, 0.0f, 0.0f});
    world.RunFrames(10);
    EXPECT_GT(Flat(Pos(keeper), spot), 0.15f);
    world.RunSeconds(3.0);
    EXPECT_TRUE(keeper->arrived());
    EXPECT_LT(Flat(Pos(keeper), spot), 0.1f);
    // The keeper regains its spot without standing inside the other: touching distance is 0.5, and
    // 0.05 is allowed for.
    EXPECT_GT(Flat(Pos(intruder), Pos(keeper)), 0.45f);
}

TEST_F(NavAgentTest, DestroyedOrDeactivatedCharactersLeaveTheCrowd) {
    NavAgent* a = Spawn({0.0f, 0.0f, 0.0f});
    NavAgent* b = Spawn({2.0f, 0.0f, 0.0f});
    world.RunFrames(1);
    EXPECT_EQ(nav.placedAgentCount(), 2);

    // The agent is taken out of the crowd although neither it nor its object is destroyed; the
    // count is read after a frame.
    b->gameObject().SetActive(false);
    world.RunFrames(1);
    EXPECT_EQ(nav.placedAgentCount(), 1);
    // Moved while inactive, so the check after reactivation shows that the agent is placed again
    // from the transform and not from its last place in the crowd.
    b->transform().SetPosition({3.0f, 0.0f, 3.0f});
    b->gameObject().SetActive(true);
    world.RunFrames(1);
    EXPECT_EQ(nav.placedAgentCount(), 2);
    EXPECT_LT(Flat(Pos(b), {3.0f, 0.0f, 3.0f}), 1e-4f);

    ASSERT_TRUE(a->SetDestination({0.0f, 0.0f, 5.0f}));
    // Destroyed in the middle of a walk, and the count drops without a frame in between. The
    // pointer a must not be used from here on; the second of frames that follows shows that the
    // crowd no longer needs it either.
    world.Destroy(&a->gameObject());
    EXPECT_EQ(nav.placedAgentCount(), 1);
    world.RunSeconds(1.0);
    ASSERT_TRUE(b->SetDestination({3.0f, 0.0f, -3.0f}));
    ASSERT_GT(RunUntil([&] { return b->arrived(); }, 10.0), 0.0);
}

TEST_F(NavAgentTest, EnabledFieldWrittenDirectlySwitchesTheAgentOffAtTheNextStep) {
    NavAgent* a = Spawn({0.0f, 0.0f, -5.0f});
    ASSERT_TRUE(a->SetDestination({0.0f, 0.0f, 5.0f}));
    world.RunSeconds(1.0);
    // Writing the field runs no code, so the agent leaves the mesh only when the next frame
    // notices the change. That is why the reference position is taken after that frame.
    a->enabled = false;
    world.RunFrames(1);
    EXPECT_FALSE(a->isOnNavMesh());
    const glm::vec3 at = Pos(a);
    world.RunSeconds(1.0);
    EXPECT_EQ(Pos(a), at);
}

TEST_F(NavAgentTest, SceneLoadDropsTheMeshAndTheNextLevelBuildsItsOwn) {
    // The scene function finds the NavWorld already emptied, so a level adds its own floor and
    // obstacles without first clearing those of the level before.
    world.RegisterScene("small", [](World& w, const std::string&) {
        NavWorld& n = *w.Find<NavWorld>();
        EXPECT_FALSE(n.mesh().hasFloor());
        EXPECT_EQ(n.mesh().obstacleCount(), 0);
        n.BuildFloor({0.0f, 0.0f}, {5.0f, 5.0f}, 0.0f);
        n.BuildNow();
    });
    // Added so that there is an obstacle to drop; without it the count of zero in the scene
    // function would prove nothing.
    nav.AddObstacleBox({0.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 1.0f});
    ASSERT_TRUE(world.LoadScene("small"));
    // The reference taken before the load is used again: the service itself survives a scene
    // change, and only its contents are replaced.
    EXPECT_TRUE(nav.mesh().hasFloor());
    EXPECT_TRUE(nav.NearestPoint({2.5f, 0.0f, 2.5f}, 0.1f).has_value());
    // This point lay on the old 20 x 30 floor but is about 7 m from the corner of the new one, so
    // finding it would mean that the old mesh is still there.
    EXPECT_FALSE(nav.NearestPoint({-5.0f, 0.0f, -5.0f}, 0.5f).has_value());
}

TEST_F(NavAgentTest, AgentWithoutTheServiceReportsAnError) {
    Log::SetEcho(false);
    // A second world with no NavWorld installed. The error is reported as soon as the agent is
    // added, before any frame runs.
    World bare;
    GameObject* o = bare.CreateObject("lost");
    NavAgent* a = o->AddComponent<NavAgent>();
    EXPECT_TRUE(Log::HasError("NavWorld::Install"));
    EXPECT_FALSE(a->SetDestination({1.0f, 0.0f, 1.0f}));
    // Stepping frames with an agent that has no service must do no harm either.
    bare.RunFrames(2);
    Log::SetEcho(true);
    // TearDown fails on any error left in the log, so the expected one has to be removed.
    Log::Clear();
}

// The same inputs and frame times give the same walk, bit for bit.
TEST(NavDeterminismTest, SameRunTwiceGivesTheSamePositions) {
    // Each call builds a world from nothing, so a difference between two runs can only come from
    // state that outlives a world or from an order that is not fixed, such as one that depends on
    // addresses.
    auto run = [] {
        World w;
        NavWorld& n = w.Install<NavWorld>(eng::World::Phase::Navigation);
        n.BuildFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
        n.AddObstacleBox({0.0f, 0.5f, 0.0f}, {3.0f, 0.5f, 0.5f}, 20.0f);
        n.BuildNow();
        std::vector<NavAgent*> agents;
        for (int i = 0; i < 12; ++i) {
            GameObject* o = w.CreateObject("a");
            // Even agents start at z = 8 and odd ones at -8, and each heads for the opposite end
            // with its x mirrored, so the paths cross in the middle and the agents have to avoid
            // one another.
            o->transform.SetPosition({-5.5f + float(i), 0.0f, (i % 2) ? -8.0f : 8.0f});
            agents.push_back(o->AddComponent<NavAgent>());
            agents.back()->speed = 2.0f;
            agents.back()->SetDestination({5.5f - float(i), 0.0f, (i % 2) ? 8.0f : -8.0f});
        }
        std::vector<glm::vec3> trace;
        for (int f = 0; f < 600; ++f) {
            w.RunFrames(1);
            // Added in mid-walk without BuildNow, so the gradual rebuild and the new routes it
            // causes are part of what has to repeat.
            if (f == 200) n.AddObstacleBox({-4.0f, 0.5f, 3.0f}, {1.0f, 0.5f, 1.0f});
            // Takes the positions at frames 0, 50 and so on up to 550: twelve samples of twelve
            // agents, 144 entries.
            if (f % 50 == 0) {
                for (NavAgent* a : agents) trace.push_back(a->transform().position());
            }
        }
        return trace;
    };
    const auto first = run();
    const auto second = run();
    // Stops on different lengths, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact comparison on purpose, since a tolerance would hide small differences that grow
        // over a longer run.
        ASSERT_EQ(first[i].x, second[i].x) << i;
        ASSERT_EQ(first[i].z, second[i].z) << i;
    }
}

}  // namespace
}  // namespace eng
