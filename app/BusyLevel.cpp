/*
 * Brings the running game to a busy state by injected touches and measures what its frames cost.
 * Prepare needs a booted world and does everything through the caller's frame function, so the
 * game advances only when that is called. TimeFrame splits one frame into three phases, Measure
 * gathers many such frames into a Timing, and Json prints it. Prepare has to succeed before
 * Measure's numbers describe a busy level.
 */
#include "app/BusyLevel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/wallet/SaveManager.h"

namespace {

// A finger down and up over the object, as a player taps it.
bool Tap(eng::World& world, const eng::GameObject& target, const BusyLevel::FrameFn& frame) {
    const eng::CameraSystem* cameras = world.Find<eng::CameraSystem>();
    const eng::Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    eng::Input* input = world.Find<eng::Input>();
    if (!camera || !input) return false;
    const glm::vec3 p = camera->WorldToScreenPoint(target.transform.position());
    // Press and release are injected before separate frames, so one whole frame runs with the
    // finger down.
    input->InjectTouch(1, eng::Input::TouchEvent::Down, {p.x, p.y});
    frame();
    input->InjectTouch(1, eng::Input::TouchEvent::Up, {p.x, p.y});
    frame();
    frame();
    return true;
}

}  // namespace

bool BusyLevel::Prepare(eng::World& world, const FrameFn& frame, int playFrames) {
    for (int i = 0; i < 120; ++i) frame();
    UnlockFirst* area = nullptr;
    const LevelData* level = LevelData::Find(world);
    for (UnlockFirst* a : world.FindObjectsOfType<UnlockFirst>()) {
        // Takes the first affordable area in the order found, not the cheapest. Without level data
        // or a save manager nothing matches and area stays null.
        if (level && SaveManager::instance &&
            level->GetUnlockPrice(a->m_wokerType) <= SaveManager::instance->MyMoney()) {
            area = a;
            break;
        }
    }
    // The null test must come first, since Tap is handed the area's object.
    if (!area || !Tap(world, area->gameObject(), frame)) {
        std::fprintf(stderr, "busy level: no area to buy\n");
        return false;
    }
    for (int i = 0; i < 60; ++i) frame();
    const std::vector<UnlockBox*> boxes = world.FindObjectsOfType<UnlockBox>();
    if (boxes.empty() || !Tap(world, boxes.front()->gameObject(), frame)) {
        std::fprintf(stderr, "busy level: no box to open\n");
        return false;
    }
    for (int i = 0; i < playFrames; ++i) frame();
    return true;
}

BusyLevel::Phases BusyLevel::TimeFrame(const FrameFn& logic, const FrameFn& draw,
                                       const FrameFn& wait) {
    using Ms = std::chrono::duration<double, std::milli>;
    // Neighbouring phases share a clock reading, so the three add up to t3 - t0 with no gap.
    const auto t0 = std::chrono::steady_clock::now();
    logic();
    const auto t1 = std::chrono::steady_clock::now();
    draw();
    const auto t2 = std::chrono::steady_clock::now();
    wait();
    const auto t3 = std::chrono::steady_clock::now();
    return {Ms(t1 - t0).count(), Ms(t2 - t1).count(), Ms(t3 - t2).count()};
}

BusyLevel::Timing BusyLevel::Measure(const TimedFrameFn& frame, int frames) {
    Timing t;
    // Returns an all-zero Timing; the divisions and the percentile indexes below need at least one
    // frame.
    if (frames <= 0) return t;
    std::vector<double> totals;
    totals.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const Phases p = frame();
        totals.push_back(p.totalMs());
        t.mean.logicMs += p.logicMs / frames;
        t.mean.drawMs += p.drawMs / frames;
        t.mean.gpuMs += p.gpuMs / frames;
    }
    t.frames = frames;
    t.meanMs = t.mean.totalMs();
    std::sort(totals.begin(), totals.end());
    const size_t mid = totals.size() / 2;
    // An even count has no middle frame: 300 frames average sorted entries 149 and 150, while 5
    // frames take entry 2.
    t.medianMs = totals.size() % 2 ? totals[mid] : 0.5 * (totals[mid - 1] + totals[mid]);
    // With 300 frames these are entries 30 and 270; with a single frame both are entry 0.
    t.p10Ms = totals[totals.size() / 10];
    t.p90Ms = totals[totals.size() * 9 / 10];
    return t;
}

std::string BusyLevel::Json(const Timing& t) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%d,\"median_ms\":%.3f,\"p10_ms\":%.3f,\"p90_ms\":%.3f,"
                  "\"mean_ms\":%.3f,\"logic_ms\":%.3f,\"draw_ms\":%.3f,\"gpu_ms\":%.3f}",
                  t.frames, t.medianMs, t.p10Ms, t.p90Ms, t.meanMs, t.mean.logicMs, t.mean.drawMs,
                  t.mean.gpuMs);
    return text;
}
