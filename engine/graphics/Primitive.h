#pragma once

#include <string_view>

namespace eng {

// The meshes the renderer can draw. Every one fits the unit cube centred on the origin (a box of
// 1 x 1 x 1, a sphere of diameter 1, a cylinder, capsule and cone of diameter 1 and height 1 along
// y, a plane of 1 x 1 lying in x-z facing +y); MeshRenderer::size stretches it.
enum class Primitive { Box, RoundedBox, Cylinder, Sphere, Capsule, Cone, Plane };

inline constexpr int kPrimitiveCount = 7;

// The lower-case name of a primitive ("box", "roundedbox", ...), as data files spell it.
std::string_view PrimitiveName(Primitive p);
// The primitive with that name; false when no primitive has it.
bool PrimitiveFromName(std::string_view name, Primitive& out);

}  // namespace eng
