#pragma once

#include <string>
#include <string_view>

#include "engine/assets/AssetReader.h"
#include "engine/math/MathTypes.h"

// The sane limits of content values, far beyond what any level needs and far below what would
// hang the game or flood the save: each check reports a value outside its range on the reader,
// naming the field.
class ContentLimits {
public:
    // Save keys join the level id and an index without a separator: level ids stay one digit.
    static constexpr int kLargestLevelId = 9;
    static constexpr int kLargestGrade = 1000;
    // Areas, boxes, queue and idle spots, pairs per level.
    static constexpr size_t kMostPerLevel = 100;
    static constexpr size_t kMostProps = 10000;
    static constexpr int kMostCustomers = 100;
    // Positions stay within this distance of the origin on every axis.
    static constexpr float kFarthest = 1000.0f;
    static constexpr float kLongestTime = 3600.0f;  // seconds
    static constexpr float kFastestSpeed = 100.0f;  // metres a second
    // A room piece is at most this long on any axis (metres); the longest shipped is 56.3.
    static constexpr float kLargestProp = 200.0f;
    // The floor tiles of one level (each a mesh drawn every frame); the most shipped is 504.
    static constexpr int kMostTiles = 5000;
    // The walkable floor is one rectangle around every floor piece, meshed at 10 cells a metre:
    // at most this long a side and this large (the largest shipped is 9.2 x 56.3 m, 518 m2).
    static constexpr float kLongestFloor = 200.0f;
    static constexpr float kLargestFloorArea = 5000.0f;
    // Tasks of one level; the most shipped is 10.
    static constexpr int kMostTasks = 100;

    // value within [lo, hi]; the message says "must be from lo to hi, got value".
    static void Range(eng::AssetReader& r, std::string_view field, double value, double lo,
                      double hi);
    // Above 0 and at most hi.
    static void Positive(eng::AssetReader& r, std::string_view field, double value, double hi);
    static void Position(eng::AssetReader& r, std::string_view field, const eng::Vec3& p);
    static void Count(eng::AssetReader& r, std::string_view field, size_t n, size_t most);
};
