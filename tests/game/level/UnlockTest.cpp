#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/BoxCollider.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/actors/WokerAI.h"
#include "game/level/UnlockFirst.h"
#include "game/templates/UnlockTemplates.h"
#include "tests/fixtures/BootedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::BootedGame;
using fixture::TempDir;

// The fixture's level 0: starting money 20, base unlock price 10, one kind (m_wt1); one
// first-unlock area of m_wt1; two hidden station boxes of m_wt1 (box 0 facing down at (0, 0, 2),
// box 1 facing up at (1, 0, 2)); the first worker's box on idle spot 0.
namespace {

std::string K(const std::string& word, int level, int index) {
    return word + std::to_string(level) + std::to_string(index);
}

constexpr int kFrame = 120;  // frames per second

// The booted fixture game with the templates an unlocking level needs. Extra scene boxes can be
// added before the first frame, so that start-up registers them after the fixture's own.
struct UnlockGame : BootedGame {
    explicit UnlockGame(std::string save = eng::KeyValueStore::kInMemory)
        : BootedGame(std::move(save)) {
        Gamemanager* gm = Gamemanager::instance.get();
        gm->m_signUI = "unlocksign";
        gm->m_wokerPrefabs = {"worker_0"};
        gm->m_createEf = "unlock_effect";
        gm->m_boxpre = "workerbox";
        gm->m_waitUIPre = "waitbar";
        gm->m_crops.clear();
        for (int k = 1; k <= 15; ++k) gm->m_crops.push_back("crop_m_wt" + std::to_string(k));
    }

    // A scene worker box at the end of the level's list of boxes.
    UnlockBox* AddSceneWorkerBox(const glm::vec3& at) {
        eng::World::BuildScope scope(world);
        eng::GameObject* go = world.CreateObject("SceneWorkerBox");
        go->transform.SetPosition(at);
        UnlockBox* box = go->AddComponent<UnlockBox>();
        box->m_isDoctor = true;
        box->m_objtype = WokerType::m_wt1;
        level()->m_allLocks.push_back(box);
        return box;
    }

    UnlockFirst* Area() { return level()->m_unlockFisrt[0].get(); }
    UnlockBox* Box(size_t i) { return level()->m_allLocks[i].get(); }
    size_t Stations() { return level()->m_machineObjs[0].size(); }
    size_t Workers() { return world.FindObjectsOfType<WokerAI>().size(); }
    std::string Money() { return store().GetString("Money"); }
    void Seconds(float s) { Frames(int(s * kFrame) + 1); }
};

TEST(UnlockArea, BuyingNeedsThePriceAndRevealsTheFirstBoxOfTheKind) {
    struct Case {
        const char* money;
        bool bought;
        const char* after;
    };
    // The price is 10: exactly 10 buys and leaves 0, one short buys nothing.
    for (const Case c : {Case{"10", true, "0"}, Case{"9", false, "9"}, Case{"25", true, "15"}}) {
        UnlockGame g;
        ASSERT_TRUE(g.booted);
        g.Frames(1);
        g.store().SetString("Money", c.money);
        UnlockFirst* area = g.Area();
        ASSERT_NE(area, nullptr);
        const eng::Ref<eng::GameObject> sign = &area->m_upUI->gameObject();
        area->OnTap();
        EXPECT_EQ(g.Money(), c.after) << c.money;
        EXPECT_EQ(g.store().GetInt(K("firstlock", 0, 0)), c.bought ? 1 : 0) << c.money;
        EXPECT_EQ(bool(g.level()->m_unlockFisrt[0]), !c.bought) << c.money;
        EXPECT_EQ(bool(sign), !c.bought) << c.money;
        // Only the first box of the kind appears.
        EXPECT_EQ(g.Box(0)->gameObject().activeInHierarchy(), c.bought) << c.money;
        EXPECT_EQ(g.store().GetInt(K("boxlock_show", 0, 0)), c.bought ? 1 : 0) << c.money;
        EXPECT_FALSE(g.Box(1)->gameObject().activeInHierarchy()) << c.money;
        EXPECT_EQ(g.store().GetInt(K("boxlock_show", 0, 1)), 0) << c.money;
        EXPECT_EQ(g.Stations(), 0u) << c.money;
        EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors()[0];
    }
}

TEST(UnlockArea, ThePriceSignShowsExactlyWhileThePriceIsAffordable) {
    UnlockGame g;
    ASSERT_TRUE(g.booted);
    g.store().SetString("Money", "3");
    g.store().SetInt("level_initmoney0", 1);  // keep the 3 instead of the starting money
    g.Frames(1);
    SignUI* sign = g.Area()->m_upUI.get();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->m_text->text, "10");
    EXPECT_EQ(sign->transform().parent(), &Gamemanager::instance->m_worldCanvas->transform);
    // Every change of money refreshes the sign.
    const struct {
        int change;
        bool shown;
    } steps[] = {{+6, false}, {+1, true}, {+90, true}, {-91, false}, {+1, true}};
    for (const auto& step : steps) {
        SaveManager::instance->UpdateMoney(eng::BigInt(step.change));
        EXPECT_EQ(sign->gameObject().activeSelf(), step.shown) << g.Money();
    }
    // The sign follows the area at the game's offset.
    g.Frames(1);
    const glm::vec3 expected =
        g.Area()->transform().position() + Gamemanager::instance->解锁区域UI偏移;
    EXPECT_NEAR(glm::distance(sign->transform().position(), expected), 0.0f, 1e-4f);
}

TEST(UnlockBoxes, HiddenBoxesAreRevealedOneAtATimeInDesignerOrder) {
    UnlockGame g;
    ASSERT_TRUE(g.booted);
    UnlockBox* workerBox = g.AddSceneWorkerBox({3, 0, 0});
    g.Frames(1);
    LevelData* level = g.level();
    ASSERT_EQ(level->m_allLocks.size(), 3u);
    EXPECT_EQ(workerBox->m_unLockSortID, 2);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(g.Box(i)->gameObject().activeSelf()) << i;
    // A worker reveal of m_wt1 passes over the two station boxes of the same kind.
    level->ShowUnlockBox(true, WokerType::m_wt1);
    EXPECT_TRUE(workerBox->gameObject().activeSelf());
    EXPECT_FALSE(g.Box(0)->gameObject().activeSelf());
    // Another kind reveals nothing.
    level->ShowUnlockBox(false, WokerType::m_wt2);
    EXPECT_FALSE(g.Box(0)->gameObject().activeSelf());
    level->ShowUnlockBox(false, WokerType::m_wt1);
    EXPECT_TRUE(g.Box(0)->gameObject().activeSelf());
    EXPECT_FALSE(g.Box(1)->gameObject().activeSelf());
    level->ShowUnlockBox(false, WokerType::m_wt1);
    EXPECT_TRUE(g.Box(1)->gameObject().activeSelf());
    // No hidden box of the kind is left: nothing more happens.
    level->ShowUnlockBox(false, WokerType::m_wt1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.store().GetInt(K("boxlock_show", 0, i)), 1) << i;
    EXPECT_EQ(level->m_allLocks.size(), 3u);
    EXPECT_EQ(g.Stations(), 0u);
}

TEST(UnlockBoxes, AStationBoxOpensOnceIntoAStationOfItsKindFacingItsDirection) {
    struct Case {
        size_t box;
        glm::vec3 forward;
    };
    for (const Case c : {Case{0, {0, 0, -1}}, Case{1, {0, 0, 1}}}) {
        UnlockGame g;
        ASSERT_TRUE(g.booted);
        g.Frames(1);
        LevelData* level = g.level();
        for (size_t i = 0; i <= c.box; ++i) level->ShowUnlockBox(false, WokerType::m_wt1);
        const eng::Ref<UnlockBox> box = g.Box(c.box);
        const glm::vec3 at = box->transform().position();
        box->OnTap();
        box->OnTap();  // a second quick tap is ignored
        // Saved at the tap, made 0.2 s later.
        EXPECT_EQ(g.store().GetInt(K("boxlock", 0, int(c.box))), 1);
        g.Seconds(0.15f);
        EXPECT_TRUE(box) << c.box;
        EXPECT_EQ(g.Stations(), 0u);
        g.Seconds(0.1f);
        EXPECT_FALSE(box) << c.box;
        ASSERT_EQ(g.Stations(), 1u) << c.box;
        const ItemID* station = level->m_machineObjs[0][0].get();
        EXPECT_EQ(station->m_type, WokerType::m_wt1);
        EXPECT_NEAR(station->transform().position().x, at.x, 1e-4f);
        EXPECT_NEAR(station->transform().position().z, at.z, 1e-4f);
        EXPECT_NEAR(glm::distance(station->transform().forward(), c.forward), 0.0f, 1e-3f) << c.box;
        EXPECT_EQ(level->m_allLocks.size(), 1u);
        EXPECT_TRUE(level->m_havemachine);
        // The box that is left is a box of its own: the level is not complete.
        EXPECT_FALSE(level->CheckIfAllMax());
        g.Seconds(1.0f);
        EXPECT_EQ(g.Stations(), 1u);
        EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors()[0];
    }
}

TEST(UnlockBoxes, WorkerBoxesOpenIntoWorkers) {
    UnlockGame g;
    ASSERT_TRUE(g.booted);
    UnlockBox* sceneBox = g.AddSceneWorkerBox({3, 0, 0});
    g.Seconds(0.2f);  // the first worker is there
    const size_t before = g.Workers();
    ASSERT_EQ(before, 1u);

    // A granted worker box frees its idle spot at the tap and saves its grant as opened.
    UnlockBox* granted = Gamemanager::instance->CreateBox();
    ASSERT_NE(granted, nullptr);
    granted->m_addindex = 4;
    g.level()->m_allwokerBox.push_back(granted);
    Linepos* spot = granted->m_linepos.get();
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->m_haveman);
    const eng::Ref<UnlockBox> ref = granted;
    granted->OnTap();
    EXPECT_FALSE(spot->m_haveman);
    EXPECT_EQ(g.store().GetInt(K("add_woker_unlockbox", 0, 4)), 1);
    EXPECT_TRUE(g.level()->m_allwokerBox.empty());
    EXPECT_EQ(g.store().GetInt(K("boxlock", 0, 0)), 0);  // no scene box is touched
    g.Seconds(0.25f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g.Workers(), before + 1);
    EXPECT_EQ(g.level()->m_allLocks.size(), 3u);

    // A scene worker box: its opening is saved like a station box's.
    g.level()->ShowUnlockBox(true, WokerType::m_wt1);
    const eng::Ref<UnlockBox> scene = sceneBox;
    scene->OnTap();
    EXPECT_EQ(g.store().GetInt(K("boxlock", 0, 2)), 1);
    g.Seconds(0.25f);
    EXPECT_FALSE(scene);
    EXPECT_EQ(g.Workers(), before + 2);
    EXPECT_EQ(g.level()->m_allLocks.size(), 2u);

    EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors()[0];
}

TEST(UnlockBoxes, TheFirstWorkerAppearsATenthOfASecondAfterEveryStart) {
    UnlockGame g;
    ASSERT_TRUE(g.booted);
    g.Frames(1);
    const eng::Ref<UnlockBox> first = g.level()->m_firstwoker;
    ASSERT_TRUE(first);
    const glm::vec3 at = first->transform().position();
    // A tap on it while it waits is ignored: no second worker, and no grant is marked opened.
    first->OnTap();
    EXPECT_FALSE(g.store().HasKey("add_woker_unlockbox00"));
    g.Frames(10);
    EXPECT_EQ(g.Workers(), 0u);
    EXPECT_TRUE(first);
    g.Frames(3);
    ASSERT_EQ(g.Workers(), 1u);
    EXPECT_FALSE(first);
    const WokerAI* worker = g.world.FindObjectOfType<WokerAI>();
    EXPECT_LT(glm::distance(worker->transform().position(), at), 0.1f);
    // Its idle spot is the first one.
    EXPECT_TRUE(g.level()->m_doctorIdlePos[0]->m_haveman);
    // Loading the level again makes it again, and only it.
    g.world.LoadScene("level0");
    g.Seconds(0.2f);
    EXPECT_EQ(g.Workers(), 1u);
    g.Seconds(1.0f);
    EXPECT_EQ(g.Workers(), 1u);
}

TEST(UnlockRestore, BoughtAreasAndOpenedBoxesComeBackAfterARestart) {
    const TempDir dir;
    const std::string save = dir.File("save.db");
    {
        UnlockGame g(save);
        ASSERT_TRUE(g.booted);
        g.AddSceneWorkerBox({3, 0, 0});
        g.Frames(1);
        g.Area()->OnTap();  // 20 - 10
        ASSERT_EQ(g.Money(), "10");
        g.Box(0)->OnTap();
        g.level()->ShowUnlockBox(false, WokerType::m_wt1);  // box 1 only revealed
        g.level()->ShowUnlockBox(true, WokerType::m_wt1);
        g.Box(2)->OnTap();  // the scene worker box
        g.Seconds(0.5f);
        ASSERT_EQ(g.Stations(), 1u);
        ASSERT_EQ(g.Workers(), 2u);
    }
    {
        UnlockGame g(save);
        ASSERT_TRUE(g.booted);
        g.AddSceneWorkerBox({3, 0, 0});
        const eng::Ref<UnlockFirst> area = g.level()->m_unlockFisrt[0];
        g.Frames(1);
        // The bought area is gone; its station is back without a box; the revealed box shows.
        EXPECT_FALSE(area);
        EXPECT_EQ(g.Money(), "10");
        ASSERT_EQ(g.Stations(), 1u);
        const ItemID* station = g.level()->m_machineObjs[0][0].get();
        EXPECT_NEAR(glm::distance(station->transform().forward(), glm::vec3(0, 0, -1)), 0.0f,
                    1e-3f);
        ASSERT_EQ(g.level()->m_allLocks.size(), 1u);
        EXPECT_EQ(g.Box(0)->m_unLockSortID, 1);
        EXPECT_TRUE(g.Box(0)->gameObject().activeSelf());
        EXPECT_FALSE(g.Box(0)->opened());
        // The opened scene worker box gave its worker back at once; the first worker follows.
        EXPECT_EQ(g.Workers(), 1u);
        g.Seconds(0.2f);
        EXPECT_EQ(g.Workers(), 2u);
        // The box that is left still opens.
        g.Box(0)->OnTap();
        g.Seconds(0.3f);
        EXPECT_EQ(g.Stations(), 2u);
        EXPECT_TRUE(g.level()->m_allLocks.empty());
        EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors()[0];
    }
}

TEST(UnlockRestore, AnUnboughtAreaAndHiddenBoxesStayAsTheyWere) {
    const TempDir dir;
    const std::string save = dir.File("save.db");
    for (int load = 0; load < 2; ++load) {
        UnlockGame g(save);
        ASSERT_TRUE(g.booted);
        g.Frames(1);
        ASSERT_TRUE(g.level()->m_unlockFisrt[0]) << load;
        EXPECT_TRUE(g.Area()->gameObject().activeSelf()) << load;
        EXPECT_FALSE(g.Area()->bought()) << load;
        // Starting money 20 covers the price 10.
        EXPECT_TRUE(g.Area()->m_upUI->gameObject().activeSelf()) << load;
        EXPECT_EQ(g.level()->m_allLocks.size(), 2u) << load;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_FALSE(g.Box(i)->gameObject().activeSelf()) << load << " " << i;
        }
        EXPECT_EQ(g.Stations(), 0u) << load;
    }
}

}  // namespace

namespace {

// The area's own look tells the player whether it can be bought now: it glows while the price
// is affordable and turns grey while it is not, every change of money included.
TEST(UnlockArea, TheAreaGlowsWhileAffordableAndIsGreyOtherwise) {
    UnlockGame g;
    ASSERT_TRUE(g.booted);
    g.store().SetString("Money", "9");
    g.store().SetInt("level_initmoney0", 1);
    g.Frames(1);
    std::vector<eng::MeshRenderer*> parts;
    g.Area()->gameObject().GetComponentsInChildren(parts, true);
    ASSERT_FALSE(parts.empty()) << "the area has a look";
    const auto grey = [](const eng::Color& c) {
        return std::abs(c.r - c.g) < 0.02f && std::abs(c.g - c.b) < 0.03f;
    };
    const struct {
        int change;
        bool buyable;
    } steps[] = {{0, false}, {+1, true}, {-1, false}, {+50, true}};
    for (const auto& step : steps) {
        SaveManager::instance->UpdateMoney(eng::BigInt(step.change));
        EXPECT_EQ(g.Area()->looksBuyable(), step.buyable) << g.Money();
        for (const eng::MeshRenderer* part : parts) {
            EXPECT_EQ(grey(part->material().color), !step.buyable) << g.Money();
            EXPECT_EQ(part->material().emissive > 0.3f, step.buyable) << g.Money();
        }
    }
}

TEST(UnlockTemplates, BoxesAndAreasAreTappableObjectsWithALook) {
    UnlockGame g;
    ASSERT_TRUE(g.booted);
    UnlockTemplates::Register(g.world);
    struct Case {
        const char* name;
        bool box;
    };
    for (const Case c : {Case{"unlockbox", true}, Case{"unlockarea", false}}) {
        eng::GameObject* go = g.world.Instantiate(c.name, glm::vec3(5, 0, 5));
        ASSERT_NE(go, nullptr) << c.name;
        EXPECT_EQ(go->GetComponent<UnlockBox>() != nullptr, c.box) << c.name;
        EXPECT_EQ(go->GetComponent<UnlockFirst>() != nullptr, !c.box) << c.name;
        EXPECT_GT(go->transform.childCount(), 0) << c.name;
        const eng::BoxCollider* collider = go->GetComponent<eng::BoxCollider>();
        ASSERT_NE(collider, nullptr) << c.name;
        // A touch from straight above the object hits it; one beside it misses.
        float distance = 0.0f;
        EXPECT_TRUE(collider->Raycast({glm::vec3(5, 10, 5), glm::vec3(0, -1, 0)}, 100.0f, distance))
            << c.name;
        EXPECT_FALSE(
            collider->Raycast({glm::vec3(7, 10, 5), glm::vec3(0, -1, 0)}, 100.0f, distance))
            << c.name;
    }
    EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors()[0];
}

}  // namespace
