/*
 * Sets up a world's engine services and gives its save the points at which it is committed. The
 * save is looked up at each use instead of being kept, so the game may install it after
 * InstallServices or not at all.
 */
#include "engine/runtime/Runtime.h"

#include <cstdio>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/device/DeviceBridge.h"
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
// An empty marker, kept in the world itself so that each world is set up separately.
struct RuntimeInstalled {};
}  // namespace

void CommitSave(World& world) {
    if (KeyValueStore* store = world.Find<KeyValueStore>()) store->Commit();
}

bool FinalCommit(World& world, const char* program) {
    KeyValueStore* found = world.Find<KeyValueStore>();
    if (!found) return true;
    KeyValueStore& store = *found;
    // Read before Commit, which may change it: the message tells how many changes were waiting
    // when the attempt began.
    const size_t pending = store.PendingCount();
    if (store.Commit()) return true;
    std::fprintf(stderr, "%s: %zu changes could not be saved to %s: %s\n", program, pending,
                 store.Path().empty() ? "the save" : store.Path().c_str(),
                 store.LastError().c_str());
    return false;
}

void InstallServices(World& world) {
    // A second call must stop here, or the commit systems below would be added twice.
    if (world.Find<RuntimeInstalled>()) return;
    world.Install<RuntimeInstalled>();
    world.Install<Input>(World::Phase::Input);
    world.Install<Screen>();
    world.Install<CameraSystem>(World::Phase::Navigation);
    world.Install<UISystem>(World::Phase::Input);
    world.Install<Tweens>(World::Phase::Tween);
    world.Install<NavWorld>(World::Phase::Navigation);
    world.Install<Light>();
    world.Install<PublisherKit>(World::Phase::Input);
    world.Install<DeviceBridge>();
    world.Install<Sound>();
    world.AddSystem(World::Phase::Commit, [](World& w) {
        if (KeyValueStore* store = w.Find<KeyValueStore>()) store->CommitDue();
    });
    world.AddSystem(World::Phase::BeforeSceneLoad, [](World& w) { CommitSave(w); });
}

}  // namespace eng
