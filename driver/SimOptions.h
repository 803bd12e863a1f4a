#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command line of idleward-sim, read and range-checked before anything runs.
struct SimOptions {
    std::string savePath;  // empty: a fresh save kept in memory
    uint64_t seed = 0;
    double step = 1.0 / 120.0;
    double seconds = -1.0;  // -1: not given
    int untilLevel = -1;    // -1: not given
    std::string contentRoot;
    std::string script;  // a file, or "-" for standard input
    std::string report;
    int64_t awaySeconds = 0;  // --away: seconds since the save was last played
    bool autoplay = false;
    bool quiet = false;
    bool help = false;

    static constexpr double kMinStep = 0.0001;
    static constexpr double kMaxStep = 1.0;
    static constexpr double kMaxSeconds = 1.0e7;
    static constexpr int kMaxLevel = 99;
    static constexpr unsigned long long kMaxAway = 1000000000ULL;
    // Game seconds an --until-level run without --seconds may take before it gives up.
    static constexpr double kUntilLevelLimit = 100.0 * 3600.0;

    struct Parsed;
    // Reads the arguments (without the program name).
    static Parsed Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

struct SimOptions::Parsed {
    SimOptions options;
    std::string error;  // names the argument and its range; empty when all is well
    bool ok() const { return error.empty(); }
};
