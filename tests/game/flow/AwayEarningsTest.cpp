// What the shop earns while away: the model against real headless runs of the same shop, and
// the model's own bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/time/Clock.h"
#include "game/flow/AwayEarnings.h"
#include "tests/fixtures/BuiltShop.h"

using fixture::BuiltShop;

namespace {

TEST(AwayEarnings, AnHourAwayEarnsWhatAnHourOfTheRealShopEarnsOnAverage) {
    // Level 0 half bought (three machines, one doctor, five patients at once). The real hours
    // are played at 30 frames a second, as a slow phone plays them: over 48 seeds an hour at
    // 30, 60 and 120 frames a second earned the same to 0.4 %, a quarter of the spread of this
    // test's mean, and a quarter of the frames keeps the test short. scripts/away-accuracy
    // plays the same hour at the headless step, and the other levels.
    constexpr double kHour = 3600.0;
    constexpr int kSeeds = 4;
    constexpr int kFramesPerSecond = 30;
    double credit = 0.0;
    {
        BuiltShop shop(0, 0.5, 100);
        ASSERT_TRUE(shop.booted);
        credit = AwayEarnings::Estimate(AwayEarnings::ShopOf(shop.world), kHour).money.ToDouble();
    }
    double mean = 0.0;
    std::vector<double> runs;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        BuiltShop shop(0, 0.5, uint64_t(seed));
        ASSERT_TRUE(shop.booted);
        shop.world.clock().SetFixedStep(eng::Clock::StepForRate(kFramesPerSecond));
        const eng::BigInt before = shop.Money();
        shop.world.RunFrames(int(kHour) * kFramesPerSecond);
        runs.push_back((shop.Money() - before).ToDouble());
        mean += runs.back() / kSeeds;
    }
    std::printf("credit %.0f, mean of %d real hours %.0f\n", credit, kSeeds, mean);
    // Four real hours spread by a few per cent; their mean is known to about 2 %.
    EXPECT_NEAR(credit / mean, 1.0, 0.03)
        << "credit " << credit << ", real mean " << mean << " (" << runs[0] << ", " << runs[1]
        << ", " << runs[2] << ", " << runs[3] << ")";
}

TEST(AwayEarnings, TheTimeIsBoundedAndAShopWithoutWorkersOrMachinesEarnsNothing) {
    BuiltShop built(0, 1.0, 5);
    ASSERT_TRUE(built.booted);
    const AwayEarnings::Shop shop = AwayEarnings::ShopOf(built.world);
    ASSERT_FALSE(shop.stations.empty());
    ASSERT_FALSE(shop.workers.empty());
    const eng::BigInt eight = AwayEarnings::Run(shop, AwayEarnings::kMaxSeconds, 1).money;
    struct Case {
        const char* what;
        double seconds;
        eng::BigInt expected;
    };
    const Case cases[] = {
        {"nothing", 0.0, eng::BigInt(0)},
        {"negative", -50.0, eng::BigInt(0)},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), eng::BigInt(0)},
        {"nine hours are eight", 9 * 3600.0, eight},
        {"for ever is eight hours", std::numeric_limits<double>::infinity(), eight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AwayEarnings::Run(shop, c.seconds, 1).money, c.expected) << c.what;
    }
    AwayEarnings::Shop noWorkers = shop;
    noWorkers.workers.clear();
    EXPECT_EQ(AwayEarnings::Estimate(noWorkers, 3600.0).money, eng::BigInt(0));
    AwayEarnings::Shop noMachines = shop;
    noMachines.stations.clear();
    EXPECT_EQ(AwayEarnings::Estimate(noMachines, 3600.0).money, eng::BigInt(0));
}

TEST(AwayEarnings, PaysEachCropAtItsKindsIncomeAndGoesOnAtASteadyPace) {
    BuiltShop built(0, 1.0, 5);
    ASSERT_TRUE(built.booted);
    AwayEarnings::Shop shop = AwayEarnings::ShopOf(built.world);
    const AwayEarnings::Result hour = AwayEarnings::Estimate(shop, 3600.0);
    const AwayEarnings::Result eight = AwayEarnings::Estimate(shop, 8 * 3600.0);
    // The first minutes (an empty shop filling up) cost a little; after that the pace holds.
    EXPECT_GT(eight.money.ToDouble(), 7.9 * hour.money.ToDouble());
    EXPECT_LT(eight.money.ToDouble(), 8.2 * hour.money.ToDouble());
    // Income per crop scales the credit and nothing else: the same crops, three times the pay.
    for (eng::BigInt& income : shop.incomeByKind) income *= eng::BigInt(3);
    const AwayEarnings::Result tripled = AwayEarnings::Estimate(shop, 3600.0);
    EXPECT_EQ(tripled.cropsByKind, hour.cropsByKind);
    EXPECT_EQ(tripled.money, AwayEarnings::Pay(hour.cropsByKind, shop.incomeByKind));
    const double ratio = tripled.money.ToDouble() / hour.money.ToDouble();
    EXPECT_NEAR(ratio, 3.0, 1e-4) << "up to the rounding of a thousandth of a crop";
}

}  // namespace
