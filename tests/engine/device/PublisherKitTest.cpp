/*
 * Pins down when the publisher kit tells its listeners that it is ready. Initialize merely files a
 * request; the kit's frame step answers it later, or ReportReady does so directly. The tests ask
 * from outside a frame and from inside one, drop a listener's owner, and add a listener during a
 * report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/PublisherKit.h"
#include "engine/scene/World.h"

namespace {

using eng::PublisherKit;

TEST(PublisherKit, ReportsReadyOnTheNextFrameNotDuringTheRequest) {
    eng::World world;
    int ready = 0;
    PublisherKit& kit = world.Install<PublisherKit>(eng::World::Phase::Input);
    kit.AddReadyListener([&] { ++ready; });
    kit.Initialize();
    EXPECT_TRUE(kit.initializeRequested());
    EXPECT_FALSE(kit.ready());
    EXPECT_EQ(ready, 0);
    world.RunFrames(1);
    EXPECT_TRUE(kit.ready());
    EXPECT_EQ(ready, 1);
    kit.Initialize();  // asking again changes nothing
    world.RunFrames(3);
    EXPECT_EQ(ready, 1);
    // The second Initialize is logged like the first, but no second ReportReady follows it.
    EXPECT_EQ(kit.calls(), (std::vector<std::string>{"AddReadyListener", "Initialize",
                                                     "ReportReady", "Initialize"}));
    EXPECT_EQ(&world.Get<PublisherKit>(), &kit);
}

// Starts the kit from its first Update, as a scene component might.
class Starter : public eng::Component {
public:
    int ready = 0;
    int readyFrame = -1;
    void Update() override {
        // Update runs again in later frames; without this flag each one would add another listener
        // and another request.
        if (started) return;
        started = true;
        PublisherKit& kit = world().Get<PublisherKit>();
        // The callback captures this, so life() is passed along to let the kit skip it once the
        // component is gone.
        kit.AddReadyListener(
            [this] {
                ++ready;
                readyFrame = int(world().clock().frameCount());
            },
            life());
        kit.Initialize();
    }

private:
    bool started = false;
};

TEST(PublisherKit, AskedDuringAFrameItReportsInTheFollowingOne) {
    eng::World world;
    world.Install<PublisherKit>(eng::World::Phase::Input);
    auto* s = world.CreateObject("sdk")->AddComponent<Starter>();
    // The request is made in the Update of frame 1, so the kit answers in frame 2.
    world.RunFrames(1);
    EXPECT_EQ(s->ready, 0);
    world.RunFrames(2);
    EXPECT_EQ(s->ready, 1);
    EXPECT_EQ(s->readyFrame, 2);
}

TEST(PublisherKit, SkipsListenersWhoseOwnerIsGoneAndReportsAgainOnRequest) {
    eng::World world;
    PublisherKit& kit = world.Install<PublisherKit>(eng::World::Phase::Input);
    eng::GameObject* owner = world.CreateObject("owner");
    auto* c = owner->AddComponent<eng::Component>();
    std::vector<std::string> heard;
    kit.AddReadyListener([&] { heard.push_back("gone"); }, c->life());
    // The list grows while it is being walked. The newcomer must not disturb that walk, and it is
    // first called at the next report.
    kit.AddReadyListener([&] {
        heard.push_back("kept");
        kit.AddReadyListener([&] { heard.push_back("late"); });  // added during the report
    });
    kit.Initialize();
    world.Destroy(owner);
    world.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));
    kit.ReportReady();  // a kit that reports twice
    // The kept listener adds another late one during this report too, which again is not heard
    // yet.
    EXPECT_EQ(heard, (std::vector<std::string>{"kept", "kept", "late"}));
}

TEST(PublisherKit, WithoutInitialiseItNeverReports) {
    eng::World world;
    int ready = 0;
    world.Install<PublisherKit>(eng::World::Phase::Input).AddReadyListener([&] { ++ready; });
    world.RunFrames(5);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(world.Find<PublisherKit>()->ready());
}

}  // namespace
