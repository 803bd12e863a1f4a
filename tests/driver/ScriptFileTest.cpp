// Reading a play script: the file as it is, without a byte-order mark, a folder or an endless
// input refused with a reason, and long words cut in the messages that show them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "driver/ScriptFile.h"
#include "driver/ScriptParser.h"

namespace {

namespace fs = std::filesystem;

class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("idleward-script-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "folder");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir_;
};

TEST_F(ScriptFileTest, ReadsTheFileWithoutAByteOrderMark) {
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain", "wait 1\nprint store\n", "wait 1\nprint store\n"},
        {"a byte-order mark", "\xEF\xBB\xBFwait 1\n", "wait 1\n"},
        {"a mark only at the start is dropped", "wait 1\n\xEF\xBB\xBF", "wait 1\n\xEF\xBB\xBF"},
        {"two bytes of a mark are kept", "\xEF\xBBwait", "\xEF\xBBwait"},
        {"empty", "", ""},
        {"exactly the limit", std::string(ScriptFile::kLargest, '#'),
         std::string(ScriptFile::kLargest, '#')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "left over";
        EXPECT_EQ(ScriptFile::Read(Write("s.play", c.bytes), text), "");
        EXPECT_EQ(text, c.text);
    }
    // With the mark gone, the first line parses as the command it is.
    std::string text;
    ASSERT_EQ(ScriptFile::Read(Write("bom.play", "\xEF\xBB\xBFwait 1\n"), text), "");
    EXPECT_TRUE(ScriptParser::Parse(text).ok()) << ScriptParser::Parse(text).error;
}

TEST_F(ScriptFileTest, WhatCannotBeAScriptIsRefusedWithItsReason) {
    const struct {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"a folder", (dir_ / "folder").string(), "it is a folder"},
        {"a missing file", (dir_ / "missing.play").string(), "No such file"},
        {"one byte beyond the limit", Write("big.play", std::string(ScriptFile::kLargest + 1, '#')),
         "larger than a script"},
        // An endless input: read no further than the limit, not until memory runs out.
        {"/dev/zero", "/dev/zero", "larger than a script may be (16 MB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        const std::string why = ScriptFile::Read(c.path, text);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(text.empty());
    }
}

TEST_F(ScriptFileTest, AnEchoedWordIsCutTo200Characters) {
    const std::string longVerb(100000, 'x');
    const ScriptParser::Result r = ScriptParser::Parse("wait 1\n" + longVerb + "\n");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, 2);
    EXPECT_NE(r.error.find("unknown command \"" + std::string(200, 'x') + "... (100000 bytes)\""),
              std::string::npos)
        << r.error.substr(0, 300);
    EXPECT_LT(r.error.size(), 400u);
    // Short words are shown whole; a cut never splits a character.
    EXPECT_EQ(ScriptFile::Shown("tap"), "tap");
    EXPECT_EQ(ScriptFile::Shown(std::string(200, 'y')), std::string(200, 'y'));
    const std::string cut = ScriptFile::Shown(std::string(199, 'a') + "\xC3\xA9" + "zzz");
    EXPECT_EQ(cut.substr(0, 203), std::string(199, 'a') + "... ");
}

}  // namespace
