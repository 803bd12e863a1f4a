// Two games side by side in one process: two worlds, two save files, two seeds, their frames
// taken in turn. Nothing of one game reaches the other (its random draws, its game manager, its
// content, its save), so each leaves exactly the save it leaves when it runs alone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/fixtures/BusyShop.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::BusyShop;
using fixture::TempDir;

namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr int kFrames = 120 * 40;  // 40 game seconds

// The save a game on this seed leaves after kFrames, played alone.
std::string Alone(const TempDir& dir, const std::string& name, uint64_t seed) {
    const std::string path = dir.File(name);
    {
        BusyShop shop(0, 1, seed, true, path);
        EXPECT_TRUE(shop.booted) << shop.why;
        shop.world.RunFrames(kFrames);
    }
    return Bytes(path);
}

TEST(TwoWorlds, TwoGamesPlayedInTurnEachLeaveTheSaveTheyLeaveAlone) {
    TempDir dir;
    const std::string aloneA = Alone(dir, "alone_a.db", 5);
    const std::string aloneB = Alone(dir, "alone_b.db", 6);
    ASSERT_FALSE(aloneA.empty());
    // Different seeds play differently, or the comparison below would prove nothing.
    ASSERT_FALSE(aloneA == aloneB) << "two seeds, one save";

    // In turn: one frame of each, then the other way round, so that neither always goes first;
    // and the second game starts while the first one is already running.
    struct Case {
        const char* what;
        int chunk;  // frames of one game before the other's turn
    };
    for (const Case c : {Case{"a frame each", 1}, Case{"a second each", 120}}) {
        SCOPED_TRACE(c.what);
        const std::string pathA = dir.File(std::string("side_a_") + std::to_string(c.chunk));
        const std::string pathB = dir.File(std::string("side_b_") + std::to_string(c.chunk));
        {
            auto a = std::make_unique<BusyShop>(0, 1, 5, true, pathA);
            auto b = std::make_unique<BusyShop>(0, 1, 6, true, pathB);
            ASSERT_TRUE(a->booted && b->booted);
            for (int done = 0; done < kFrames; done += c.chunk) {
                const bool aFirst = (done / c.chunk) % 2 == 0;
                BusyShop& first = aFirst ? *a : *b;
                BusyShop& second = aFirst ? *b : *a;
                first.world.RunFrames(c.chunk);
                second.world.RunFrames(c.chunk);
            }
            EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors().front();
        }
        // Compared as booleans: a failure should not print two save files.
        EXPECT_TRUE(Bytes(pathA) == aloneA) << "the first game's save differs from its own alone";
        EXPECT_TRUE(Bytes(pathB) == aloneB) << "the second game's save differs from its own alone";
    }
}

}  // namespace
