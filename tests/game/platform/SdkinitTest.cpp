// The publisher kit is started once at creation and its ready report is remembered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/PublisherKit.h"
#include "engine/scene/World.h"
#include "game/platform/Sdkinit.h"

namespace {

// Creates the component in a small world that holds only the kit, then follows the ready report
// from the kit to the component's flag. Each test installs the kit before adding the component,
// and the report needs frames to arrive. The tests cover the order of the first calls, a repeated
// report, and a report that comes after the component is destroyed.
TEST(Sdkinit, AddsItsReadyListenerBeforeAskingTheKitToInitialise) {
    eng::World world;
    world.Install<eng::PublisherKit>(eng::World::Phase::Input);
    Sdkinit* sdk = world.CreateObject("Sdkinit")->AddComponent<Sdkinit>();
    const eng::PublisherKit& kit = world.Get<eng::PublisherKit>();
    EXPECT_EQ(kit.calls(), (std::vector<std::string>{"AddReadyListener", "Initialize"}));
    EXPECT_FALSE(sdk->InitOk()) << "not ready until the kit says so";
    world.RunFrames(1);
    EXPECT_TRUE(sdk->initOK);
    EXPECT_TRUE(sdk->InitOk());
}

TEST(Sdkinit, ASecondReadyReportKeepsItReady) {
    eng::World world;
    world.Install<eng::PublisherKit>(eng::World::Phase::Input);
    Sdkinit* sdk = world.CreateObject("Sdkinit")->AddComponent<Sdkinit>();
    world.RunFrames(2);
    ASSERT_TRUE(sdk->initOK);
    world.Get<eng::PublisherKit>().ReportReady();
    EXPECT_TRUE(sdk->initOK);
    world.RunFrames(2);
    EXPECT_TRUE(sdk->initOK);
}

TEST(Sdkinit, AKitThatReportsAfterTheComponentIsGoneReachesNobody) {
    eng::World world;
    world.Install<eng::PublisherKit>(eng::World::Phase::Input);
    Sdkinit* sdk = world.CreateObject("Sdkinit")->AddComponent<Sdkinit>();
    EXPECT_FALSE(sdk->initOK);
    // No frame has run yet, so the report is still pending here; the first test shows that one
    // frame would be enough to deliver it.
    world.Destroy(&sdk->gameObject());
    world.RunFrames(3);  // the report comes now, and skips the destroyed listener
    EXPECT_TRUE(world.Find<eng::PublisherKit>()->ready());
}

}  // namespace
