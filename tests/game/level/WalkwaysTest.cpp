// Which pieces of a room stand in the way of the people walking through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/Walkways.h"

namespace {

// A small shop: customers appear at the street, queue, are served at one pair and leave; the
// worker rests on the left and fetches from one station at the back, which faces the street.
LevelScene SmallShop() {
    // The way from the pair's worker place to the station runs straight along x = 1.5, from z = -4
    // to z = 0.75. Customers come in, queue and leave along x = 0. The pieces in the tests are
    // placed against these two lines.
    LevelScene s;
    s.sceneName = "shop";
    s.m_cusInitPos = {0, 0, -10};
    s.m_cusEndpos = {0, 0, -12};
    s.m_customerLinePos = {{0, 0, -8}};
    s.m_doctorIdlePos = {{-3, 0, -8}};
    s.m_pairPos = {{{0, 0, -4}, {1.5f, 0, -4}}};
    LevelScene::Box first;
    first.position = {-3, 0, -9.5f};
    s.m_firstwoker = first;
    LevelScene::Box station;
    station.position = {1.5f, 0, 2};
    // Facing down means towards smaller z, so the serving spot lies 1.25 in front of the station:
    // 2 - 1.25 = 0.75.
    station.m_dir = MachineDir::down;  // served from (1.5, 0.75)
    s.m_allLocks = {station};
    return s;
}

LevelScene::Prop Piece(const char* name, eng::Vec3 at, eng::Vec3 size, float yaw = 0.0f,
                       LevelScene::Walk walk = LevelScene::Walk::Obstacle) {
    LevelScene::Prop p;
    p.name = name;
    p.position = at;
    p.scale = size;
    p.euler = {0, yaw, 0};
    p.mesh = "box";
    p.walk = walk;
    return p;
}

TEST(Walkways, APieceStandsInTheWayOnlyWhereSomeoneWalks) {
    struct Case {
        const char* what;
        LevelScene::Prop piece;
        std::string problem;  // empty: in nobody's way
    };
    const eng::Vec3 pot{0.5f, 0.44f, 0.5f};
    // The pots at 2.25 and 2.1 bracket the clearance needed beside the way at 1.5: a gap of 0.5 is
    // enough, one of 0.35 is not. Turning the bench moves its near end from 2.4 to 1.8, which
    // leaves 0.3. The rug crosses the ways but its top is only 0.03 high. The crate lies behind
    // the station, off every way, and is reported for the station itself.
    const Case cases[] = {
        {"a pot on the worker's way from the pair to the station",
         Piece("Pot", {1.5f, 0.2f, -1.5f}, pot),
         "objects/0 (Pot) stands in the way from m_pairPos/0/m_wokerPos to m_allLocks/0 serving "
         "spot"},
        {"a pot half a metre beside that way", Piece("Pot", {2.25f, 0.2f, -1.5f}, pot), ""},
        {"a pot closer than an agent and a margin", Piece("Pot", {2.1f, 0.2f, -1.5f}, pot),
         "objects/0 (Pot) stands in the way"},
        {"a pot where customers queue", Piece("Pot", {0.0f, 0.2f, -8.3f}, pot),
         "stands in the way from m_cusInitPos to m_customerLinePos/0"},
        {"a pot on the way the worker comes in", Piece("Pot", {-3.0f, 0.2f, -8.8f}, pot),
         "stands in the way from m_firstwoker to m_doctorIdlePos/0"},
        {"a bench along the way", Piece("Bench", {2.6f, 0.4f, -1.5f}, {0.4f, 0.4f, 1.6f}), ""},
        {"the same bench turned across it",
         Piece("Bench", {2.6f, 0.4f, -1.5f}, {0.4f, 0.4f, 1.6f}, 90.0f),
         "objects/0 (Bench) stands in the way"},
        {"a rug across every way", Piece("Rug", {0.0f, 0.02f, -4.0f}, {6.0f, 0.02f, 10.0f}), ""},
        {"a floor piece", Piece("Floor", {0, -0.05f, 0}, {9, 0.1f, 30}, 0, LevelScene::Walk::Floor),
         ""},
        {"a crate on the station's back", Piece("Crate", {1.5f, 0.3f, 2.9f}, {0.4f, 0.4f, 0.4f}),
         "objects/0 (Crate) stands on the station of m_allLocks/0"},
        {"a piece drawn only, not an obstacle, still stands in the way",
         Piece("Leaves", {1.5f, 0.7f, -1.5f}, {0.7f, 0.6f, 0.7f}, 0, LevelScene::Walk::None),
         "objects/0 (Leaves) stands in the way"},
    };
    // The bare shop has to be free of problems, so that whatever the loop finds comes from the
    // piece it adds.
    EXPECT_TRUE(Walkways::PiecesInTheWay(SmallShop()).empty());
    for (const Case& c : cases) {
        LevelScene s = SmallShop();
        // The piece is the only object in the scene, hence "objects/0" in the expected texts.
        s.objects = {c.piece};
        const std::vector<std::string> problems = Walkways::PiecesInTheWay(s);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty())
                << c.what << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            // A piece is reported once even if it blocks several ways. The pot in the queue also
            // stands on the customers' way out from z = -4 to z = -12, yet only the way in is
            // named.
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos)
                << c.what << ": " << problems[0];
        }
    }
}

TEST(Walkways, EveryWayAWorkerOrACustomerTakesIsALane) {
    LevelScene s = SmallShop();
    LevelScene::Box workerBox;
    workerBox.position = {-3, 0, -11};
    // This flag makes the box a source of workers: it gets a way from itself to the idle spot, and
    // no serving spot to walk to.
    workerBox.m_isDoctor = true;
    s.m_allLocks.push_back(workerBox);
    std::vector<std::string> lanes;
    for (const Walkways::Lane& lane : Walkways::Lanes(s))
        lanes.push_back(lane.from + " > " + lane.to);
    const std::vector<std::string> expected = {
        "m_cusInitPos > m_customerLinePos/0",
        "m_customerLinePos/0 > m_pairPos/0/m_cusPos",
        "m_pairPos/0/m_cusPos > m_cusEndpos",
        "m_firstwoker > m_doctorIdlePos/0",
        "m_allLocks/1 > m_doctorIdlePos/0",
        "m_doctorIdlePos/0 > m_pairPos/0/m_wokerPos",
        "m_doctorIdlePos/0 > m_allLocks/0 serving spot",
        "m_pairPos/0/m_wokerPos > m_allLocks/0 serving spot",
    };
    // The order is compared too: customers' ways first, then workers coming in, then workers on
    // their rounds.
    EXPECT_EQ(lanes, expected);
}

}  // namespace
