/*
 * Converts between a primitive and its data-file name through one table indexed by the enum value,
 * so the names must stay in the enum's order. An unknown name leaves the output untouched.
 */
#include "engine/graphics/Primitive.h"

#include <array>

namespace eng {

namespace {
constexpr std::array<std::string_view, kPrimitiveCount> kNames = {
    "box", "roundedbox", "cylinder", "sphere", "capsule", "cone", "plane"};
}

std::string_view PrimitiveName(Primitive p) {
    const int i = int(p);
    return i >= 0 && i < kPrimitiveCount ? kNames[size_t(i)] : std::string_view{};
}

bool PrimitiveFromName(std::string_view name, Primitive& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = Primitive(int(i));
            return true;
        }
    }
    return false;
}

}  // namespace eng
