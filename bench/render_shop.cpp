// Drawing the busy fixture shop: customers queued, one being served, a worker carrying a stack,
// a payment's "+" text rising. The benchmark measures one frame's drawing (offscreen on the
// window's context). `bench_render_shop --screenshot PATH` instead runs the shop until such a
// moment and writes that frame as PNG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "tests/fixtures/ShopRig.h"

using fixture::ShopRig;

namespace {

// The fixture shop with a camera, a floor to stand on and the game's sign settings.
struct ShopPicture {
    // Members are destroyed in reverse order, so the rig and its world go first, then the
    // renderer, and last the window that the renderer was built on. Keep this order.
    eng::Window window{eng::Window::Options{}};
    eng::Renderer renderer{window};
    std::unique_ptr<ShopRig> rig;

    ShopPicture() {
        rig = std::make_unique<ShopRig>(5);
        eng::World& w = rig->g.world;
        rig->gm->顾客标志位置偏移 = {0.0f, 2.2f, 0.0f};
        rig->gm->顾客标志旋转偏移 = {50.0f, 0.0f, 0.0f};
        rig->gm->设备升级UI偏移 = {0.0f, 2.4f, 0.0f};
        rig->gm->钱ui偏移 = {0.0f, 60.0f, 0.0f};
        rig->gm->m_customerTypeSpr = {"pill",        "syringe",  "drop",  "eye",     "bandage",
                                      "thermometer", "scissors", "shirt", "bubbles", "leaf",
                                      "flask",       "bolt",     "tooth", "heart",   "star"};
        rig->worldCanvas->GetComponent<eng::Canvas>()->faceCamera = true;
        eng::GameObject* cam = w.CreateObject("Main Camera");
        cam->transform.SetPosition({0.0f, 11.5f, -13.5f});
        cam->transform.LookAt({0.0f, 0.0f, -2.0f});
        cam->AddComponent<eng::Camera>()->fieldOfView = 40.0f;
        eng::GameObject* floor = w.CreateObject("Floor");
        auto* mesh = floor->AddComponent<eng::MeshRenderer>(
            eng::Primitive::Box, eng::Material::Of(eng::Color(0.93f, 0.9f, 0.84f, 1.0f)));
        mesh->offset = {0.0f, -0.05f, -3.5f};
        mesh->size = {12.0f, 0.1f, 19.0f};
        // Twelve thin stripes, from z = -12 to 4.5 in steps of 1.5, all within the floor's depth
        // of -13 to 6. Their small lift keeps them from sharing a plane with the floor's top at y
        // = 0, where the two would flicker.
        for (float z = -12.0f; z < 6.0f; z += 1.5f) {
            auto* stripe = w.CreateObject("Tile")->AddComponent<eng::MeshRenderer>(
                eng::Primitive::Box, eng::Material::Of(eng::Color(0.88f, 0.85f, 0.79f, 1.0f)));
            stripe->offset = {0.0f, 0.001f, z};
            stripe->size = {12.0f, 0.002f, 0.06f};
        }
        rig->Stations();
        rig->Worker({4.0f, 0.0f, -1.0f});
        rig->Worker({3.0f, 0.0f, -1.0f});
    }

    // The moment the picture should show.
    bool Busy() const {
        const Gamemanager& gm = *rig->gm;
        // Each flag is gathered over a whole list, so different workers, customers and coins may
        // supply them, but all must hold in the same frame.
        bool carrying = false, serving = false, rising = false;
        // Walking back to the pair, facing the camera with its stack.
        for (const auto& wk : gm.m_wokers)
            carrying |= wk->m_takeObj->size() >= 2 && wk->m_status == WokerStatus::m_walkBack;
        for (const auto& go : gm.m_cusList) {
            const Customer* c = go->GetComponent<Customer>();
            serving |= c && c->m_status == CustomerStatus::m_beDoctoring && !c->takeObj().empty();
        }
        for (const auto& o : rig->g.world.objects()) {
            // A coin counts only at nearly full scale, so one that is still much smaller does not
            // make the picture.
            if (o->alive() && o->name == "coin" && o->transform.localScale().x > 0.99f)
                rising = true;
        }
        return carrying && serving && rising && gm.m_waitForDoc.size() >= 2;
    }
};

void BM_RenderBusyShop(benchmark::State& state) {
    ShopPicture p;
    // The renderer is not attached to the world, so these 60 seconds draw nothing. The timed loop
    // then never steps the world, and each iteration draws the same moment.
    p.rig->Seconds(60.0);
    eng::World& w = p.rig->g.world;
    for (auto _ : state) p.renderer.Render(w);
    state.counters["draw_calls"] = double(p.renderer.stats().drawCalls);
}
BENCHMARK(BM_RenderBusyShop)->Unit(benchmark::kMillisecond);

int Screenshot(const std::string& path) {
    ShopPicture p;
    // The shop advances one frame per check, so no busy frame is stepped over. Moments in the
    // first 20 s are passed by, and the search gives up at 300 s.
    const double limit = 300.0;
    while (p.rig->Now() < limit && !(p.rig->Now() > 20.0 && p.Busy())) p.rig->Frames(1);
    // Asked again instead of comparing the time, because the last frame before the limit may
    // itself be busy.
    if (!p.Busy()) {
        std::fprintf(stderr, "render_shop: no busy moment in %.0f s\n", limit);
        return 1;
    }
    std::printf("busy at %.2f s: %zu customers, %zu queued\n", p.rig->Now(),
                p.rig->gm->m_cusList.size(), p.rig->gm->m_waitForDoc.size());
    // Nothing steps the world after the check, so the picture shows the very frame that passed it.
    p.renderer.Render(p.rig->g.world);
    return p.renderer.Screenshot().WritePng(path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Stopping one short of the end guarantees that a path follows the flag. A trailing
    // --screenshot without one is not matched, and the benchmarks' own argument handling gets it.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0) return Screenshot(argv[i + 1]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
