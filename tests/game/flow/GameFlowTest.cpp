/*
 * Tests how the manager picks, opens and leaves levels, with scenes that build nothing and just
 * note their names. On creation the manager reads the saved level and may load a scene;
 * LoadNextLevel then saves the next id, empties the lists of customers, workers and level objects,
 * and loads again. The recorded names show which scenes were asked for and how often. The last
 * tests look at the lists themselves: the order in which they are cleared and what a leaving
 * customer changes.
 */
#include <gtest/gtest.h>

#include "game/actors/WokerAI.h"
#include "game/flow/CustomerFac.h"
#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

// Scenes registered in code that only record that they were built.
struct RecordedScenes {
    // Names in the order of loading, so comparing the whole vector also catches a scene that is
    // loaded twice.
    std::vector<std::string> built;
    // The callbacks keep a pointer to this object, so it must stay in place for as long as the
    // world may load a scene.
    void Register(eng::World& world) {
        // Levels 4 and 6 alone have a second name with an underscore; the square layout of another
        // level uses the plain scene.
        for (const std::string name : {"level0", "level1", "level2", "level3", "level4", "level4_",
                                       "level5", "level6", "level6_"}) {
            world.RegisterScene(name,
                                [this](eng::World&, const std::string& n) { built.push_back(n); });
        }
    }
};

struct Flow : ::testing::Test {
    GameTestWorld t;
    RecordedScenes scenes;
    void SetUp() override { scenes.Register(t.world); }
};

TEST_F(Flow, CreationRegistersTheManagerAndAsksForTheFrameRate) {
    Gamemanager* gm = t.MakeManager();
    EXPECT_EQ(Gamemanager::instance.get(), gm);
    EXPECT_EQ(t.world.clock().targetFrameRate(), 120);
    CustomerFac* fac = t.world.CreateObject("CustomerFac")->AddComponent<CustomerFac>();
    EXPECT_EQ(CustomerFac::instance.get(), fac);
    EXPECT_FALSE(fac->m_canCreate);
    EXPECT_EQ(fac->m_max, 3);
}

// Level 0 is taken as already open, so a new save gets its key but no scene is loaded.
TEST_F(Flow, FirstLaunchWritesLevelZeroAndLoadsNothing) {
    ASSERT_FALSE(t.store.HasKey("level"));
    t.MakeManager();
    EXPECT_TRUE(t.store.HasKey("level"));
    EXPECT_EQ(t.store.GetInt("level"), 0);
    EXPECT_TRUE(scenes.built.empty());
}

// Covers both ends of the range: 9 is brought down to level 6, while 0 and -2 load nothing. With
// the square layout on, 4 becomes level4_ but 5 stays level5.
TEST_F(Flow, TheSavedLevelPicksItsScene) {
    struct Case {
        int saved;
        bool square;
        std::string scene;  // "" when nothing is loaded
    };
    const Case cases[] = {
        {0, false, ""},       {1, false, "level1"}, {5, false, "level5"}, {4, false, "level4"},
        {4, true, "level4_"}, {5, true, "level5"},  {6, true, "level6_"}, {9, false, "level6"},
        {9, true, "level6_"}, {-2, false, ""},
    };
    for (const Case& c : cases) {
        // The choice is made once, when the manager starts, so each case needs its own world,
        // store and record.
        GameTestWorld w;
        RecordedScenes s;
        s.Register(w.world);
        w.store.SetInt("level", c.saved);
        {
            // The scope holds back the manager's start until the block ends. Without it the scene
            // would be chosen inside AddComponent, before the square flag is set, and the case 4
            // with square would load level4.
            eng::World::BuildScope scope(w.world);
            Gamemanager* gm = w.world.CreateObject("Gamemanager")->AddComponent<Gamemanager>();
            gm->方形排列 = c.square;
        }
        // An empty name stands for an empty list, not for a list holding one empty name.
        const std::vector<std::string> expected =
            c.scene.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.scene};
        EXPECT_EQ(s.built, expected) << "saved " << c.saved << (c.square ? " square" : "");
        EXPECT_EQ(w.store.GetInt("level"), c.saved) << "the saved level is not rewritten";
    }
}

TEST_F(Flow, SceneNames) {
    Gamemanager* gm = t.MakeManager();
    EXPECT_EQ(gm->SceneName(0), "level0");
    EXPECT_EQ(gm->SceneName(6), "level6");
    // The flag is read at each call, so the same manager gives other names from here on.
    gm->方形排列 = true;
    EXPECT_EQ(gm->SceneName(4), "level4_");
    EXPECT_EQ(gm->SceneName(6), "level6_");
    EXPECT_EQ(gm->SceneName(3), "level3");
}

TEST_F(Flow, LoadNextLevelSavesClearsAndOpensTheNextScene) {
    Gamemanager* gm = t.MakeManager();
    UIManager* ui = t.MakeUI();
    // The next level is counted from the level object present, not from the store: the new manager
    // wrote 0 there, yet 2 + 1 = 3 is saved and opened below.
    t.MakeLevel(2);
    eng::Ref<eng::GameObject> customer = t.world.CreateObject("Customer");
    Customer* queued = customer->AddComponent<Customer>();
    eng::Ref<WokerAI> worker = t.world.CreateObject("Worker")->AddComponent<WokerAI>();
    gm->m_cusList.push_back(customer);
    // Clearing must cope with a customer whose object is already gone by the time the second list
    // is reached.
    gm->m_waitForDoc.push_back(queued);  // the same customer in both lists
    gm->m_wokers.push_back(worker);
    eng::Ref<eng::GameObject> sign = t.world.CreateObject("Sign");
    ui->AddLevelObj(sign.get());
    gm->LoadNextLevel();
    EXPECT_EQ(t.store.GetInt("level"), 3);
    EXPECT_TRUE(gm->m_cusList.empty());
    EXPECT_TRUE(gm->m_wokers.empty());
    EXPECT_TRUE(gm->m_waitForDoc.empty());
    EXPECT_FALSE(customer);
    EXPECT_FALSE(worker);
    EXPECT_FALSE(sign);
    EXPECT_TRUE(ui->m_levelWillDestroy.empty());
    EXPECT_EQ(scenes.built, std::vector<std::string>{"level3"});
}

// The check for the last level has to come before the clearing. Otherwise the customers would be
// destroyed with no new level to replace them.
TEST_F(Flow, LoadNextLevelAtTheLastLevelChangesNothing) {
    Gamemanager* gm = t.MakeManager();
    t.MakeLevel(gm->最大关id);
    eng::Ref<eng::GameObject> customer = t.world.CreateObject("Customer");
    gm->m_cusList.push_back(customer);
    // The new manager has written 0, so the store is set to the last level by hand to match the
    // level object.
    t.store.SetInt("level", gm->最大关id);
    gm->LoadNextLevel();
    EXPECT_EQ(t.store.GetInt("level"), gm->最大关id);
    EXPECT_EQ(gm->m_cusList.size(), 1u);
    EXPECT_TRUE(customer);
    EXPECT_TRUE(scenes.built.empty());
}

TEST_F(Flow, ClearDataDestroysWhatTheListsNameFromLastToFirst) {
    Gamemanager* gm = t.MakeManager();
    std::vector<std::string> destroyed;
    struct Tracker : eng::Component {
        std::vector<std::string>* log = nullptr;
        // Writes through log, so the pointer must be set before the object can be destroyed.
        void OnDestroy() override { log->push_back(gameObject().name); }
    };
    for (const char* name : {"c0", "c1", "c2"}) {
        eng::GameObject* go = t.world.CreateObject(name);
        go->AddComponent<Tracker>()->log = &destroyed;
        gm->m_cusList.push_back(go);
    }
    eng::GameObject* gone = t.world.CreateObject("gone");
    // A dead entry at the end is the first one met when walking from last to first. It must be
    // passed over without stopping the walk, and it has no Tracker, so it adds no name.
    gm->m_cusList.push_back(gone);
    t.world.Destroy(gone);
    gm->ClearData();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c2", "c1", "c0"}));
    EXPECT_TRUE(gm->m_cusList.empty());
}

TEST_F(Flow, LeavingCustomersLeaveTheLists) {
    Gamemanager* gm = t.MakeManager();
    eng::GameObject* a = t.world.CreateObject("a");
    eng::GameObject* b = t.world.CreateObject("b");
    Customer* qa = a->AddComponent<Customer>();
    gm->m_cusList = {a, b};
    gm->m_waitForDoc = {qa};
    // Switched off by hand so that the switch back on can be seen.
    gm->m_canCreate = false;
    eng::GameObject* stranger = t.world.CreateObject("stranger");
    gm->RemoveCus(stranger);
    EXPECT_EQ(gm->m_cusList.size(), 2u);
    EXPECT_TRUE(gm->m_canCreate) << "spawning resumes even for an unlisted customer";
    // The waiting line holds Customer components while m_cusList holds objects, so the stranger
    // needs a component before it can be tried here. An unlisted one leaves the line as it was.
    gm->RemoveCusFromLine(stranger->AddComponent<Customer>());
    EXPECT_EQ(gm->m_waitForDoc.size(), 1u);
    gm->RemoveCusFromLine(qa);
    EXPECT_TRUE(gm->m_waitForDoc.empty());
    gm->RemoveCus(a);
    ASSERT_EQ(gm->m_cusList.size(), 1u);
    EXPECT_EQ(gm->m_cusList[0].get(), b);
}

}  // namespace
