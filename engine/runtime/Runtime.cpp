#include "engine/runtime/Runtime.h"

#include <cstdio>

#include "engine/camera/CameraSystem.h"
#include "engine/device/PublisherKit.h"
#include "engine/graphics/Light.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/sound/Sound.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {
struct RuntimeInstalled {};
}  // namespace

void CommitSave() {
    KeyValueStore::Current().Commit();
}

bool FinalCommit(const char* program) {
    KeyValueStore& store = KeyValueStore::Current();
    const size_t pending = store.PendingCount();
    if (store.Commit()) return true;
    std::fprintf(stderr, "%s: %zu changes could not be saved to %s: %s\n", program, pending,
                 store.Path().empty() ? "the save" : store.Path().c_str(),
                 store.LastError().c_str());
    return false;
}

void InstallServices(World& world) {
    if (world.GetService<RuntimeInstalled>()) return;
    world.EmplaceService<RuntimeInstalled>();
    if (!Input::Of(world)) Input::Install(world);
    if (!CameraSystem::Of(world)) CameraSystem::Install(world);
    if (!UISystem::Of(world)) UISystem::Install(world);
    if (!Tweens::Of(world)) Tweens::Install(world);
    if (!NavWorld::Of(world)) NavWorld::Install(world);
    if (!Light::Of(world)) Light::Install(world);
    if (!PublisherKit::Of(world)) PublisherKit::Install(world);
    if (!Sound::Of(world)) Sound::Install(world);
    world.AddSystem(World::Phase::Commit, [](World&) { KeyValueStore::Current().CommitDue(); });
    world.AddSystem(World::Phase::BeforeSceneLoad, [](World&) { CommitSave(); });
}

}  // namespace eng
