// Runs a finished shop (BusyShop: level LEVEL finished as a player finishes it, or level 0's
// scaled layout) headless for a while with its save in a file, so that two builds' saves can be
// compared (sqlite3 PATH .dump):
//   bench_busy_save PATH [SECONDS=120] [SCALE=1] [SEED=5] [LEVEL=0]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "tests/fixtures/BusyShop.h"

using fixture::BusyShop;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_busy_save PATH [SECONDS] [SCALE] [SEED] [LEVEL]\n");
        return 2;
    }
    const std::string path = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 120.0;
    const int scale = argc > 3 ? std::atoi(argv[3]) : 1;
    const uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 5;
    const int level = argc > 5 ? std::atoi(argv[5]) : 0;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    size_t customers = 0;
    {
        BusyShop shop(level, scale, seed, true, path);
        if (!shop.booted) {
            std::fprintf(stderr, "the shop was not made: %s\n", shop.why.c_str());
            return 1;
        }
        shop.world.RunSeconds(seconds);
        customers = shop.customers();
    }
    std::printf("%s: %.0f s of level %d at scale %d, seed %llu, %zu customers at the end\n",
                path.c_str(), seconds, level, scale, static_cast<unsigned long long>(seed),
                customers);
    return eng::Log::Errors().empty() ? 0 : 1;
}
