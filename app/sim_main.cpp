// idleward-sim: runs the game headless with a fixed step of 1/120 s and prints a short summary.
//   idleward-sim [--seconds S] [--save PATH] [--seed N] [--content DIR]
// Without --save the run keeps its save in memory only.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "engine/runtime/ExitSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "game/Game.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/wallet/SaveManager.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr,
                 "idleward-sim: %s\nusage: idleward-sim [--seconds S] [--save PATH] [--seed N] "
                 "[--content DIR]\n",
                 why);
    return 2;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60.0;
    GameOptions options;
    options.savePath = eng::KeyValueStore::kInMemory;
    options.headless = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
        const char* value = argv[++i];
        double number = 0.0;
        if (arg == "--seconds") {
            if (!ParseNumber(value, number) || number < 0.0)
                return Usage("--seconds needs a number of 0 or more");
            seconds = number;
        } else if (arg == "--seed") {
            char* end = nullptr;
            options.seed = std::strtoull(value, &end, 10);
            if (end == value || *end != '\0') return Usage("--seed needs a whole number");
        } else if (arg == "--save") {
            options.savePath = value;
        } else if (arg == "--content") {
            options.contentRoot = value;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }

    eng::World world;
    if (!BootGame(world, options)) return 1;
    eng::ExitSignals::Install();
    const int64_t end = world.clock().now() + eng::Clock::SecondsToTicks(seconds);
    while (world.clock().now() < end && !eng::ExitSignals::Requested())
        world.Frame(world.clock().fixedStep());
    if (!eng::FinalCommit(world, "idleward-sim")) return 3;
    if (const int signal = eng::ExitSignals::Requested()) return 128 + signal;

    const Gamemanager* gm = Gamemanager::instance.get();
    const LevelData* level = LevelData::Find(world);
    const SaveManager* wallet = SaveManager::instance.get();
    size_t stations = 0;
    if (level) {
        for (const auto& list : level->m_machineObjs) stations += list.size();
    }
    std::printf("simulated       %.3f s (%lld frames)\n", world.clock().time(),
                static_cast<long long>(world.clock().frameCount()));
    std::printf("scene           %s\n", world.sceneName().c_str());
    std::printf("level           %d\n", level ? level->关卡id : -1);
    if (wallet) {
        const eng::BigInt money = wallet->MyMoney();
        std::printf("money           %s (%s)\n", money.ToString().c_str(),
                    SaveManager::NumDispose(money, 1).c_str());
        std::printf("diamonds        %s\n", wallet->MyDiamond().ToString().c_str());
    }
    std::printf("stations        %zu\n", stations);
    if (gm) {
        std::printf("customers       %zu present (cap %d)\n", gm->m_cusList.size(),
                    level ? level->m_curMaxnum : 0);
        std::printf("workers         %zu\n", gm->m_wokers.size());
        std::printf("spawn attempts  %lld\n", static_cast<long long>(gm->spawnAttempts));
        std::printf("matching passes %lld\n", static_cast<long long>(gm->matchingPasses));
    }
    std::printf("errors          %zu\n", eng::Log::Errors().size());
    return 0;
}
