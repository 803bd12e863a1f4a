// A new player's first minutes on the shipped level 0, driven only by taps on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/Game.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/wallet/SaveManager.h"

namespace {

// Boots the game from the real content folder and plays its opening through injected touches. The
// constructor silences the log echo and starts the game; Tap turns an object's world position into
// a screen point and touches it there. The test then buys an area, opens its box into a station
// and waits for customers to pay, and each step needs the one before. Money and object counts are
// read straight from the world to judge the result.
struct ShippedGame {
    eng::World world;
    bool booted = false;

    ShippedGame() {
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        GameOptions options;
        // An in-memory save makes every run start as a new player, and the fixed seed keeps the
        // random choices repeatable.
        options.savePath = eng::KeyValueStore::kInMemory;
        options.seed = 3;
        options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        booted = BootGame(world, options);
    }
    // The echo setting outlives this object, so it is switched back on for the tests that follow.
    ~ShippedGame() { eng::Log::SetEcho(true); }

    void Seconds(double s) { world.RunSeconds(s); }

    // A finger goes down and up over the object, as a player taps it.
    void Tap(const eng::GameObject& target) {
        const eng::Camera* camera = world.Get<eng::CameraSystem>().mainCamera();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 p = camera->WorldToScreenPoint(target.transform.position());
        eng::Input* input = world.Find<eng::Input>();
        ASSERT_NE(input, nullptr);
        input->InjectTouch(1, eng::Input::TouchEvent::Down, {p.x, p.y});
        // Down and up go into separate frames so that the press is seen before the release; the
        // frames after the release let the tap take effect before the caller looks.
        world.RunFrames(1);
        input->InjectTouch(1, eng::Input::TouchEvent::Up, {p.x, p.y});
        world.RunFrames(2);
    }

    eng::BigInt Money() const { return SaveManager::instance->MyMoney(); }
    template <class T>
    size_t Count() const {
        return world.FindObjectsOfType<T>().size();
    }
};

TEST(FirstPlay, TappingAnAreaAndItsBoxOpensTheShopAndCustomersPay) {
    ShippedGame game;
    ASSERT_TRUE(game.booted) << (eng::Log::Errors().empty() ? "" : eng::Log::Errors().front());
    game.Seconds(1.0);
    EXPECT_EQ(game.Count<WokerAI>(), 1u) << "the first worker comes by itself";
    EXPECT_EQ(game.Count<ItemID>(), 0u);

    // The first area the player can afford.
    UnlockFirst* area = nullptr;
    for (UnlockFirst* a : game.world.FindObjectsOfType<UnlockFirst>()) {
        if (LevelData::Find(game.world)->GetUnlockPrice(a->m_wokerType) <= game.Money()) {
            area = a;
            break;
        }
    }
    ASSERT_NE(area, nullptr) << "no area is affordable at the start";
    const eng::BigInt before = game.Money();
    // The raw pointer must not be used once the area is bought; the Ref turns false when its
    // object is destroyed, so it can still be asked.
    eng::Ref<UnlockFirst> areaRef(area);
    game.Tap(area->gameObject());
    EXPECT_LT(game.Money(), before);
    EXPECT_FALSE(areaRef) << "a bought area goes away";

    // Its box appears; a tap opens it into a station.
    std::vector<UnlockBox*> boxes = game.world.FindObjectsOfType<UnlockBox>();
    ASSERT_FALSE(boxes.empty());
    game.Tap(boxes.front()->gameObject());
    game.Seconds(1.0);
    ASSERT_EQ(game.Count<ItemID>(), 1u);

    // Patients come, are served and pay.
    const eng::BigInt afterBuying = game.Money();
    // Nothing is tapped during these 90 seconds, so a rise in money can only come from the running
    // shop.
    game.Seconds(90.0);
    EXPECT_GT(game.Money(), afterBuying);
    EXPECT_GT(game.Count<Customer>(), 0u);
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors().front();
}

}  // namespace
