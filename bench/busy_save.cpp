// Runs the fully built level 0 (or its scaled layout) headless for a while with its save in a
// file, so that two builds' saves can be compared byte for byte:
//   bench_busy_save PATH [SECONDS=120] [SCALE=1] [SEED=5]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fixtures/BusyLevel.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_busy_save PATH [SECONDS] [SCALE] [SEED]\n");
        return 2;
    }
    const std::string path = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 120.0;
    const int scale = argc > 3 ? std::atoi(argv[3]) : 1;
    const uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 5;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    size_t customers = 0;
    {
        BusyLevel shop(scale, seed, true, path);
        if (!shop.booted) return 1;
        shop.world.RunSeconds(seconds);
        customers = shop.customers();
    }
    std::printf("%s: %.0f s at scale %d, seed %llu, %zu customers at the end\n", path.c_str(),
                seconds, scale, static_cast<unsigned long long>(seed), customers);
    return eng::Log::Errors().empty() ? 0 : 1;
}
