// The play-script language: what each line means and how a wrong line is reported.
#include <gtest/gtest.h>

#include <string>

#include "driver/ScriptParser.h"

namespace {

using Kind = ScriptCommand::Kind;

// Line n of the script becomes command n - 1, since no line here is blank or a comment. A command
// added in the middle shifts the indices of all later checks, the count of 16 and the line number
// expected of c[14]; one added at the end changes only the count.
TEST(ScriptParser, EachCommandReadsItsValues) {
    const ScriptParser::Result r = ScriptParser::Parse(
        "wait 2.5\n"
        "tap area 1\n"
        "tap box 3\n"
        "tap workerbox 0\n"
        "tap station m_wt3\n"
        "tap sign m_wt2 1\n"
        "tap 10 20.5\n"
        "press hud-levels\n"
        "key F3\n"
        "drag 1 2 3 4 0.5\n"
        "print store\n"
        "print texts\n"
        "print state\n"
        "expect store money = 12\n"
        "expect text Max level\n"
        "hold upgrade 3\n");
    // These two checks stop the test on failure, because the indexing below would otherwise read
    // past the end of a short command list.
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 16u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 2.5);
    EXPECT_EQ(c[1].kind, Kind::TapArea);
    EXPECT_EQ(c[1].index, 1);
    EXPECT_EQ(c[2].kind, Kind::TapBox);
    EXPECT_EQ(c[2].index, 3);
    EXPECT_EQ(c[3].kind, Kind::TapWorkerBox);
    EXPECT_EQ(c[4].kind, Kind::TapStation);
    EXPECT_EQ(c[4].stationKind, WokerType::m_wt3);
    EXPECT_EQ(c[4].index, 0) << "the station number defaults to the first";
    EXPECT_EQ(c[5].kind, Kind::TapSign);
    EXPECT_EQ(c[5].stationKind, WokerType::m_wt2);
    EXPECT_EQ(c[5].index, 1);
    // A number straight after "tap" selects the form that takes a screen point, stored in `from`;
    // the drag below fills `to` as well, so its third number, 3, is to.x.
    EXPECT_EQ(c[6].kind, Kind::TapPoint);
    EXPECT_FLOAT_EQ(c[6].from.y, 20.5f);
    EXPECT_EQ(c[7].text, "hud-levels");
    EXPECT_EQ(c[8].key, eng::Key::F3);
    EXPECT_FLOAT_EQ(c[9].to.x, 3.0f);
    EXPECT_DOUBLE_EQ(c[9].seconds, 0.5);
    EXPECT_EQ(c[10].kind, Kind::PrintStore);
    EXPECT_EQ(c[11].kind, Kind::PrintTexts);
    EXPECT_EQ(c[12].kind, Kind::PrintState);
    // The line is split at the '=', and the spaces around it belong to neither side: "money = 12"
    // gives the key "money" and the value "12".
    EXPECT_EQ(c[13].text, "money");
    EXPECT_EQ(c[13].value, "12");
    EXPECT_EQ(c[14].text, "Max level") << "the expected text keeps its inner spaces";
    EXPECT_EQ(c[14].line, 15);
    EXPECT_EQ(c[15].kind, Kind::Hold);
    EXPECT_EQ(c[15].text, "upgrade");
    EXPECT_DOUBLE_EQ(c[15].seconds, 3.0);
}

// The script mixes CRLF and LF endings and its last line has no newline, so both endings and an
// unterminated last line must parse.
TEST(ScriptParser, CommentsAndBlankLinesAreSkippedButLinesKeepTheirNumbers) {
    const ScriptParser::Result r = ScriptParser::Parse(
        "# a level-0 run\r\n"
        "\n"
        "   wait 1   # the first worker arrives\r\n"
        "expect text No.#1 # the sign\n"
        "\t\n"
        "expect store key#2 = 3");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].line, 3);
    // The first '#' follows a '.', so it stays; the second follows a space, so it and the space
    // before it are cut.
    EXPECT_EQ(r.commands[1].text, "No.#1") << "a '#' after a space starts a comment";
    EXPECT_EQ(r.commands[2].text, "key#2") << "a '#' inside a word is part of it";
    EXPECT_EQ(r.commands[2].line, 6);
}

TEST(ScriptParser, AWrongLineIsNamedWithWhatIsWrong) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    // `says` is only a fragment of the message, so the rest of the wording may change. Several of
    // the seconds are forms the C library's number parsing knows, such as inf, nan and
    // hexadecimal, while 1e400 is too large for a double; the script language refuses them all.
    const Case cases[] = {
        {"wait 1\nwiat 2\n", 2, "unknown command \"wiat\""},
        {"wait\n", 1, "usage: wait SECONDS"},
        {"wait -1\n", 1, "wait needs seconds from 0"},
        {"wait inf\n", 1, "wait needs seconds"},
        {"wait nan\n", 1, "wait needs seconds"},
        {"wait 1e400\n", 1, "wait needs seconds"},
        {"wait 0x10\n", 1, "wait needs seconds"},
        {"\n\ntap area -1\n", 3, "tap area needs a whole number from 0"},
        {"tap area 1.5\n", 1, "tap area needs a whole number"},
        {"tap box\n", 1, "usage: tap box NUMBER"},
        {"tap station 3\n", 1, "station kind m_wt1 to m_wt15, not \"3\""},
        {"tap station m_null\n", 1, "station kind"},
        {"tap sign m_wt16\n", 1, "station kind"},
        {"tap 10\n", 1, "usage: tap area I"},
        {"tap 10 nan\n", 1, "a screen position needs pixels"},
        {"press\n", 1, "usage: press NAME"},
        {"press a b\n", 1, "usage: press NAME"},
        {"hold upgrade\n", 1, "usage: hold NAME SECONDS"},
        {"hold upgrade -1\n", 1, "hold needs seconds"},
        {"hold upgrade 3 4\n", 1, "usage: hold NAME SECONDS"},
        {"key F13\n", 1, "unknown key \"F13\""},
        {"key f3\n", 1, "unknown key"},
        {"drag 1 2 3 4\n", 1, "usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 4 -1\n", 1, "drag needs seconds"},
        {"print money\n", 1, "print store, print texts or print state"},
        {"expect store money 12\n", 1, "usage: expect store KEY = VALUE"},
        {"expect shown X\n", 1, "usage: expect store"},
        {"screenshot a.png\n", 1, "screenshot works only in the window"},
    };
    for (const Case& c : cases) {
        const ScriptParser::Result r = ScriptParser::Parse(c.script);
        EXPECT_FALSE(r.ok()) << c.script;
        EXPECT_EQ(r.errorLine, c.line) << c.script;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with the line number.
        EXPECT_EQ(r.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.script << " gave " << r.error;
        EXPECT_TRUE(r.commands.empty()) << "a script with a wrong line runs nothing";
    }
}

// The second argument allows screenshots; without it the same command is refused, as the last case
// of the table above expects. The path runs to the end of the line, so its space is kept.
TEST(ScriptParser, TheWindowAlsoTakesScreenshots) {
    const ScriptParser::Result r = ScriptParser::Parse("screenshot out/panel one.png\n", true);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands[0].kind, Kind::Screenshot);
    EXPECT_EQ(r.commands[0].text, "out/panel one.png");
    EXPECT_FALSE(ScriptParser::Parse("screenshot\n", true).ok());
}

TEST(ScriptParser, KeysByName) {
    struct Case {
        const char* name;
        eng::Key key;
    };
    // The pairs are the two ends of each range, letters, digits and function keys, followed by two
    // keys named by a word.
    const Case cases[] = {{"A", eng::Key::A},           {"Z", eng::Key::Z},
                          {"0", eng::Key::Digit0},      {"9", eng::Key::Digit9},
                          {"F1", eng::Key::F1},         {"F12", eng::Key::F12},
                          {"Escape", eng::Key::Escape}, {"Down", eng::Key::Down}};
    for (const Case& c : cases) {
        // Count is not expected by any case, so a call that returned true without setting the key
        // would fail the comparison.
        eng::Key key = eng::Key::Count;
        EXPECT_TRUE(ScriptParser::KeyFromName(c.name, key)) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
    // Each name is a near miss: a number below the range, a sign, a leading zero, a doubled or
    // lower-case letter, a shortened word. Only the return value is checked, not what happens to
    // `key`.
    for (const char* bad : {"", "F0", "F-1", "F01", "AA", "a", "Esc"}) {
        eng::Key key = eng::Key::Count;
        EXPECT_FALSE(ScriptParser::KeyFromName(bad, key)) << bad;
    }
}

// Neither outcome is prescribed for an input, only that a failure names a line from 1 up. The
// explicit lengths 8 and 6 count every byte, and the 8 keeps the first string from ending at its
// embedded zero.
TEST(ScriptParser, AnyBytesGiveCommandsOrAnError) {
    // Bytes a broken editor or a fuzzer might produce: each gives a clean answer.
    const std::string inputs[] = {std::string("wait 1\0\n", 8),
                                  std::string("\xff\xfe tap", 6),
                                  std::string(5000, 'x'),
                                  "tap station m_wt1 99999999999999",
                                  "expect store  = 1",
                                  "\n\n\n",
                                  ""};
    for (const std::string& in : inputs) {
        const ScriptParser::Result r = ScriptParser::Parse(in);
        EXPECT_TRUE(r.ok() || r.errorLine > 0) << in.substr(0, 40);
    }
}

}  // namespace
