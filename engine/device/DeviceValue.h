#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/device/DeviceObject.h"

namespace eng {

// An argument or a result of a DeviceBridge call: nothing, a bool, a 32- or 64-bit integer
// (the operating system tells int and long apart), a double, a text or an object.
using DeviceValue =
    std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, DeviceObject>;

// The value as a test reads it: null, true, 10, 10L, 0.5, "text", #3 (an object).
std::string DeviceValueText(const DeviceValue& value);
DeviceObject AsDeviceObject(const DeviceValue& value);

// Conversions used by DeviceBridge::Call, so that Call(obj, "vibrate", int64_t(10)) passes a long.
inline DeviceValue ToDeviceValue(bool v) {
    return v;
}
inline DeviceValue ToDeviceValue(int v) {
    return int32_t(v);
}
inline DeviceValue ToDeviceValue(long v) {
    return int64_t(v);
}
inline DeviceValue ToDeviceValue(long long v) {
    return int64_t(v);
}
inline DeviceValue ToDeviceValue(double v) {
    return v;
}
inline DeviceValue ToDeviceValue(const char* v) {
    return std::string(v);
}
inline DeviceValue ToDeviceValue(std::string_view v) {
    return std::string(v);
}
inline DeviceValue ToDeviceValue(const std::string& v) {
    return v;
}
inline DeviceValue ToDeviceValue(DeviceObject v) {
    return v;
}
inline DeviceValue ToDeviceValue(const DeviceValue& v) {
    return v;
}

}  // namespace eng
