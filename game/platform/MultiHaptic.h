#pragma once

#include <cstdint>

#include "engine/device/DeviceObject.h"

namespace eng {
class DeviceBridge;
class World;
}  // namespace eng

// Short vibrations through the phone's vibrator service, reached over the engine's bridge to the
// operating system. Vibration happens only while the saved "Haptic" is non-zero; with it off,
// nothing is asked of the operating system at all. The service is looked up once, on the first
// vibration, and kept for the rest of the run. Where there is no operating system side (the
// desktop) the objects stay empty and every request is a harmless no-op. The bridge, the save and
// the objects found are the world's; a world without a bridge asks nothing.
class MultiHaptic {
public:
    // The engine's player class on the operating system side.
    static constexpr const char* kPlayerClass = "org/idleward/engine/Player";

    // What a world's vibrations go through, found on its first vibration: a world service that
    // the game installs with its other services.
    struct Objects {
        eng::DeviceObject playerClass;
        eng::DeviceObject currentActivity;
        eng::DeviceObject vibrator;
        bool setUp = false;
    };

    // A vibration of 10 x h milliseconds, when "Haptic" is non-zero.
    static void HapTic(eng::World& world, int h);
    static void Vibrate(eng::World& world, int64_t milliseconds);
    static void Cancel(eng::World& world);
    static bool IsAndroid() { return true; }

private:
    // The world's objects, after finding the player class, its running activity and the
    // vibrator service (once per world).
    static const Objects& SetUp(eng::World& world, eng::DeviceBridge& bridge);
};
