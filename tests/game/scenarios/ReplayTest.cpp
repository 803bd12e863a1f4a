// A run is a function of its seed: the busy shop run twice with one seed leaves the same save file,
// byte for byte, and another seed a different one. Changes made for speed alone keep it so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixtures/BusyShop.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::BusyShop;
using fixture::TempDir;

namespace {

// The bytes of a new save file after `seconds` of finished level 0 at this scale and seed.
std::string SaveAfter(const TempDir& dir, int scale, uint64_t seed, double seconds,
                      size_t* customers = nullptr, size_t* cap = nullptr) {
    static int runs = 0;
    const std::string path = dir.File("save_" + std::to_string(++runs) + ".db");
    {
        BusyShop shop(0, scale, seed, true, path);
        EXPECT_TRUE(shop.booted) << shop.why;
        shop.world.RunSeconds(seconds);
        if (customers) *customers = shop.customers();
        if (cap) *cap = shop.cap();
        EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors().front();
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Replay, TheSameSeedLeavesTheSameSaveByteForByteAndAnotherSeedAnotherSave) {
    struct Case {
        int scale;
        double seconds;
    };
    for (const Case c : {Case{1, 60.0}, Case{4, 30.0}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        TempDir dir;
        size_t customers = 0, cap = 0;
        const std::string first = SaveAfter(dir, c.scale, 5, c.seconds, &customers, &cap);
        ASSERT_FALSE(first.empty());
        EXPECT_GE(customers + size_t(c.scale), cap) << "the shop was not busy";
        // Compared as booleans: a failure should not print two save files.
        EXPECT_TRUE(SaveAfter(dir, c.scale, 5, c.seconds) == first) << "same seed, other save";
        EXPECT_FALSE(SaveAfter(dir, c.scale, 6, c.seconds) == first) << "other seed, same save";
    }
}

}  // namespace
