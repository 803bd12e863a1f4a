#pragma once

namespace eng {

// Where content sits inside a rectangle: text in its box, children in a layout group.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 for left, 0.5 for center, 1 for right.
inline float AlignmentX(Alignment a) {
    return float(int(a) % 3) * 0.5f;
}
// 1 for upper, 0.5 for middle, 0 for lower.
inline float AlignmentY(Alignment a) {
    return 1.0f - float(int(a) / 3) * 0.5f;
}

}  // namespace eng
