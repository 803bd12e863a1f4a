/*
 * Renders a DeviceValue as text, with one overload for each type the variant can hold, and
 * extracts an object from it.
 */
#include "engine/device/DeviceValue.h"

#include <cstdio>

namespace eng {

std::string DeviceValueText(const DeviceValue& value) {
    struct Text {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        // The suffix keeps the integer widths apart: a 64-bit 10 reads 10L, a 32-bit 10 reads 10.
        std::string operator()(int64_t v) const { return std::to_string(v) + "L"; }
        std::string operator()(double v) const {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", v);
            return buffer;
        }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(DeviceObject v) const {
            return v ? std::string("#").append(std::to_string(v.id)) : "null";
        }
    };
    return std::visit(Text{}, value);
}

DeviceObject AsDeviceObject(const DeviceValue& value) {
    // get_if on a pointer gives null for another type instead of throwing, so a mismatch yields
    // the empty object.
    const DeviceObject* object = std::get_if<DeviceObject>(&value);
    return object ? *object : DeviceObject{};
}

}  // namespace eng
