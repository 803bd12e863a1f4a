#include "app/BusyLevel.h"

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
        if (level && SaveManager::instance &&
            level->GetUnlockPrice(a->m_wokerType) <= SaveManager::instance->MyMoney()) {
            area = a;
            break;
        }
    }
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

double BusyLevel::Measure(const FrameFn& frame, int frames) {
    if (frames <= 0) return 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}
