/*
 * Turns vibration requests into calls on the Android vibrator service. HapTic checks the saved
 * setting and passes a duration to Vibrate; Vibrate and Cancel both run SetUp before using the
 * shared static objects.
 */
#include "game/platform/MultiHaptic.h"

#include "engine/device/DeviceBridge.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/SaveKeys.h"

eng::DeviceObject MultiHaptic::playerClass;
eng::DeviceObject MultiHaptic::currentActivity;
eng::DeviceObject MultiHaptic::vibrator;
bool MultiHaptic::setUp_ = false;

void MultiHaptic::SetUp(eng::DeviceBridge& bridge) {
    if (setUp_) return;
    // Set before the lookups, so they are not repeated even when they come back empty.
    setUp_ = true;
    playerClass = bridge.FindClass(kPlayerClass);
    currentActivity = bridge.GetStatic(playerClass, "currentActivity");
    vibrator = eng::AsDeviceObject(bridge.Call(currentActivity, "getSystemService", "vibrator"));
}

void MultiHaptic::HapTic(eng::World& world, int h) {
    const eng::KeyValueStore* store = world.Find<eng::KeyValueStore>();
    // A world without a save counts as switched off.
    if (!store || store->GetInt(SaveKeys::kHaptic) == 0) return;
    // Widened to 64 bits before multiplying, so a large h cannot overflow; h = 3 gives 30 ms.
    Vibrate(world, int64_t(10) * h);
}

void MultiHaptic::Vibrate(eng::World& world, int64_t milliseconds) {
    eng::DeviceBridge* bridge = world.Find<eng::DeviceBridge>();
    if (!bridge) return;
    SetUp(*bridge);
    bridge->Call(vibrator, "vibrate", milliseconds);
}

void MultiHaptic::Cancel(eng::World& world) {
    eng::DeviceBridge* bridge = world.Find<eng::DeviceBridge>();
    if (!bridge) return;
    SetUp(*bridge);
    bridge->Call(vibrator, "cancel");
}
