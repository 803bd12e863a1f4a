#pragma once

#include <string>

// A stretch of time as a player would say it: "2 h 5 min", "12 min", "1 min 30 s", "40 s"
// (whole seconds, rounded down; nothing negative).
std::string DurationText(double seconds);
