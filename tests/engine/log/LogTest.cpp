// The error log: what is kept, what is printed, what the readers find, and the bound on its size.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"

namespace {

using eng::Log;

struct LogTest : ::testing::Test {
    void SetUp() override { Log::Clear(); }
    void TearDown() override {
        Log::Clear();
        Log::SetEcho(true);
    }
};

TEST_F(LogTest, KeepsEveryLevelInOrderAndReadsBackOnlyTheErrors) {
    Log::SetEcho(false);
    Log::Info("the level is loaded");
    Log::Error("game.json: invalid JSON");
    Log::Warning("an unknown key");
    Log::Error("the save is read-only");
    ASSERT_EQ(Log::Entries().size(), 4u);
    const Log::Level levels[] = {Log::Level::Info, Log::Level::Error, Log::Level::Warning,
                                 Log::Level::Error};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Log::Entries()[i].level, levels[i]) << i;
    EXPECT_EQ(Log::Errors(),
              (std::vector<std::string>{"game.json: invalid JSON", "the save is read-only"}));
    // A fragment anywhere in an error is found; warnings and infos are not errors.
    const struct {
        const char* fragment;
        bool found;
    } cases[] = {{"invalid JSON", true}, {"read-only", true},        {"", true},
                 {"unknown key", false}, {"level is loaded", false}, {"Read-only", false}};
    for (const auto& c : cases) EXPECT_EQ(Log::HasError(c.fragment), c.found) << c.fragment;
    Log::Clear();
    EXPECT_TRUE(Log::Entries().empty());
    EXPECT_FALSE(Log::HasError(""));
}

TEST_F(LogTest, PrintsToStandardErrorWithItsLevelUnlessEchoIsOff) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "under Node the program's standard error goes to the console, not through "
                    "the file the test captures";
#endif
    ::testing::internal::CaptureStderr();
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    Log::SetEcho(false);
    Log::Error("kept, not printed");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[info] one\n[warning] two\n[error] three\n");
    EXPECT_EQ(Log::Entries().size(), 4u) << "a silenced message is still kept";
}

TEST_F(LogTest, AFloodOfMessagesDropsTheOldestHalfAndKeepsTheNewest) {
    Log::SetEcho(false);
    // A message every frame for hours must not grow the log for ever.
    constexpr int kWritten = 25000;
    for (int i = 0; i < kWritten; ++i) Log::Warning(std::to_string(i));
    const auto& entries = Log::Entries();
    EXPECT_LE(entries.size(), 10000u);
    EXPECT_GE(entries.size(), 5000u);
    EXPECT_EQ(entries.back().text, std::to_string(kWritten - 1));
    // What is kept is the newest run of messages, in order, with no gap.
    const int first = std::stoi(entries.front().text);
    for (size_t i = 0; i < entries.size(); ++i)
        ASSERT_EQ(entries[i].text, std::to_string(first + int(i))) << i;
}

}  // namespace
