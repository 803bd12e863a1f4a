/*
 * Sends vibrate and cancel requests over the device bridge. HapTic reads the saved switch before
 * it hands on to Vibrate. Vibrate and Cancel both go through SetUp, which keeps what it found in
 * the world's Objects.
 */
#include "game/platform/MultiHaptic.h"

#include "engine/device/DeviceBridge.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/SaveKeys.h"

const MultiHaptic::Objects& MultiHaptic::SetUp(eng::World& world, eng::DeviceBridge& bridge) {
    Objects& o = world.Get<Objects>();
    if (o.setUp) return o;
    // Set before the lookups, so they are tried once even where they find nothing.
    o.setUp = true;
    o.playerClass = bridge.FindClass(kPlayerClass);
    o.currentActivity = bridge.GetStatic(o.playerClass, "currentActivity");
    o.vibrator =
        eng::AsDeviceObject(bridge.Call(o.currentActivity, "getSystemService", "vibrator"));
    return o;
}

void MultiHaptic::HapTic(eng::World& world, int h) {
    const eng::KeyValueStore* store = world.Find<eng::KeyValueStore>();
    if (!store || store->GetInt(SaveKeys::kHaptic) == 0) return;
    // Widened before the multiplication, so a large h cannot overflow an int; h = 3 asks for 30
    // milliseconds.
    Vibrate(world, int64_t(10) * h);
}

void MultiHaptic::Vibrate(eng::World& world, int64_t milliseconds) {
    eng::DeviceBridge* bridge = world.Find<eng::DeviceBridge>();
    if (!bridge) return;
    bridge->Call(SetUp(world, *bridge).vibrator, "vibrate", milliseconds);
}

void MultiHaptic::Cancel(eng::World& world) {
    eng::DeviceBridge* bridge = world.Find<eng::DeviceBridge>();
    if (!bridge) return;
    bridge->Call(SetUp(world, *bridge).vibrator, "cancel");
}
