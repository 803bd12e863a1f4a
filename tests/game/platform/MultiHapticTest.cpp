// Vibration requests reach the operating system's vibrator only while "Haptic" is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/DeviceBridge.h"
#include "engine/scene/World.h"
#include "game/platform/MultiHaptic.h"
#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

// What the game asked of the operating system, set-up calls left out.
std::vector<std::string> Vibrations(const eng::DeviceBridge& bridge) {
    // The bridge records each request as text. Only texts containing ".vibrate(" or ".cancel(" are
    // kept, in call order, so the class lookup and service fetch made before a first vibration
    // don't disturb the comparison.
    std::vector<std::string> out;
    for (const std::string& t : bridge.requestTexts()) {
        if (t.find(".vibrate(") != std::string::npos || t.find(".cancel(") != std::string::npos)
            out.push_back(t);
    }
    return out;
}

struct HapticCase {
    const char* name;
    std::optional<int> haptic;  // the saved "Haptic"; none: absent
    int level;
    std::vector<std::string> expected;
};

// Each row gets a fresh world, so the set-up done for one row cannot hide a missing request in the
// next. The pulse length is ten times the level: level 3 must ask for 30L.
TEST(MultiHaptic, VibratesTenMillisecondsPerLevelOnlyWhileHapticIsNonZero) {
    const HapticCase cases[] = {
        {"absent", std::nullopt, 1, {}},
        {"off", 0, 1, {}},
        {"on, level 1", 1, 1, {"Call null.vibrate(10L)"}},
        {"on, level 2", 1, 2, {"Call null.vibrate(20L)"}},
        {"on, level 3", 1, 3, {"Call null.vibrate(30L)"}},
        {"minus one counts as on", -1, 1, {"Call null.vibrate(10L)"}},
        {"any other non-zero value too", 7, 2, {"Call null.vibrate(20L)"}},
    };
    for (const HapticCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameTestWorld g;
        eng::DeviceBridge& bridge = g.world.Install<eng::DeviceBridge>();
        // With no value the key is never written, which keeps the "absent" row distinct from the
        // "off" row, where a 0 is stored.
        if (c.haptic) g.store.SetInt("Haptic", *c.haptic);
        MultiHaptic::HapTic(g.world, c.level);
        EXPECT_EQ(Vibrations(bridge), c.expected);
        // The filtered list would also be empty if only the set-up calls had been made, so the
        // silent rows check the raw request list as well.
        if (c.expected.empty()) {
            EXPECT_TRUE(bridge.requests().empty())
                << "with vibration off nothing at all is asked of the operating system";
        }
    }
}

TEST(MultiHaptic, FindsTheVibratorOnceBeforeItsFirstVibrationAndKeepsIt) {
    // Each world finds its own objects: a second world sets up again, the first does not.
    GameTestWorld first, second;
    eng::DeviceBridge& firstBridge = first.world.Install<eng::DeviceBridge>();
    eng::DeviceBridge& secondBridge = second.world.Install<eng::DeviceBridge>();
    first.store.SetInt("Haptic", 1);
    second.store.SetInt("Haptic", 1);
    // The calls to the two worlds are interleaved on purpose. If the found objects were shared
    // between worlds, the second world would lack its three set-up requests; if they were not
    // kept, the first world would repeat them before 20L.
    MultiHaptic::HapTic(first.world, 1);
    MultiHaptic::HapTic(second.world, 3);
    MultiHaptic::HapTic(first.world, 2);
    MultiHaptic::Cancel(first.world);
    const std::vector<std::string> setUp = {std::string("FindClass ") + MultiHaptic::kPlayerClass,
                                            "GetStatic null.currentActivity",
                                            "Call null.getSystemService(\"vibrator\")"};
    std::vector<std::string> expected = setUp;
    for (const char* call :
         {"Call null.vibrate(10L)", "Call null.vibrate(20L)", "Call null.cancel()"})
        expected.push_back(call);
    EXPECT_EQ(firstBridge.requestTexts(), expected);
    expected = setUp;
    expected.push_back("Call null.vibrate(30L)");
    EXPECT_EQ(secondBridge.requestTexts(), expected);
    // On the desktop there is no vibrator: the objects stay empty and nothing failed.
    EXPECT_TRUE(first.world.Get<MultiHaptic::Objects>().setUp);
    EXPECT_FALSE(first.world.Get<MultiHaptic::Objects>().vibrator);
    EXPECT_TRUE(MultiHaptic::IsAndroid());
}

TEST(ShakeScale, EveryModeAsksForTheLevelOnePulse) {
    // The modes differ in how they scale the object, and mode 0 doesn't scale it at all, yet the
    // pulse must be the same 10L.
    for (const int mode : {0, 1, 2, 5}) {
        SCOPED_TRACE(mode);
        GameTestWorld g;
        Gamemanager* gm = g.MakeManager();
        g.store.SetInt("Haptic", 1);
        eng::GameObject* box = g.world.CreateObject("box");
        eng::DeviceBridge& bridge = g.world.Install<eng::DeviceBridge>();
        gm->ShakeScale(box, mode);
        EXPECT_EQ(Vibrations(bridge), std::vector<std::string>{"Call null.vibrate(10L)"});
        // With vibration off the same call asks for nothing.
        g.store.SetInt("Haptic", 0);
        // The pulse from the first call is still recorded. Without clearing it, the check below
        // would find it and fail even though the second call asked for nothing.
        bridge.ClearRequests();
        gm->ShakeScale(box, mode);
        EXPECT_TRUE(Vibrations(bridge).empty());
    }
}

}  // namespace
