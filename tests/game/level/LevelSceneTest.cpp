/*
 * Checks how scene files and the game's tunables are read, refused and built into a world. Most
 * tests take valid fixture JSON, spoil it in one place, and look for the file, field and problem
 * in the AssetError message. Others boot the game over a spoilt copy of the content to see that a
 * bad level leaves the save alone, or build a good scene and inspect the level object, the
 * walkable mesh and the light. The shipped content is read as well and must raise no error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/camera/CameraSystem.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/World.h"
#include "game/flow/GameConfig.h"
#include "game/level/LevelScene.h"
#include "tests/fixtures/BootedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::GameTestWorld;
using fixture::TempDir;

namespace {

using nlohmann::json;

// The file is parsed anew on each call, so the caller can spoil the result freely.
json FixtureLevel(int id) {
    std::ifstream in(std::string(IDLEWARD_SOURCE_DIR) + "/tests/fixtures/content/scenes/level" +
                     std::to_string(id) + ".json");
    return json::parse(in);
}

// The problems reported for a scene file, one string.
std::string Problems(const json& j, const std::string& scene = "level1") {
    const eng::JsonAsset asset{"scenes/" + scene + ".json", j};
    try {
        // The scene read is dropped, since only the error text matters; "" means that it read
        // without an error. Just AssetError is caught, so any other exception fails the test.
        LevelScene::Read(asset, scene, 6);
    } catch (const eng::AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(LevelSceneFile, TheFixtureLevelsReadCleanly) {
    for (int id = 0; id <= 2; ++id)
        EXPECT_EQ(Problems(FixtureLevel(id), "level" + std::to_string(id)), "");
}

TEST(LevelSceneFile, BadDataIsRefusedNamingFileFieldAndProblem) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::vector<std::string> expected;  // fragments of the message
    };
    // Each case breaks one thing in the fixture's level 1, which has two station kinds. Lists that
    // run parallel to the kinds must therefore have two entries, and a single upgrade cost or
    // service time is refused.
    const Case cases[] = {
        {"price with a letter",
         [](json& j) { j["JustLevel"]["初始售价"] = {"5x"}; },
         {"scenes/level1.json", "JustLevel/初始售价/0", "decimal digits", "5x"}},
        {"negative price",
         [](json& j) { j["JustLevel"]["解锁金额"] = {"-10"}; },
         {"JustLevel/解锁金额/0", "decimal digits"}},
        {"price as a number",
         [](json& j) {
             // Prices are stored as strings of digits, such as "10", so a plain JSON number is
             // refused for its type even though its value would do.
             j["JustLevel"]["初始升级花费"] = {10, 10};
         },
         {"JustLevel/初始升级花费/0", "expected"}},
        {"empty base price",
         [](json& j) { j["JustLevel"]["初始售价"] = json::array(); },
         {"JustLevel/初始售价", "element 0"}},
        {"unknown kind",
         [](json& j) { j["JustLevel"]["本关包含的设备"][1] = "m_wt16"; },
         {"JustLevel/本关包含的设备/1", "no station kind", "m_wt16"}},
        {"no kind",
         [](json& j) { j["JustLevel"]["本关包含的设备"][0] = "m_null"; },
         {"本关包含的设备/0", "m_null"}},
        {"kind twice",
         [](json& j) { j["JustLevel"]["本关包含的设备"][1] = "m_wt1"; },
         {"本关包含的设备/1", "twice"}},
        {"upgrade cost too short",
         [](json& j) { j["JustLevel"]["初始升级花费"] = {"10"}; },
         {"JustLevel/初始升级花费", "2 kinds"}},
        {"service time too short",
         [](json& j) { j["JustLevel"]["初始治理所需时间"] = {2.0}; },
         {"JustLevel/初始治理所需时间", "2 kinds"}},
        {"missing level object",
         [](json& j) { j.erase("JustLevel"); },
         {"scenes/level1.json", "JustLevel", "missing"}},
        {"missing level id",
         [](json& j) { j["JustLevel"].erase("关卡id"); },
         {"JustLevel/关卡id", "missing"}},
        {"level id of another scene",
         [](json& j) { j["JustLevel"]["关卡id"] = 2; },
         {"JustLevel/关卡id", "level 1"}},
        {"level id out of range",
         [](json& j) { j["JustLevel"]["关卡id"] = 9; },
         {"JustLevel/关卡id", "0 to 6"}},
        {"unknown box kind",
         [](json& j) { j["JustLevel"]["m_allLocks"][0]["m_objtype"] = "wt1"; },
         {"JustLevel/m_allLocks/0/m_objtype", "no station kind"}},
        {"box of a kind the level lacks",
         [](json& j) { j["JustLevel"]["m_allLocks"][0]["m_objtype"] = "m_wt9"; },
         {"m_allLocks/0/m_objtype", "not in 本关包含的设备"}},
        {"bad facing",
         [](json& j) { j["JustLevel"]["m_allLocks"][0]["m_dir"] = "north"; },
         {"m_allLocks/0/m_dir", "north"}},
        {"area kind missing",
         [](json& j) { j["JustLevel"]["m_unlockFisrt"][0].erase("m_wokerType"); },
         {"m_unlockFisrt/0/m_wokerType", "missing"}},
        {"pair without worker spot",
         [](json& j) { j["JustLevel"]["m_pairPos"][0].erase("m_wokerPos"); },
         {"m_pairPos/0/m_wokerPos", "missing"}},
        {"no idle spot",
         [](json& j) { j["JustLevel"]["m_doctorIdlePos"] = json::array(); },
         {"JustLevel/m_doctorIdlePos", "at least one"}},
        {"misspelt field",
         [](json& j) { j["JustLevel"]["m_maxCusNumber"] = 3; },
         {"m_maxCusNumber", "unknown field"}},
        {"growth set in the scene",
         [](json& j) { j["JustLevel"]["升级花费增长率"] = 0.3; },
         {"升级花费增长率", "no effect"}},
        {"unknown mesh of a room piece",
         [](json& j) {
             // The outermost braces make an array holding one object. With one pair of braces
             // fewer, the JSON library would turn the name and value pairs into the object itself.
             j["objects"] = {{{"name", "Vase"}, {"mesh", "teapot"}}};
         },
         {"objects/0/mesh", "teapot"}},
        {"bad walk kind of a room piece",
         [](json& j) {
             j["objects"] = {{{"name", "Floor"}, {"walk", "water"}}};
         },
         {"objects/0/walk", "water"}},
        {"colour with two numbers",
         [](json& j) {
             j["objects"] = {{{"name", "Floor"}, {"color", {0.5, 0.5}}}};
         },
         {"objects/0/color", "[r, g, b]"}},
    };
    for (const Case& c : cases) {
        // Read again for each case, so that a message can come only from that case's own spoiling.
        json j = FixtureLevel(1);
        c.spoil(j);
        const std::string message = Problems(j);
        ASSERT_FALSE(message.empty()) << c.what;
        for (const std::string& fragment : c.expected) {
            // The fragments are searched for in the whole message, which may hold several
            // problems, so they need not come from the same one.
            EXPECT_NE(message.find(fragment), std::string::npos)
                << c.what << ": \"" << fragment << "\" not in\n"
                << message;
        }
    }
}

// A room that would take minutes and gigabytes to build, or a spot nobody can reach, is refused
// when the scene is read, naming the piece or the spot and the value; rooms just inside the
// limits read cleanly. The fixture's spots lie within x -1 to 3, z -6 to 2.
TEST(LevelSceneFile, ARoomTooLargeOrASpotOffTheFloorIsRefusedNamingTheValue) {
    // The floor is 10 by 16 m around the origin and covers x -5 to 5 and z -8 to 8. The spots of
    // the fixture lie well inside it, so a case fails only through what it adds or moves.
    const json floor = {{"name", "Floor"}, {"walk", "floor"}, {"scale", {10, 0.1, 16}}};
    // The floor goes in first, so the first piece a case adds is objects/1 in the messages.
    auto room = [&](std::vector<json> more) {
        json objects = json::array({floor});
        for (json& o : more) objects.push_back(std::move(o));
        return objects;
    };
    struct Case {
        const char* what;
        json objects;
        std::function<void(json&)> spoil;   // of JustLevel, or null
        std::vector<std::string> expected;  // fragments of the message; none: reads cleanly
    };
    // The accepted rooms sit on the limits: a piece 200 m long, 50 / 0.5 by 25 / 0.5 = 5000 tiles,
    // a floor of 50 x 100 = 5000 m2. Tiles of 0.25 make 400 x 400 = 160000, and the far floor
    // piece stretches the span from -5 to 900.5, hence 905.5. The counter, 4 by 0.4 m at z -4.5,
    // reaches from z -6.5 to -2.5 when turned by 90 degrees and covers the service spot at z -3;
    // unturned it ends at z -4.3.
    const Case cases[] = {
        {"a 400 m piece",
         room({{{"name", "Hedge"}, {"scale", {400, 1, 1}}}}),
         nullptr,
         {"scenes/level1.json", "objects/1/scale", "\"Hedge\" is 400 m", "at most 200 m"}},
        {"a 20 km obstacle",
         room({{{"name", "Wall"}, {"walk", "obstacle"}, {"scale", {1, 1, 20000}}}}),
         nullptr,
         {"objects/1/scale", "20000 m"}},
        {"a piece of 200 m", room({{{"name", "Hedge"}, {"scale", {200, 1, 1}}}}), nullptr, {}},
        {"tiles of 0.25 on a 100 m piece",
         room({{{"name", "Rug"}, {"scale", {100, 0.1, 100}}, {"tileSize", 0.25}}}),
         nullptr,
         {"objects", "160000 floor tiles", "at most 5000"}},
        {"5000 tiles",
         room({{{"name", "Rug"}, {"scale", {50, 0.1, 25}}, {"tileSize", 0.5}}}),
         nullptr,
         {}},
        {"floor pieces 1800 m apart",
         room({{{"name", "Far"}, {"walk", "floor"}, {"position", {900, 0, 0}}}}),
         nullptr,
         {"objects", "floor pieces span 905.5 x 16 m", "at most 200 m a side"}},
        {"a floor of 100 x 100 m",
         json::array({{{"name", "Floor"}, {"walk", "floor"}, {"scale", {100, 0.1, 100}}}}),
         nullptr,
         {"objects", "span 100 x 100 m", "5000 m2"}},
        {"a floor of 50 x 100 m",
         json::array({{{"name", "Floor"}, {"walk", "floor"}, {"scale", {50, 0.1, 100}}}}),
         nullptr,
         {}},
        {"an idle spot off the floor",
         room({}),
         [](json& l) {
             // The x of 30 is far beyond the floor's edge at 5. The message gives x and z only,
             // since height plays no part in where the floor lies.
             l["m_doctorIdlePos"][1] = {30, 0, 2};
         },
         {"JustLevel/m_doctorIdlePos/1", "(30, 2) lies off the walkable floor", "x -5 to 5"}},
        {"a queue spot off the floor",
         room({}),
         [](json& l) {
             // The floor ends at z -8, so this spot is one metre outside.
             l["m_customerLinePos"][0] = {-1, 0, -9};
         },
         {"JustLevel/m_customerLinePos/0", "off the walkable floor"}},
        {"a service spot inside an obstacle",
         room({{{"name", "Desk"}, {"walk", "obstacle"}, {"position", {0, 0.5, -3}}}}),
         nullptr,
         {"JustLevel/m_pairPos/0/m_cusPos", "(0, -3) lies inside the obstacle objects/1",
          "\"Desk\""}},
        {"the first worker inside an obstacle",
         room({{{"name", "Desk"}, {"walk", "obstacle"}, {"position", {2, 0.5, 0}}}}),
         [](json& l) {
             // The case gives the first worker a place of its own, the same x and z as the desk's
             // middle.
             l["m_firstwoker"] = {{"position", {2, 0, 0}}, {"m_isDoctor", true}};
         },
         {"JustLevel/m_firstwoker/position", "inside the obstacle"}},
        {"a long obstacle turned across the service spot",
         room({{{"name", "Counter"},
                {"walk", "obstacle"},
                {"position", {0, 0.5, -4.5}},
                {"euler", {0, 90, 0}},
                {"scale", {4, 1, 0.4}}}}),
         nullptr,
         {"JustLevel/m_pairPos/0/m_cusPos", "objects/1 (\"Counter\")"}},
        {"the same obstacle not turned stands between the spots",
         room({{{"name", "Counter"},
                {"walk", "obstacle"},
                {"position", {0, 0.5, -4.5}},
                {"scale", {4, 1, 0.4}}}}),
         nullptr,
         {}},
        {"an obstacle beside every spot",
         room({{{"name", "Plant"}, {"walk", "obstacle"}, {"position", {-4, 0.5, 5}}}}),
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = FixtureLevel(1);
        j["objects"] = c.objects;
        // Cases that change only the room pass nullptr, and calling an empty std::function would
        // throw.
        if (c.spoil) c.spoil(j["JustLevel"]);
        const std::string message = Problems(j);
        // No expected fragments means the room must be accepted, so an unexpected message is
        // itself the failure.
        if (c.expected.empty()) {
            EXPECT_EQ(message, "");
            continue;
        }
        // Records the failure and moves on, where an ASSERT would leave the test and skip the
        // remaining cases.
        if (message.empty()) {
            ADD_FAILURE() << "read without a problem";
            continue;
        }
        for (const std::string& fragment : c.expected)
            EXPECT_NE(message.find(fragment), std::string::npos) << fragment << " not in\n"
                                                                 << message;
    }
}

TEST(LevelSceneFile, EveryProblemIsReportedAtOnce) {
    json j = FixtureLevel(1);
    // Three different faults, a malformed price, an unknown kind and a missing field, must all
    // show up in one message. A reader that stopped at the first fault would fail here.
    j["JustLevel"]["初始售价"] = {"x"};
    j["JustLevel"]["本关包含的设备"][1] = "m_wt99";
    j["JustLevel"].erase("m_cusInitPos");
    const std::string message = Problems(j);
    for (const char* field : {"初始售价/0", "本关包含的设备/1", "m_cusInitPos"}) {
        EXPECT_NE(message.find(field), std::string::npos) << field;
    }
}

TEST(LevelSceneFile, SceneNamesAndLevelIds) {
    // The id is the number after "level", and one underscore may follow it, so "level4_" gives 4.
    // Without digits there is no id. The highest level plays no part here: "level12" gives 12
    // although the scenes in these tests are read with a limit of 6.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"level0", 0},           {"level6", 6},
        {"level4_", 4},          {"level12", 12},
        {"level", std::nullopt}, {"levelx", std::nullopt},
        {"menu", std::nullopt},  {"level_", std::nullopt},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(LevelScene::LevelIdOf(name), id) << name;
}

TEST(LevelSceneFile, BuildingMakesTheLevelObjectWithItsMarkers) {
    GameTestWorld t;
    const eng::JsonAsset asset{"scenes/level1.json", FixtureLevel(1)};
    // Reading and building are separate steps: Read works on the JSON without a world, and Build
    // then makes the objects in the world it is given.
    const LevelScene scene = LevelScene::Read(asset, "level1", 6);
    scene.Build(t.world);
    LevelData* level = LevelData::Find(t.world);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->关卡id, 1);
    // The kinds keep the order they have in the file. The parallel lists, such as the upgrade
    // costs compared next, rely on that.
    EXPECT_EQ(level->本关包含的设备, (std::vector<WokerType>{WokerType::m_wt1, WokerType::m_wt2}));
    EXPECT_EQ(level->初始升级花费, (std::vector<std::string>{"10", "10"}));
    EXPECT_EQ(level->m_customerLinePos.size(), 2u);
    EXPECT_EQ(level->m_doctorIdlePos.size(), 2u);
    // Stops here if the pair is missing, because the next lines index the list.
    ASSERT_EQ(level->m_pairPos.size(), 1u);
    EXPECT_EQ(level->m_pairPos[0]->m_cusPos->transform.position(), eng::Vec3(0.0f, 0.0f, -3.0f));
    EXPECT_EQ(level->m_pairPos[0]->m_wokerPos->transform.position(), eng::Vec3(0.0f, 0.0f, -1.5f));
    EXPECT_EQ(level->m_cusInitPos->transform.position(), eng::Vec3(0.0f, 0.0f, -8.0f));
    ASSERT_TRUE(level->m_firstwoker);
    EXPECT_TRUE(level->m_firstwoker->m_isDoctor);
    ASSERT_EQ(level->m_allLocks.size(), 2u);
    EXPECT_EQ(level->m_allLocks[0]->m_dir, MachineDir::down);
    EXPECT_EQ(level->m_allLocks[1]->m_objtype, WokerType::m_wt2);
    EXPECT_FLOAT_EQ(level->m_limitmin, -3.0f);
    // The room pieces are built along with the level object and can be found by the name they have
    // in the file.
    EXPECT_NE(t.world.Find("Floor"), nullptr);
}

// A copy of the fixture content in a temporary folder, to spoil.
struct SpoiltContent {
    // Must be declared before root, whose initializer uses dir.path: members are initialised in
    // the order of their declaration.
    TempDir dir;
    std::filesystem::path root = dir.path / "content";
    SpoiltContent() {
        std::filesystem::copy(std::string(IDLEWARD_SOURCE_DIR) + "/tests/fixtures/content", root,
                              std::filesystem::copy_options::recursive);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it back.
    void Write(const std::string& rel, const json& j) const {
        std::ofstream(root / rel) << j.dump(2);
    }
    json Read(const std::string& rel) const { return json::parse(std::ifstream(root / rel)); }
};

// Points the game at the spoilt copy and at a save file chosen by the test. The result is false
// when the boot is refused.
bool Boot(eng::World& world, const SpoiltContent& content, const std::string& save) {
    GameOptions options;
    options.contentRoot = content.root.string();
    options.savePath = save;
    return BootGame(world, options);
}

TEST(LevelSceneFile, ABadFirstLevelStopsTheBootBeforeTheSaveIsTouched) {
    SpoiltContent content;
    json j = content.Read("scenes/level0.json");
    // Level 0 is spoilt because that is the level a game without a save starts in.
    j["JustLevel"]["初始售价"] = {"five"};
    content.Write("scenes/level0.json", j);
    // The file does not exist yet in the new folder, so finding it after the boot would mean that
    // the boot had made it.
    const std::string save = content.dir.File("save.db");
    eng::Log::SetEcho(false);
    // Errors logged by earlier tests are dropped first, so the checks below see those of this
    // boot.
    eng::Log::Clear();
    eng::World world;
    EXPECT_FALSE(Boot(world, content, save));
    EXPECT_TRUE(eng::Log::HasError("level0.json")) << eng::Log::Errors()[0];
    EXPECT_TRUE(eng::Log::HasError("JustLevel/初始售价/0"));
    EXPECT_FALSE(std::filesystem::exists(save)) << "no save is made";
    EXPECT_EQ(LevelData::Find(world), nullptr);
}

TEST(LevelSceneFile, ABadSavedLevelStopsTheBootAndLeavesTheSaveAsItWas) {
    SpoiltContent content;
    const std::string save = content.dir.File("save.db");
    {
        // The block ends this store before the boot opens the same file.
        eng::KeyValueStore store;
        ASSERT_TRUE(store.Open(save).ok());
        // The saved level decides which scene the boot loads, so it is level 2's file that gets
        // spoilt below. Level 0 stays valid and cannot be the cause of the refusal.
        store.SetInt("level", 2);
        store.SetString("Money", "1234");
    }
    json j = content.Read("scenes/level2.json");
    j["JustLevel"]["本关包含的设备"] = {"m_wt40"};
    content.Write("scenes/level2.json", j);
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    {
        // The world has a block of its own too, so that it is gone before the save is opened
        // again.
        eng::World world;
        EXPECT_FALSE(Boot(world, content, save));
        EXPECT_TRUE(eng::Log::HasError("level2.json"));
        EXPECT_TRUE(eng::Log::HasError("m_wt40"));
    }
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(save).ok());
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_EQ(store.GetString("Money"), "1234");
    // The test never wrote these two keys, so finding either would mean that the boot had already
    // begun to fill in level data before it was refused.
    EXPECT_FALSE(store.HasKey("machine_curgrade00"));
    EXPECT_FALSE(store.HasKey("level_initmoney0"));
}

TEST(GameConfigFile, BadTunablesAreRefusedNamingFileFieldAndProblem) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"table too short",
         [](json& j) {
             // The fixture's highest level id is 2, so the table needs three entries, for levels 0
             // to 2. Two entries leave level 2 without a value. The next case comes from the other
             // side: it raises the highest id to 3, and the stars table becomes one short.
             j["Gamemanager"]["初始金额"] = {20, 500};
         },
         {"game.json", "Gamemanager/初始金额", "0 to 2", "got 2"}},
        {"stars too short for a larger max",
         [](json& j) { j["Gamemanager"]["最大关id"] = 3; },
         {"Gamemanager/星级", "0 to 3"}},
        {"wrong type",
         [](json& j) { j["Gamemanager"]["顾客产生间隔"] = "2"; },
         {"Gamemanager/顾客产生间隔", "expected"}},
        {"station templates",
         [](json& j) {
             // Exactly 15 templates are asked for. The two cases after this one show that a list
             // left out is reported like an empty one, with "got 0".
             j["Gamemanager"]["m_machinePrefabs"] = {"a", "b"};
         },
         {"Gamemanager/m_machinePrefabs", "15"}},
        {"no station templates",
         [](json& j) { j["Gamemanager"]["m_machinePrefabs"] = json::array(); },
         {"Gamemanager/m_machinePrefabs", "15", "got 0"}},
        {"station templates left out",
         [](json& j) { j["Gamemanager"].erase("m_machinePrefabs"); },
         {"Gamemanager/m_machinePrefabs", "got 0"}},
        {"unknown tunable",
         [](json& j) { j["Gamemanager"]["顾客产生"] = 1; },
         {"Gamemanager/顾客产生", "unknown field"}},
        {"missing section", [](json& j) { j.erase("Gamemanager"); }, {"Gamemanager", "missing"}},
    };
    for (const Case& c : cases) {
        // The config is loaded from disk, so each case gets its own copy of the content and writes
        // its spoilt game.json there.
        SpoiltContent content;
        json j = content.Read("game.json");
        c.spoil(j);
        content.Write("game.json", j);
        std::string message;
        try {
            // The loaded config is dropped. A message that stays empty means that nothing was
            // refused, which the ASSERT below catches.
            GameConfig::Load(eng::Assets(content.root.string()), "game");
        } catch (const eng::AssetError& e) {
            message = e.what();
        }
        ASSERT_FALSE(message.empty()) << c.what;
        for (const std::string& fragment : c.expected) {
            EXPECT_NE(message.find(fragment), std::string::npos)
                << c.what << ": \"" << fragment << "\" not in\n"
                << message;
        }
    }
}

TEST(ShippedContent, GameTunablesAndEveryLevelSceneReadCleanly) {
    const eng::Assets shipped(std::string(IDLEWARD_SOURCE_DIR) + "/content");
    const GamemanagerTunables gm = GameConfig::Load(shipped, "game").gamemanager;
    EXPECT_EQ(gm.最大关id, 6);
    // The tables have one entry per level, and ids 0 to 6 make seven.
    EXPECT_EQ(gm.初始金额.size(), 7u);
    EXPECT_EQ(gm.机器最高等级.size(), 7u);
    EXPECT_EQ(gm.星级.size(), 7u);
    int scenes = 0;
    // Walks the folder instead of a fixed list of names, so a newly added scene is checked without
    // touching this test. Variants such as level4_ are included.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(IDLEWARD_SOURCE_DIR) +
                                                                 "/content/scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        // The error is caught per scene, so one bad file is reported and the rest are still read.
        try {
            LevelScene::Load(shipped, name, gm.最大关id);
        } catch (const eng::AssetError& e) {
            ADD_FAILURE() << e.what();
        }
        ++scenes;
    }
    // If the folder held no scenes, the loop would check nothing and the test would pass without
    // this.
    EXPECT_GE(scenes, 1);
}

}  // namespace

namespace {

// The room's floor becomes the walkable mesh, its walls block walking, and both are drawn.
TEST(LevelSceneFile, FloorAndWallsShapeTheWalkableMeshAndAreDrawn) {
    eng::World world;
    // Both systems are installed before the scene is built, so that the level's pieces find them
    // when they are made.
    eng::NavWorld& nav = world.Install<eng::NavWorld>(eng::World::Phase::Navigation);
    world.Install<eng::CameraSystem>();  // the level's camera registers with it
    json j = FixtureLevel(1);
    // The floor is 0.1 thick with its middle at y -0.05, which puts its top at y 0. The pillar is
    // a 1 m cube standing on it, from x -2.5 to -1.5 and z 1.5 to 2.5.
    j["objects"] = {{{"name", "Floor"},
                     {"position", {0, -0.05, 0}},
                     {"scale", {10, 0.1, 16}},
                     {"mesh", "box"},
                     {"color", {0.9, 0.9, 0.8}},
                     {"walk", "floor"}},
                    {{"name", "Pillar"},
                     {"position", {-2, 0.5, 2}},
                     {"scale", {1, 1, 1}},
                     {"mesh", "roundedbox"},
                     {"walk", "obstacle"}}};
    const LevelScene scene = LevelScene::Read(eng::JsonAsset{"scenes/level1.json", j}, "level1", 6);
    scene.Build(world);
    // No frame has run since the build, so Build itself must have left the walkable mesh up to
    // date.
    EXPECT_TRUE(nav.meshUpToDate());
    ASSERT_TRUE(nav.NearestPoint({-3, 0, -3}, 0.2f).has_value());
    EXPECT_NEAR(nav.NearestPoint({-3, 0, -3}, 0.2f)->y, 0.0f, 0.11f);  // the floor's top
    // The pillar's middle is off the mesh; beside the floor nothing is walkable.
    EXPECT_FALSE(nav.NearestPoint({-2, 0, 2}, 0.2f).has_value());
    // The floor ends at x 5, three metres from this point, so a search of 0.5 m cannot reach it.
    // In the same way 0.2 m from the pillar's middle stays inside the pillar, whose sides are 0.5
    // m away.
    EXPECT_FALSE(nav.NearestPoint({8, 0, 0}, 0.5f).has_value());
    eng::GameObject* floor = world.Find("Floor");
    ASSERT_NE(floor, nullptr);
    const eng::MeshRenderer* look = floor->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->mesh, eng::Primitive::Box);
    EXPECT_FLOAT_EQ(look->material().color.r, 0.9f);
}

// A built scene's light becomes the world's; a scene without one brings back the engine's, so
// the last level's sun never stays on in the next.
TEST(LevelSceneFile, BuildingSetsTheWorldsLightAndASceneWithoutOneRestoresTheEngines) {
    // A default-built Light holds the engine's own values. It serves as the starting light in the
    // first case and as the expected one in the second.
    const eng::Light engines;
    const struct {
        const char* what;
        json light;  // null: the scene has none
        eng::Light before, expected;
    } cases[] = {
        {"a scene with its light over the engine's",
         {{"direction", {0.0, -2.0, 0.0}},
          {"intensity", 1.5},
          {"shadowStrength", 0.0},
          {"background", {0.1, 0.2, 0.3}}},
         engines,
         [] {
             // Starts from the defaults and sets the fields the scene gives. The direction is
             // expected as written, not scaled to length 1, and the background's three numbers get
             // an alpha of 1.
             eng::Light l;
             l.direction = {0.0f, -2.0f, 0.0f};
             l.intensity = 1.5f;
             l.shadowStrength = 0.0f;
             l.background = {0.1f, 0.2f, 0.3f, 1.0f};
             return l;
         }()},
        {"a scene without one after a lit level", nullptr,
         [] {
             eng::Light l;
             l.intensity = 1.9f;
             l.direction = {1.0f, -0.1f, 0.0f};
             l.background = {0.0f, 0.0f, 0.0f, 1.0f};
             return l;
         }(),
         engines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::World world;
        world.Install<eng::CameraSystem>();
        // Installs the light and gives it the case's starting values in one go. sun refers to the
        // installed object, so it shows what Build does to it later.
        eng::Light& sun = world.Install<eng::Light>() = c.before;
        json j = FixtureLevel(1);
        // For the case without a light the key is left out altogether, rather than set to null.
        if (!c.light.is_null()) j["light"] = c.light;
        LevelScene::Read(eng::JsonAsset{"scenes/level1.json", j}, "level1", 6).Build(world);
        // The address must stay the same: Build changes the installed light in place, so
        // references taken earlier, like sun, keep working.
        EXPECT_EQ(world.Find<eng::Light>(), &sun);
        EXPECT_EQ(sun.direction, c.expected.direction);
        EXPECT_FLOAT_EQ(sun.intensity, c.expected.intensity);
        EXPECT_FLOAT_EQ(sun.shadowStrength, c.expected.shadowStrength);
        EXPECT_FLOAT_EQ(sun.background.g, c.expected.background.g);
        EXPECT_FLOAT_EQ(sun.background.b, c.expected.background.b);
    }
}

}  // namespace
