/*
 * Checks the game's content rules against the shipped scenes and against spoilt variants of them.
 * Most tests parse a scene into JSON, change it in memory, turn it into a LevelScene through Read
 * and search the problem strings that the rule check returns. The last test goes through the disk
 * instead: it copies the content folder to a temporary place, replaces one scene there and runs
 * the whole check over the copy. The shipped files themselves are only read, so one test's edits
 * cannot reach another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"
#include "game/level/ContentRules.h"

namespace {

using nlohmann::json;

// An empty list gives "", so comparing the result with "" asserts that there are no problems and
// prints them when there are some.
std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return all;
}

// The shipped content, whatever the test's working folder.
struct ShippedContent {
    const eng::Assets assets{std::string(IDLEWARD_SOURCE_DIR) + "/content"};
};

// relpath goes without its extension, as in "scenes/level1". A file that cannot be opened makes
// json::parse throw, which fails the test at once.
json ShippedJson(const std::string& relpath) {
    std::ifstream in(std::string(IDLEWARD_SOURCE_DIR) + "/content/" + relpath + ".json");
    return json::parse(in);
}

// A scene the reader itself refuses throws here and never reaches the rules, so a spoiling in
// these tests must still be well-formed scene data. The 6 is the highest level id the reader
// accepts.
LevelScene Read(const json& j, const std::string& name) {
    const eng::JsonAsset asset{"scenes/" + name + ".json", j};
    return LevelScene::Read(asset, name, 6);
}

TEST(ContentRules, EveryShippedLevelKeepsTheRules) {
    ShippedContent content;
    const std::vector<std::string> problems = ContentRules::CheckContent(content.assets);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(ContentRules, ShippedTasksAreReadForEveryLevel) {
    ShippedContent content;
    std::vector<std::string> problems;
    for (int id = 0; id <= 6; ++id) {
        // The same problem list goes into all seven loads and is looked at once after the loop.
        EXPECT_GE(ContentRules::LoadTasks(content.assets, id, problems).size(), 5u)
            << "level " << id;
    }
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Level 1 as shipped, with its tasks, spoiled one way at a time; each spoiling is named.
TEST(ContentRules, ABrokenLevelIsRefusedNamingTheLevelAndTheField) {
    ShippedContent content;
    std::vector<std::string> none;
    const std::vector<ContentRules::Task> shippedTasks =
        ContentRules::LoadTasks(content.assets, 1, none);
    // The cases below edit tasks by index, so there is no point in going on if they did not load
    // properly.
    ASSERT_TRUE(none.empty()) << Joined(none);
    struct Case {
        const char* what;
        std::function<void(json&, std::vector<ContentRules::Task>&)> spoil;
        std::vector<std::string> expected;  // fragments of one problem
    };
    const Case cases[] = {
        {"a station box more than the grades up to the top can reveal",
         [](json& j, auto&) {
             // Copying an existing box keeps its kind and other fields valid, so the extra one is
             // wrong only by number. The "top grade 30" in the expected text is the 30 handed to
             // CheckLevel further down.
             json box = j["JustLevel"]["m_allLocks"][0];
             box["position"] = {0, 0, 30};
             j["JustLevel"]["m_allLocks"].push_back(box);
         },
         {"level1", "m_allLocks/", "m_wt1", "can never be revealed", "top grade 30"}},
        {"a worker box without a worker area",
         [](json& j, auto&) {
             j["JustLevel"]["m_allLocks"].push_back(
                 {{"position", {0, 0, 30}}, {"m_isDoctor", true}, {"m_objtype", "m_wt3"}});
         },
         {"level1", "worker box of m_wt3", "can never be revealed", "worker areas"}},
        {"a kind whose first box has no area",
         [](json& j, auto&) {
             auto& areas = j["JustLevel"]["m_unlockFisrt"];
             // Index 1 is tied to the order in the shipped file: the expected text names m_wt3, so
             // reordering the areas there breaks this case.
             areas.erase(areas.begin() + 1);
         },
         {"level1", "station box of m_wt3", "no first-unlock area"}},
        {"an area with no box left",
         [](json& j, auto&) {
             j["JustLevel"]["m_unlockFisrt"].push_back(
                 {{"position", {0, 0, 30}}, {"m_wokerType", "m_wt4"}, {"m_isWoker", true}});
         },
         {"level1", "m_unlockFisrt/", "reveals no box"}},
        {"too few service pairs for the customer tasks",
         [](json& j, auto&) { j["JustLevel"]["m_pairPos"].erase(0); },
         {"level1", "m_pairPos has 2 service pairs", "3 customers"}},
        {"too few idle spots for every worker",
         [](json& j, auto&) {
             auto& idle = j["JustLevel"]["m_doctorIdlePos"];
             idle.erase(idle.begin());
         },
         {"level1", "m_doctorIdlePos", "workers and worker boxes"}},
        {"two spots on top of each other",
         [](json& j, auto&) {
             // Taking over the idle spot's own coordinates makes the distance 0, which is too
             // close whatever the minimum is.
             j["JustLevel"]["m_firstwoker"]["position"] = j["JustLevel"]["m_doctorIdlePos"][0];
         },
         {"level1", "m_doctorIdlePos/0 and m_firstwoker", "closer than"}},
        {"a speed reward with an amount",
         [](json&, auto& tasks) { tasks[2].amount = 2.0f; },
         {"taskdata1", "task 2", "must be 1"}},
        {"an income reward of 0",
         [](json&, auto& tasks) { tasks[4].amount = 0.0f; },
         {"taskdata1", "task 4", "never 0"}},
        {"an income reward of a fraction",
         [](json&, auto& tasks) { tasks[6].amount = 1.5f; },
         {"task 6", "whole number"}},
        {"an income reward for a kind not in the level",
         [](json&, auto& tasks) { tasks[4].kind = 14; },
         {"task 4", "涉及机械id 14", "not a station kind"}},
        {"a price that is not in the unit form",
         [](json&, auto& tasks) { tasks[0].digits = "12000"; },
         {"task 0", "one to three digits"}},
        {"two stations of a row too close for a worker to pass",
         [](json& j, auto&) {
             auto& boxes = j["JustLevel"]["m_allLocks"];
             // The x is worked out from box 0 and the z copied from it, so the two stand in one
             // row 2.2 apart even if the shipped boxes are moved.
             boxes[1]["position"][0] = boxes[0]["position"][0].get<float>() + 2.2f;
             boxes[1]["position"][2] = boxes[0]["position"][2];
         },
         {"level1", "m_allLocks/0 and m_allLocks/1", "no way between them"}},
        {"pan limits that leave out where the camera starts",
         [](json& j, auto&) {
             j["JustLevel"]["m_limitmin"] = -2.5;
             j["JustLevel"]["m_limitmax"] = 1.0;
         },
         {"level1", "m_limitmin and m_limitmax", "camera's start"}},
        {"a plant moved into the way from the pairs to the stations",
         [](json& j, auto&) {
             // The index depends on the order of the shipped objects. The expected text also holds
             // the piece's name, so if the list shifts, the case fails instead of quietly moving
             // another piece.
             j["objects"][27]["position"] = {-1.1, 0.22, -1.0};
         },
         {"level1", "objects/27 (PlantPot)", "stands in the way from"}},
        {"a bench moved onto a station",
         [](json& j, auto&) {
             j["objects"][19]["position"] = {0.0, 0.4, 2.4};
         },
         {"level1", "objects/19 (BenchSeat)", "stands on the station of m_allLocks/1"}},
        {"a next-level price out of reach",
         [](json& j, auto&) { j["JustLevel"]["初始升级花费"][0] = "9000000000"; },
         {"level1", "初始升级花费/0", "out of reach"}},
    };
    const json shipped = ShippedJson("scenes/level1");
    // The unspoilt level must give no problem first; otherwise a problem found in a case could not
    // be put down to its spoiling.
    EXPECT_EQ(Joined(ContentRules::CheckLevel(Read(shipped, "level1"), shippedTasks, 30)), "");
    for (const Case& c : cases) {
        // Each case starts from fresh copies of the scene and the tasks, so spoilings do not add
        // up.
        json j = shipped;
        std::vector<ContentRules::Task> tasks = shippedTasks;
        c.spoil(j, tasks);
        const std::string problems = Joined(ContentRules::CheckLevel(Read(j, "level1"), tasks, 30));
        bool found = false;
        // The fragments must all occur in one problem. Searching the joined text would also accept
        // fragments scattered over several problems. Further problems beside the expected one are
        // allowed.
        for (const std::string& line : ContentRules::CheckLevel(Read(j, "level1"), tasks, 30)) {
            bool all = true;
            for (const std::string& part : c.expected)
                all = all && line.find(part) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << c.what << ":\n" << problems;
    }
}

TEST(ContentRules, ASquareVariantMustKeepTheLevelsOrder) {
    const json level = ShippedJson("scenes/level4");
    const json variant = ShippedJson("scenes/level4_");
    EXPECT_EQ(Joined(ContentRules::CheckSameOrder(Read(level, "level4"), Read(variant, "level4_"))),
              "");
    json swapped = variant;
    // Boxes 2 and 3 change places, so the first index at which the two orders differ is 2, the one
    // looked for below.
    std::swap(swapped["JustLevel"]["m_allLocks"][2], swapped["JustLevel"]["m_allLocks"][3]);
    const std::string problems =
        Joined(ContentRules::CheckSameOrder(Read(level, "level4"), Read(swapped, "level4_")));
    EXPECT_NE(problems.find("level4_"), std::string::npos) << problems;
    EXPECT_NE(problems.find("m_allLocks/2"), std::string::npos) << problems;
    json shorter = variant;
    // One idle spot fewer makes the lists differ in length, which must be reported as well as a
    // changed order.
    shorter["JustLevel"]["m_doctorIdlePos"].erase(0);
    EXPECT_NE(Joined(ContentRules::CheckSameOrder(Read(level, "level4"), Read(shorter, "level4_")))
                  .find("m_doctorIdlePos"),
              std::string::npos);
}

TEST(ContentRules, AFixtureLevelWithAnUnrevealableBoxFailsTheWholeCheck) {
    // The whole check over a copy of the content whose level 2 gains a box no rule reveals (at
    // the street, where it keeps every other rule).
    const std::string root = ::testing::TempDir() + "content_rules_fixture";
    // A run that stopped at the ASSERT below leaves its folder behind, and the copy, which has no
    // overwrite option, would fail on the files already there.
    std::filesystem::remove_all(root);
    std::filesystem::copy(std::string(IDLEWARD_SOURCE_DIR) + "/content", root,
                          std::filesystem::copy_options::recursive);
    json level = ShippedJson("scenes/level2");
    level["JustLevel"]["m_allLocks"].push_back(
        {{"position", {0, 0, -12}}, {"m_objtype", "m_wt7"}, {"m_dir", "down"}});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before CheckContent reads it.
    std::ofstream(root + "/scenes/level2.json") << level.dump(1);
    const std::vector<std::string> problems = ContentRules::CheckContent(eng::Assets(root));
    // Exactly one problem shows that the added box broke a single rule and that the rest of the
    // content still passes.
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    const size_t last = level["JustLevel"]["m_allLocks"].size() - 1;
    // Comparing find with 0 demands that the message starts with this text, not just that it
    // contains it. The added box was pushed last, so its index is the size less one.
    EXPECT_EQ(problems[0].find("level2 (scenes/level2.json): m_allLocks/" + std::to_string(last) +
                               " (station box of m_wt7) can never be revealed"),
              0u)
        << problems[0];
    std::filesystem::remove_all(root);
}

}  // namespace
