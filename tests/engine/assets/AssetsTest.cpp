/*
 * Checks how content files are found, parsed and reported, using real files in a temporary folder.
 * The fixture builds a new content folder for each test and points an Assets object at it; the
 * tests write files there, load them by relative path and compare the JSON or the error text.
 * Failures go through one helper that turns the thrown AssetError into a string, with an empty
 * string meaning that the file loaded. The last test instead changes the environment and the
 * working directory, which the whole process shares, and puts both back before the folder is
 * removed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonAsset.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A content folder of its own under the temp dir, made the asset root for one test.
class AssetsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("idleward-assets-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and its files would
        // change what is found.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "content" / "Data");
        // Forward slashes, because the tests build the expected paths by appending "/name.json" to
        // this text.
        root_ = (dir_ / "content").generic_string();
        assets_ = Assets(root_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a load. The folder in rel must already exist, as the stream does not create it.
        std::ofstream(dir_ / "content" / rel, std::ios::binary) << text;
    }
    // The message of the AssetError that LoadJson throws, or "" when it loads.
    std::string LoadError(const std::string& rel) const {
        // Only AssetError is caught; another exception type would leave the helper and fail the
        // test.
        try {
            assets_.LoadJson(rel);
        } catch (const AssetError& e) {
            EXPECT_EQ(e.Messages().size(), 1u);
            return e.what();
        }
        return "";
    }

    fs::path dir_;
    std::string root_;
    // A placeholder root, since the member is built before SetUp has chosen the folder and
    // replaced it.
    Assets assets_{"unset"};
};

TEST_F(AssetsFiles, LoadsByPathWithOrWithoutTheJsonExtension) {
    Write("game.json", R"({"a": 1})");
    Write("Data/taskstate_1.json", R"([1, 2])");
    Write("plain", R"({"b": 2})");
    Write("plain.json", R"({"b": 3})");
    // The name is tried as given first and with ".json" added only after that. "plain" exists in
    // both forms with different contents, so the dump shows which one was read.
    const struct {
        const char* rel;
        const char* file;
        const char* dump;
    } cases[] = {
        {"game", "/game.json", R"({"a":1})"},
        {"game.json", "/game.json", R"({"a":1})"},
        {"Data/taskstate_1", "/Data/taskstate_1.json", "[1,2]"},
        {"plain", "/plain", R"({"b":2})"},  // the exact name comes first
    };
    for (const auto& c : cases) {
        const JsonAsset asset = assets_.LoadJson(c.rel);
        EXPECT_EQ(asset.file, root_ + c.file) << c.rel;
        EXPECT_EQ(asset.json().dump(), c.dump) << c.rel;
        EXPECT_TRUE(assets_.Exists(c.rel));
    }
}

TEST_F(AssetsFiles, MissingFileIsNamed) {
    fs::create_directories(dir_ / "content" / "dir");  // a folder is not a file
    // The error names the last path tried: "x" is reported as "/x.json", while "x.json" does not
    // get a second extension. "dir" is there as a folder, yet it counts as missing.
    const struct {
        const char* rel;
        const char* file;
    } cases[] = {{"x", "/x.json"},
                 {"x.json", "/x.json"},
                 {"Data/none", "/Data/none.json"},
                 {"dir", "/dir.json"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoadError(c.rel), root_ + c.file + ": file not found") << c.rel;
        EXPECT_FALSE(assets_.Exists(c.rel));
    }
}

TEST_F(AssetsFiles, SyntaxErrorNamesFileAndPosition) {
    Write("bad.json", "{\n  \"a\": 1,\n  \"b\": [1 2]\n}\n");
    Write("trailing.json", "{\"a\": 1,}");
    Write("empty.json", "");
    Write("huge.json", "{\"顾客产生间隔\": 1e999}");
    // Valid JSON made of two brackets around 17 * 1048576 = 17825792 spaces, 17825794 bytes in
    // all, so only its size can be the reason to refuse it.
    Write("large.json", "[" + std::string(17u << 20, ' ') + "]");
    // "bad" lacks a comma on its third line. "huge" is correct in syntax, but 1e999 does not fit a
    // double, so its message gives the number instead of a position.
    const struct {
        const char* rel;
        const char* fragment;
    } cases[] = {
        {"bad", "line 3, column"},
        {"trailing", "line 1, column"},
        {"empty", "line 1, column 1"},
        {"huge", "number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        const std::string error = LoadError(c.rel);
        // rfind with position 0 matches only at the start, so the message must begin with the full
        // path.
        EXPECT_EQ(error.rfind(root_ + "/" + c.rel + ".json: invalid JSON: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // The JSON library starts its own messages with this tag, which must not reach the reader
        // of the error.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
    EXPECT_NE(LoadError("large").find("large.json: 17825794 bytes, larger than"),
              std::string::npos);
}

// A key given twice in one object is refused, naming the key and where the object is: a reader
// would keep the last silently (a task count of 7 then 3 would drop four tasks). The same key in
// different objects is fine.
TEST_F(AssetsFiles, AKeyGivenTwiceInOneObjectIsRefusedWithItsPlace) {
    // Places are written as a path with indices from 0: in the third case the repeat is in the
    // third task, so "tasks[2]". The two tasks before it both hold "a", which is allowed because
    // keys are compared within one object only. In the fourth case the position must be right
    // again after the nested arrays of "m" have closed.
    const struct {
        const char* what;
        const char* json;
        const char* message;  // "" when the file loads
    } cases[] = {
        {"at the top", R"({"count": 7, "name": "a", "count": 3})",
         "the key \"count\" appears twice in the top object"},
        {"in a nested object", R"({"level": {"size": 1, "size": 2}})",
         "the key \"size\" appears twice in \"level\""},
        {"in an object in an array", R"({"tasks": [{"a": 1}, {"a": 1}, {"b": 1, "b": 2}]})",
         "the key \"b\" appears twice in \"tasks[2]\""},
        {"after nested arrays", R"({"m": [[1, 2], [3]], "o": [5, {"k": [1], "k": 0}]})",
         "the key \"k\" appears twice in \"o[1]\""},
        {"with another value type", R"({"x": 1, "x": "1"})", "the key \"x\" appears twice"},
        {"the same key in sibling objects", R"({"a": {"k": 1}, "b": {"k": 2}, "k": 3})", ""},
        {"the same key at two depths", R"({"k": {"k": {"k": 1}}})", ""},
        {"keys that differ only in case", R"({"k": 1, "K": 2})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("dup.json", c.json);
        const std::string error = LoadError("dup");
        if (*c.message == '\0') {
            EXPECT_EQ(error, "");
            // The checks below expect an error text and would fail on the empty one of a file that
            // loads.
            continue;
        }
        EXPECT_EQ(error.rfind(root_ + "/dup.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(AssetsFiles, ReaderOverALoadedFileNamesIt) {
    Write("game.json", R"({"顾客产生间隔": "fast", "初始金额": [100, 200]})");
    const JsonAsset asset = assets_.LoadJson("game");
    AssetReader r = asset.Reader();
    EXPECT_EQ(r.Req<std::vector<int>>("初始金额"), (std::vector<int>{100, 200}));
    // A value of the wrong type does not throw here: the reader returns the given default, 2.0,
    // and records the error checked below.
    EXPECT_FLOAT_EQ(r.Float("顾客产生间隔", 2.0f), 2.0f);
    ASSERT_EQ(r.Errors().size(), 1u);
    EXPECT_EQ(r.Errors()[0],
              root_ + "/game.json: field \"顾客产生间隔\": expected a number, got string \"fast\"");
}

// Two content folders side by side (two worlds' contents): each reads only its own files.
TEST_F(AssetsFiles, TwoFoldersReadTheirOwnFiles) {
    fs::create_directories(dir_ / "other");
    Write("game.json", R"({"a": 1})");
    // Written directly because Write only reaches files below content.
    std::ofstream(dir_ / "other" / "game.json", std::ios::binary) << R"({"a": 2})";
    std::ofstream(dir_ / "other" / "only.json", std::ios::binary) << "[]";
    const Assets other((dir_ / "other").generic_string());
    EXPECT_EQ(assets_.LoadJson("game").json().dump(), R"({"a":1})");
    EXPECT_EQ(other.LoadJson("game").json().dump(), R"({"a":2})");
    EXPECT_TRUE(other.Exists("only"));
    EXPECT_FALSE(assets_.Exists("only"));
}

// The default root: $IDLEWARD_CONTENT, else ./content, else the source tree's content.
TEST_F(AssetsFiles, DefaultRootLookup) {
    const char* saved = std::getenv("IDLEWARD_CONTENT");
    // Copied at once, since setenv may invalidate the pointer from getenv. After this the pointer
    // only tells whether the variable was set.
    const std::string savedEnv = saved ? saved : "";
    const fs::path savedCwd = fs::current_path();

    setenv("IDLEWARD_CONTENT", "/somewhere/content", 1);
    EXPECT_EQ(Assets().Root(), "/somewhere/content");

    unsetenv("IDLEWARD_CONTENT");
    fs::current_path(dir_);  // holds a content/ folder
    // The root stays relative, so it depends on the working directory at the time of use.
    EXPECT_EQ(Assets().Root(), "content");

    fs::current_path(dir_ / "content" / "Data");  // no content/ here
    const fs::path source = fs::path(IDLEWARD_SOURCE_DIR) / "content";
    // The source tree may be absent where the test runs, and then the plain name "content" is the
    // last resort.
    EXPECT_EQ(Assets().Root(), fs::is_directory(source) ? source.generic_string() : "content");

    // An explicit root wins over all of them.
    EXPECT_EQ(Assets("/else").Root(), "/else");

    // Must come before TearDown deletes the folder, or the process would be left in a directory
    // that no longer exists.
    fs::current_path(savedCwd);
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved) setenv("IDLEWARD_CONTENT", savedEnv.c_str(), 1);
}

}  // namespace
}  // namespace eng
