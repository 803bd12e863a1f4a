#pragma once

#include <cstdint>

namespace eng {

// An object on the operating system's side of the DeviceBridge (a class, an activity, a
// service). Empty where there is no such side; empty objects compare equal.
struct DeviceObject {
    uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(const DeviceObject& a, const DeviceObject& b) { return a.id == b.id; }
    friend bool operator!=(const DeviceObject& a, const DeviceObject& b) { return a.id != b.id; }
};

}  // namespace eng
