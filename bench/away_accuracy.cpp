// The credit for time away against real headless runs of the same shop: for a level, a share
// of its shop bought and a time away, the model's estimate and the money that many seeds of the
// real game earn in that time with nothing bought, their mean with its standard error, and the
// model's cost per estimate. The real runs step at FPS frames a second (default 120, the
// headless step; a phone plays at 60, a slow one at 30).
//   bench_away_accuracy LEVEL SHARE SECONDS SEEDS [FPS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/time/Clock.h"
#include "game/flow/AwayEarnings.h"
#include "tests/fixtures/BuiltShop.h"

using fixture::BuiltShop;

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s LEVEL SHARE SECONDS SEEDS [FPS]\n", argv[0]);
        return 2;
    }
    const int levelId = std::atoi(argv[1]);
    const double share = std::atof(argv[2]);
    const double seconds = std::atof(argv[3]);
    const int seeds = std::atoi(argv[4]);
    const int fps = argc == 6 ? std::atoi(argv[5]) : 120;
    if (fps <= 0 || seeds < 2) {
        std::fprintf(stderr, "FPS above 0 and at least two seeds\n");
        return 2;
    }

    double estimate = 0.0, ms = 0.0;
    {
        BuiltShop shop(levelId, share, 1000);
        if (!shop.booted) return 1;
        const AwayEarnings::Shop model = AwayEarnings::ShopOf(shop.world);
        const auto t0 = std::chrono::steady_clock::now();
        estimate = AwayEarnings::Estimate(model, seconds).money.ToDouble();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                 .count();
        std::printf("level %d share %.2f: %zu stations, %zu workers, %zu pairs, cap %d\n", levelId,
                    share, model.stations.size(), model.workers.size(),
                    model.pairCustomerSpots.size(), model.customerCap);
    }
    std::vector<double> real;
    for (int s = 1; s <= seeds; ++s) {
        BuiltShop shop(levelId, share, uint64_t(s));
        shop.world.clock().SetFixedStep(eng::Clock::StepForRate(fps));
        const eng::BigInt before = shop.Money();
        shop.world.RunFrames(int(std::lround(seconds * fps)));
        real.push_back((shop.Money() - before).ToDouble());
    }
    double mean = 0.0;
    for (double r : real) mean += r / double(real.size());
    double var = 0.0;
    for (double r : real) var += (r - mean) * (r - mean) / double(real.size() - 1);
    const double se = std::sqrt(var / double(real.size()));
    std::printf(
        "%.0f s away: real mean %.0f (+- %.2f %%, %d seeds at %d fps, min %.0f max %.0f), "
        "credit %.0f (%+.2f %%), model %.1f ms\n",
        seconds, mean, 100.0 * se / mean, seeds, fps, *std::min_element(real.begin(), real.end()),
        *std::max_element(real.begin(), real.end()), estimate, 100.0 * (estimate / mean - 1.0), ms);
    return 0;
}
