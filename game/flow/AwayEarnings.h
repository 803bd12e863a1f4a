#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/math/BigInt.h"

namespace eng {
class World;
}

// What the shop earns while nobody watches it: the shop as it stands (nothing is bought) is
// played forward by a model of its rules, event by event, from a fresh start of the level, and
// the crops it hands over are paid at today's income per crop. Beyond two hours the shop goes
// on at the steady pace the second of those hours showed.
//
// The model follows the game's own flow: a customer is made every spawn interval while the shop
// is below its cap, with an order drawn as the level draws them, and walks to the first free
// service pair, else to the first free queue spot, else goes; the first worker without a pair
// comes to a customer who has reached the pair; the worker takes the order (1.1 s), fetches the
// crops kind by kind from the first free station of the kind that has a ripe one, one crop per
// collection time, waiting for a crop to grow when none is ripe, walks back, hands them over and
// takes the next kind after 1.1 s; once the order is complete the customer pays and leaves, the
// worker is free and the first queued customer walks in. Pieces regrow on their station's clock.
// Walks take the straight distance at the walker's speed. The model draws its random numbers
// from its own generator: the game's draws are left as they are.
class AwayEarnings {
public:
    struct Station {
        int kind = 0;  // kind number
        glm::vec3 workSpot{0.0f};
        int pieces = 1;
        float growSeconds = 1.0f;  // a piece's clock
        float showDelay = 0.0f;    // from a ripe piece to its crop (a plant growing back)
        bool wholePlant = false;   // every piece grows again only once the last crop is taken
    };
    struct Shop {
        std::vector<Station> stations;  // in the level's lookup order
        std::vector<glm::vec3> pairCustomerSpots, pairWorkerSpots;
        std::vector<glm::vec3> queueSpots;
        std::vector<glm::vec3> idleSpots;
        std::vector<glm::vec3> workers;  // where each worker starts, in creation order
        std::vector<float> workerSpeeds;
        glm::vec3 entrance{0.0f};
        float customerSpeed = 2.0f;
        int customerCap = 2;
        float spawnInterval = 2.0f;
        float collectSeconds = 0.7f;
        std::vector<eng::BigInt> incomeByKind;  // income per crop, by kind number
    };
    struct Result {
        std::vector<double> cropsByKind;  // mean crops handed over, by kind number
        double customersServed = 0.0;
        eng::BigInt money;
    };

    // The longest time away that is credited: 8 hours.
    static constexpr double kMaxSeconds = 8.0 * 3600.0;
    // The most a run of the model plays; a longer time away goes on at the pace of the second
    // half of it.
    static constexpr double kPlayedSeconds = 2.0 * 3600.0;
    // An estimate averages runs of the model, each with its own generator seed, that together
    // play the shop for 48 hours: the mean of a short time away is as well known as a long one.
    static constexpr double kModelSeconds = 48.0 * 3600.0;
    static int RunsFor(double seconds);
    // The seed of run i.
    static uint64_t Seed(int i) { return uint64_t(i) * 7919u + 1u; }

    // The shop of the world's current level, as it stands.
    static Shop ShopOf(const eng::World& world);
    // One run of the model for `seconds` (at most kMaxSeconds).
    static Result Run(const Shop& shop, double seconds, uint64_t seed);
    // The mean of RunsFor(seconds) runs: what the shop earns in `seconds` (at most kMaxSeconds).
    static Result Estimate(const Shop& shop, double seconds);
    // The shop's steady pace: crops handed over per second by kind number, from the second half
    // hour of kPaceRuns runs of an hour each.
    static constexpr int kPaceRuns = 4;
    static std::vector<double> CropsPerSecond(const Shop& shop);
    // Money per second at that pace and the shop's income per crop (a float: a young shop
    // earns a few coins a second, an old one more than any integer holds).
    static double MoneyPerSecond(const Shop& shop, const std::vector<double>& cropsPerSecond);
    // Everything of the shop but its incomes, as text: equal for two shops that hand over the
    // same crops.
    static std::string Layout(const Shop& shop);
    // What the crops earn at the shop's income per crop (mean counts are paid in thousandths).
    static eng::BigInt Pay(const std::vector<double>& cropsByKind,
                           const std::vector<eng::BigInt>& incomeByKind);
};
