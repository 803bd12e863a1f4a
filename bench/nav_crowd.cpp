// Cost of navigation on a level-sized floor (20 x 30 m, ten stations): one navigation step (crowd
// update and write-back) with 10, 30 and 100 walking agents, applying one obstacle, and building
// the whole floor at level start.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

void AddStations(eng::NavWorld& nav) {
    for (int i = 0; i < 10; ++i) {
        const float x = -7.0f + 3.5f * float(i % 5);
        const float z = (i < 5) ? -6.0f : 6.0f;
        nav.AddObstacleBox({x, 0.5f, z}, {0.7f, 0.5f, 0.7f}, 15.0f * float(i));
    }
}

void BuildLevel(eng::NavWorld& nav) {
    nav.BuildFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
    AddStations(nav);
    nav.BuildNow();
}

glm::vec3 RandomSpot(const eng::NavWorld& nav, std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), z(-14.5f, 14.5f);
    for (;;) {
        if (auto p = nav.NearestPoint({x(rng), 0.0f, z(rng)}, 0.5f)) return *p;
    }
}

// Agents keep walking: whoever arrives is sent to a new random spot.
void BM_NavStep(benchmark::State& state) {
    eng::World world;
    eng::NavWorld& nav = world.Install<eng::NavWorld>(eng::World::Phase::Navigation);
    BuildLevel(nav);
    std::mt19937 rng(7);
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        eng::GameObject* o = world.CreateObject("walker");
        o->transform.SetPosition(RandomSpot(nav, rng));
        eng::NavAgent* a = o->AddComponent<eng::NavAgent>();
        a->speed = 2.0f;
        a->SetDestination(RandomSpot(nav, rng));
        agents.push_back(a);
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) nav.Step(dt);  // spread out
    for (auto _ : state) {
        nav.Step(dt);
        for (eng::NavAgent* a : agents) {
            if (a->arrived()) a->SetDestination(RandomSpot(nav, rng));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavStep)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// One station put down and taken away again, each applied in full (all the tiles it touches).
void BM_ObstacleAddAndRemove(benchmark::State& state) {
    eng::NavMesh mesh;
    mesh.SetFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
    mesh.BuildNow();
    int steps = 0;
    for (auto _ : state) {
        const auto id = mesh.AddBox({2.4f, 0.5f, 0.0f}, {0.7f, 0.5f, 0.7f}, 30.0f);
        while (!mesh.DoWork(0, 1)) ++steps;
        mesh.RemoveBox(id);
        while (!mesh.DoWork(0, 1)) ++steps;
    }
    state.counters["tile rebuilds per add+remove"] =
        double(steps + 2 * int(state.iterations())) / double(state.iterations());
}
BENCHMARK(BM_ObstacleAddAndRemove)->Unit(benchmark::kMicrosecond);

void BM_FloorBuildNow(benchmark::State& state) {
    for (auto _ : state) {
        eng::NavMesh mesh;
        mesh.SetFloor({-10.0f, -15.0f}, {10.0f, 15.0f}, 0.0f);
        for (int i = 0; i < 10; ++i) {
            mesh.AddBox({-7.0f + 3.5f * float(i % 5), 0.5f, (i < 5) ? -6.0f : 6.0f},
                        {0.7f, 0.5f, 0.7f}, 15.0f * float(i));
        }
        mesh.BuildNow();
        benchmark::DoNotOptimize(mesh.detourMesh());
    }
}
BENCHMARK(BM_FloorBuildNow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
