#pragma once

namespace eng {

// The shape of a tween's progress over its duration. A tween that names no easing uses
// kDefaultEase, ease-out quadratic: fast at first, slowing into its end value.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a time fraction t in [0, 1]; 0 maps to 0 and 1 to 1 for every easing.
float EaseValue(Ease ease, float t);

}  // namespace eng
