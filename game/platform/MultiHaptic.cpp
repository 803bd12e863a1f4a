#include "game/platform/MultiHaptic.h"

#include "engine/device/DeviceBridge.h"
#include "engine/store/KeyValueStore.h"
#include "game/wallet/SaveKeys.h"

eng::DeviceObject MultiHaptic::playerClass;
eng::DeviceObject MultiHaptic::currentActivity;
eng::DeviceObject MultiHaptic::vibrator;
bool MultiHaptic::setUp_ = false;

void MultiHaptic::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    eng::DeviceBridge& bridge = eng::DeviceBridge::Instance();
    playerClass = bridge.FindClass(kPlayerClass);
    currentActivity = bridge.GetStatic(playerClass, "currentActivity");
    vibrator = eng::AsDeviceObject(bridge.Call(currentActivity, "getSystemService", "vibrator"));
}

void MultiHaptic::HapTic(int h) {
    if (eng::KeyValueStore::Current().GetInt(SaveKeys::kHaptic) == 0) return;
    Vibrate(int64_t(10) * h);
}

void MultiHaptic::Vibrate(int64_t milliseconds) {
    SetUp();
    eng::DeviceBridge::Instance().Call(vibrator, "vibrate", milliseconds);
}

void MultiHaptic::Cancel() {
    SetUp();
    eng::DeviceBridge::Instance().Call(vibrator, "cancel");
}
