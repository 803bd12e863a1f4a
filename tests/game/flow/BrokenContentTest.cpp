// Broken content: each case changes one value of a copy of the shipped content and starts the
// game on a player's save. A value outside its legal range or its sane limits stops the start
// with a message naming the file and the field, and the save stays exactly as it was; the
// shipped content starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/Game.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::TempDir;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Binary mode keeps the bytes as they are, so two reads of the save can be compared exactly. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One change to one content file. The edit works in place on the parsed file, and field is a piece
// of text that the first logged error must contain, usually the path of the value, such as
// 初始治理所需时间/0 for entry 0 of a list.
struct Case {
    const char* what;
    const char* file;  // under content/
    std::function<void(Json&)> edit;
    const char* field;  // "" when the game must start
};

// The world is local, so the game is gone when this returns and the next call can open the same
// save. A game that starts also plays for one second, which may write to the save; a refused one
// plays nothing.
bool Boot(const fs::path& content, const std::string& save) {
    eng::World world;
    GameOptions options;
    options.savePath = save;
    options.seed = 1;
    options.contentRoot = content.string();
    const bool started = BootGame(world, options);
    if (started) world.RunSeconds(1.0);
    return started;
}

TEST(BrokenContent, ValuesOutOfRangeStopTheStartNamingTheFieldAndTheSaveIsUntouched) {
    // The return type is spelled out because a plain lambda would return a copy, and the edits
    // would then never reach the document.
    auto level = [](Json& j) -> Json& { return j["JustLevel"]; };
    const Case cases[] = {
        {"a number too large for a double", "game.json",
         [](Json& j) { j["Gamemanager"]["顾客产生间隔"] = "PLACEHOLDER"; }, "invalid JSON"},
        {"a negative walking speed", "game.json",
         [](Json& j) { j["Gamemanager"]["医生初始移动速度"] = -2.0; }, "医生初始移动速度"},
        {"a level id that breaks the save keys", "game.json",
         [](Json& j) {
             // The three tables grow by six entries together with the id, so that the case is
             // about the id itself and not about tables too short for it.
             j["Gamemanager"]["最大关id"] = 12;
             for (const char* t : {"初始金额", "机器最高等级", "星级"})
                 for (int i = 0; i < 6; ++i) j["Gamemanager"][t].push_back(1);
         },
         "最大关id"},
        {"a top grade of two billion", "game.json",
         [](Json& j) { j["Gamemanager"]["机器最高等级"][0] = 2000000000; }, "机器最高等级/0"},
        {"a service-time gain of 1", "game.json",
         [](Json& j) { j["Gamemanager"]["看病时间增益率"] = 1.0; }, "看病时间增益率"},
        {"a negative spawn interval of the factory", "game.json",
         [](Json& j) { j["CustomerFac"]["m_createDeltime"] = -3.0; }, "m_createDeltime"},
        {"a negative customer cap", "scenes/level0.json",
         [&](Json& j) { level(j)["m_maxCusNum"] = -1; }, "m_maxCusNum"},
        {"a negative service time", "scenes/level0.json",
         [&](Json& j) { level(j)["初始治理所需时间"][0] = -2.0; }, "初始治理所需时间/0"},
        {"a far-away idle spot", "scenes/level0.json",
         [&](Json& j) {
             level(j)["m_doctorIdlePos"][0] = {1e7, 0.0, 0.0};
         },
         "m_doctorIdlePos/0"},
        {"a far-away box", "scenes/level0.json",
         [&](Json& j) {
             level(j)["m_allLocks"][0]["position"] = {0.0, 0.0, -5e6};
         },
         "m_allLocks/0/position"},
        {"ten thousand boxes", "scenes/level0.json",
         [&](Json& j) {
             // The box is copied out first: the array moves its elements as it grows, so a
             // reference to entry 0 would dangle after some push_back.
             Json box = level(j)["m_allLocks"][0];
             for (int i = 0; i < 10000; ++i) level(j)["m_allLocks"].push_back(box);
         },
         "m_allLocks"},
        {"a camera limit below its other end", "scenes/level0.json",
         [&](Json& j) {
             level(j)["m_limitmin"] = 5.0;
             level(j)["m_limitmax"] = -5.0;
         },
         "m_limitmin"},
        {"a price of a thousand digits", "scenes/level0.json",
         [&](Json& j) { level(j)["解锁金额"][0] = std::string(1000, '9'); }, "解锁金额/0"},
        // Every level is checked at the start, not when play first opens it (a broken level 1
        // showed an empty world mid-game), and so are the square variants and the tasks.
        {"a broken price in level 1", "scenes/level1.json",
         [&](Json& j) { level(j)["初始售价"][0] = "five"; }, "初始售价/0"},
        {"a broken kind in the last level's square variant", "scenes/level6_.json",
         [&](Json& j) { level(j)["本关包含的设备"][0] = "m_wt40"; }, "本关包含的设备/0"},
        {"a 400 m piece in level 2", "scenes/level2.json",
         [](Json& j) {
             j["objects"][1]["scale"] = {400.0, 1.0, 1.0};
         },
         "objects/1/scale"},
        {"an idle spot off the floor in level 5", "scenes/level5.json",
         [&](Json& j) {
             level(j)["m_doctorIdlePos"][0] = {30.0, 0.0, 0.0};
         },
         "m_doctorIdlePos/0"},
        {"a broken task price in level 3", "taskdata3.json",
         [](Json& j) { j["m_task"][0]["m_needmoneynum"] = "1x"; }, "m_needmoneynum"},
        {"150 tasks in level 4", "taskdata4.json",
         [](Json& j) {
             // The stated number and the list grow together to 150. If they disagreed, the case
             // would no longer test the limit alone.
             j["m_tasknum"] = 150;
             while (j["m_task"].size() < 150) j["m_task"].push_back(j["m_task"][0]);
         },
         "m_tasknum"},
        {"an income reward that overflows in level 6", "Data/taskstate_6.json",
         [](Json& j) {
             // The two arrays run in parallel: entry i of one is the task's type and entry i of
             // the other its reward. The position of type 5 is left to the content, so the
             // expected text ends at the slash, without an index.
             for (size_t i = 0; i < j["任务类型id"].size(); ++i)
                 if (j["任务类型id"][i] == 5) j["奖励数值"][i] = 65536;
         },
         "奖励数值/"},
        // The content as shipped starts (and plays on the same save).
        {"the shipped content unchanged", "game.json", [](Json&) {}, ""},
    };
    const TempDir dir;
    const fs::path shipped = fs::path(IDLEWARD_SOURCE_DIR) / "content";
    const std::string save = dir.File("save.db");
    eng::Log::SetEcho(false);
    // This first start creates the save that the broken starts must leave alone; its bytes are
    // read after the game has closed.
    ASSERT_TRUE(Boot(shipped, save));
    const std::string playersSave = ReadFile(save);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path content = dir.path / "content";
        // A new copy for each case keeps the edits from piling up, so an error can come from the
        // current case alone. On the first pass there is nothing to remove, which remove_all
        // accepts.
        fs::remove_all(content);
        fs::copy(shipped, content, fs::copy_options::recursive);
        Json j = Json::parse(ReadFile(content / c.file));
        c.edit(j);
        std::string text = j.dump(1);
        // A double cannot hold 1e999, so the JSON object cannot carry it as a number. The edit
        // leaves a marker string, and here the written text gets the bare number instead. The 13
        // characters are the 11 of the word and its two quotes, which must go too or the value
        // would stay a string. Other cases have no marker and pass through unchanged.
        const size_t placeholder = text.find("\"PLACEHOLDER\"");
        if (placeholder != std::string::npos) text.replace(placeholder, 13, "1e999");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the game reads it.
        std::ofstream(content / c.file, std::ios::binary | std::ios::trunc) << text;
        eng::Log::Clear();
        const bool started = Boot(content, save);
        // A case that must start skips the comparison of the save, since playing may change it.
        // For the same reason it stands last in the table: a broken case after it would be
        // compared with bytes that are out of date.
        if (std::string(c.field).empty()) {
            EXPECT_TRUE(started) << (eng::Log::Errors().empty() ? "" : eng::Log::Errors()[0]);
            continue;
        }
        EXPECT_FALSE(started);
        // Without this check the read of entry 0 below would run past an empty list. The loop goes
        // on, so one silent refusal does not hide the remaining cases.
        if (eng::Log::Errors().empty()) {
            ADD_FAILURE() << "started without a message";
            continue;
        }
        // The first error counts, so the message about the broken value may not come after some
        // other complaint.
        const std::string error = eng::Log::Errors()[0];
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_EQ(ReadFile(save), playersSave) << "the save was touched";
    }
    eng::Log::SetEcho(true);
    eng::Log::Clear();
}

}  // namespace
