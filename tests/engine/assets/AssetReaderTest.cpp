/*
 * Pins down how typed values are read from parsed JSON and how mistakes in it are reported. A
 * reader hands out values by field name, and Child and Index give further readers that know their
 * own path and write into the same problem list. A failed read returns a default and adds a
 * message instead of throwing, so one pass can collect many problems, which ThrowIfErrors then
 * turns into a single AssetError. Messages are mostly compared in full, so a change to their
 * wording, paths or order shows up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/JsonAsset.h"

namespace eng {
namespace {

using nlohmann::json;

// Nothing is opened under this name. The JSON comes from literals in the tests, and the name
// serves as the prefix of each expected message.
const char* kFile = "content/game.json";

// A reader never refers to a temporary JSON value.
static_assert(std::is_constructible_v<AssetReader, const json&, std::string>);
// Refused at compile time, because a temporary is destroyed at the end of the statement that made
// it and the reader would be left with a dead reference.
static_assert(!std::is_constructible_v<AssetReader, json&&, std::string>);

// forward restores the value category held in T, so HasReader<JsonAsset&> asks about a named asset
// and HasReader<JsonAsset> about a temporary one.
template <class T>
concept HasReader = requires(T&& asset) {
    std::forward<T>(asset).Reader();
};
static_assert(HasReader<JsonAsset&>);
static_assert(HasReader<const JsonAsset&>);
// The asset owns the JSON that its reader looks at, so calling Reader() on a temporary must not
// compile. Callers keep the asset in a variable for as long as they read.
static_assert(!HasReader<JsonAsset>);

TEST(AssetReader, ReadsEveryKindOfValue) {
    const json j = json::parse(R"({
        "flag": true, "count": -12, "whole": 3.0, "big": 9000000000, "rate": 0.25,
        "name": "一号店", "pos": [1, 2.5, -3], "ints": [1, 2, 3], "floats": [1, 0.5],
        "names": ["a", "b"], "points": [[0, 0, 0], [1, 1, 1]], "grid": [[1, 2], [], [3]],
        "quote": "say \"hi\""
    })");
    AssetReader r(j, kFile);
    EXPECT_EQ(r.Req<bool>("flag"), true);
    EXPECT_EQ(r.Req<int>("count"), -12);
    // 3.0 passes as an integer because it has no fraction; 2.5 is refused in a later test.
    // 9000000000 on the next line is beyond 32 bits and needs int64_t.
    EXPECT_EQ(r.Req<int>("whole"), 3);
    EXPECT_EQ(r.Req<int64_t>("big"), 9000000000);
    EXPECT_FLOAT_EQ(r.Req<float>("rate"), 0.25f);
    EXPECT_DOUBLE_EQ(r.Req<double>("count"), -12.0);
    EXPECT_EQ(r.Req<std::string>("name"), "一号店");
    EXPECT_EQ(r.Req<Vec3>("pos"), Vec3(1.0f, 2.5f, -3.0f));
    EXPECT_EQ(r.Req<std::vector<int>>("ints"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.Req<std::vector<float>>("floats"), (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(r.Req<std::vector<std::string>>("names"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.Req<std::vector<Vec3>>("points"), (std::vector<Vec3>{Vec3(0.0f), Vec3(1.0f)}));
    EXPECT_EQ(r.Req<std::vector<std::vector<int>>>("grid"),
              (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
    EXPECT_EQ(r.Req<std::string>("quote"), "say \"hi\"");
    EXPECT_TRUE(r.Ok()) << r.Errors()[0];
}

TEST(AssetReader, ColoursAndFlatSizes) {
    const json j =
        json::parse(R"({"rgb": [1, 0.5, 0], "rgba": [0, 0, 1, 0.25], "size": [2, 0.5]})");
    AssetReader r(j, kFile);
    // Three channels are enough for a colour, and the alpha is then 1.
    EXPECT_EQ(r.Req<Color>("rgb"), Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(r.Req<Color>("rgba"), Color(0.0f, 0.0f, 1.0f, 0.25f));
    EXPECT_EQ(r.Req<Vec2>("size"), Vec2(2.0f, 0.5f));
    EXPECT_EQ(r.Opt<Color>("none", Color::White()), Color::White());
    EXPECT_TRUE(r.Ok());
}

TEST(AssetReader, OptionalFieldsFallBackOnlyWhenAbsent) {
    const json j = json::parse(R"({"顾客产生间隔": 1.5, "speed": "fast"})");
    AssetReader r(j, kFile);
    EXPECT_FLOAT_EQ(r.Float("顾客产生间隔", 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(r.Float("absent", 2.0f), 2.0f);
    EXPECT_EQ(r.Int("absent", 7), 7);
    EXPECT_EQ(r.Bool("absent", true), true);
    EXPECT_EQ(r.String("absent", "x"), "x");
    EXPECT_EQ(r.Opt<Vec3>("absent", Vec3(1.0f)), Vec3(1.0f));
    // Falling back for an absent field is no problem, so the list is still empty here and the
    // wrong type below must add the only entry.
    EXPECT_TRUE(r.Ok());
    // Present with the wrong type: the default, and a problem.
    EXPECT_FLOAT_EQ(r.Float("speed", 2.0f), 2.0f);
    ASSERT_EQ(r.Errors().size(), 1u);
    EXPECT_EQ(r.Errors()[0],
              "content/game.json: field \"speed\": expected a number, got string \"fast\"");
}

TEST(AssetReader, WrongTypesAreReportedWithFieldAndFoundValue) {
    const json j = json::parse(R"({
        "初始金额": "100", "s": 5, "b": 1, "n": null, "o": {"x": 1}, "frac": 2.5,
        "huge": 3000000000, "neg": -3000000000, "f": 1e300, "v2": [1, 2], "vs": [1, "2", 3],
        "ints": [1, "two", 3.5, 4], "bright": [1, 2, 0], "arr": ["a", 2], "grid": [[1], 2], "long": "0123456789012345678901234567890123456789X"
    })");
    // All rows read the same document. An element of a vector is reported under its own path, as
    // in "arr/1", whereas vectors of numbers such as Vec3 and colours are reported as a whole
    // field with the first unfit element quoted. An integer outside the 32-bit range gets a
    // message with the range in it, so 3000000000 is not mistaken for a wrong type. The 41
    // characters of "long" are left out of the message, while short texts are quoted.
    const struct {
        const char* what;
        std::function<void(AssetReader&)> read;
        const char* message;
    } cases[] = {
        {"array of ints from string", [](AssetReader& r) { r.Req<std::vector<int>>("初始金额"); },
         R"(field "初始金额": expected an array of integers, got string "100")"},
        {"string from number", [](AssetReader& r) { r.Req<std::string>("s"); },
         R"(field "s": expected a string, got number 5)"},
        {"bool from number", [](AssetReader& r) { r.Req<bool>("b"); },
         R"(field "b": expected a boolean, got number 1)"},
        {"int from null", [](AssetReader& r) { r.Req<int>("n"); },
         R"(field "n": expected an integer, got null)"},
        {"float from object", [](AssetReader& r) { r.Req<float>("o"); },
         R"(field "o": expected a number, got object)"},
        {"int from fraction", [](AssetReader& r) { r.Req<int>("frac"); },
         R"(field "frac": expected an integer, got number 2.5)"},
        {"int too big", [](AssetReader& r) { r.Req<int>("huge"); },
         R"(field "huge": expected an integer from -2147483648 to 2147483647, got number 3000000000)"},
        {"int too small", [](AssetReader& r) { r.Req<int>("neg"); },
         R"(field "neg": expected an integer from -2147483648 to 2147483647, got number -3000000000)"},
        {"float out of range", [](AssetReader& r) { r.Req<float>("f"); },
         R"(field "f": expected a number in the range of a float, got number 1e+300)"},
        {"vec3 of two", [](AssetReader& r) { r.Req<Vec3>("v2"); },
         R"(field "v2": expected an array of 3 numbers [x, y, z], got array of 2 elements)"},
        {"vec3 with text", [](AssetReader& r) { r.Req<Vec3>("vs"); },
         R"(field "vs": expected an array of 3 numbers [x, y, z], got an array holding string "2")"},
        {"vector from array element",
         [](AssetReader& r) { r.Req<std::vector<std::string>>("arr"); },
         R"(field "arr/1": expected a string, got number 2)"},
        {"nested vector", [](AssetReader& r) { r.Req<std::vector<std::vector<int>>>("grid"); },
         R"(field "grid/1": expected an array of integers, got number 2)"},
        {"missing", [](AssetReader& r) { r.Req<int>("nothing"); }, R"(field "nothing": missing)"},
        {"child of a number", [](AssetReader& r) { r.Child("s"); },
         R"(field "s": expected an object or an array, got number 5)"},
        {"long text is not quoted", [](AssetReader& r) { r.Req<int>("long"); },
         R"(field "long": expected an integer, got string)"},
        {"vec2 of three", [](AssetReader& r) { r.Req<Vec2>("vs"); },
         R"(field "vs": expected an array of 2 numbers [x, y], got array of 3 elements)"},
        {"colour of two", [](AssetReader& r) { r.Req<Color>("v2"); },
         R"(field "v2": expected a colour [r, g, b] or [r, g, b, a], got 2 numbers)"},
        {"colour with text", [](AssetReader& r) { r.Req<Color>("ints"); },
         R"(field "ints": expected a colour [r, g, b] or [r, g, b, a], got an array holding string "two")"},
        {"colour channel out of range", [](AssetReader& r) { r.Req<Color>("bright"); },
         R"(field "bright": colour channels must lie between 0 and 1)"},
    };
    for (const auto& c : cases) {
        // A fresh reader for each row starts with an empty list, so the count of one below belongs
        // to this read alone.
        AssetReader r(j, kFile);
        c.read(r);
        ASSERT_EQ(r.Errors().size(), 1u) << c.what;
        EXPECT_EQ(r.Errors()[0], std::string(kFile) + ": " + c.message) << c.what;
        EXPECT_FALSE(r.Ok());
    }
}

TEST(AssetReader, EveryBadElementOfAnArrayIsReported) {
    const json j = json::parse(R"({"ints": [1, "two", 3.5, 4]})");
    AssetReader r(j, kFile);
    // One bad element empties the whole result, although 1 and 4 are good. Reading still goes on
    // to the end, so both index 1 and index 2 are reported.
    EXPECT_TRUE(r.Req<std::vector<int>>("ints").empty());
    ASSERT_EQ(r.Errors().size(), 2u);
    EXPECT_EQ(r.Errors()[0],
              R"(content/game.json: field "ints/1": expected an integer, got string "two")");
    EXPECT_EQ(r.Errors()[1],
              R"(content/game.json: field "ints/2": expected an integer, got number 3.5)");
}

TEST(AssetReader, NestedPathsInMessages) {
    const json j = json::parse(R"({
        "levels": [
            {"关卡id": 0, "初始金额": [10]},
            {"关卡id": "one", "初始金额": [10, "x"], "camera": {"min": [0, 0]}}
        ]
    })");
    AssetReader r(j, kFile);
    AssetReader levels = r.Child("levels");
    ASSERT_TRUE(levels.IsArray());
    ASSERT_EQ(levels.Size(), 2u);
    EXPECT_EQ(levels.Index(0).Req<int>("关卡id"), 0);
    // Walking down to an element and reading a good value leaves no trace in the list, even though
    // the second level holds mistakes: only what is asked for gets checked.
    EXPECT_TRUE(r.Ok());
    AssetReader second = levels.Index(1);
    EXPECT_EQ(second.Path(), "levels/1");
    second.Req<int>("关卡id");
    second.Req<std::vector<int>>("初始金额");
    // Child is called twice for the same object. Each call gives a reader with the path
    // "levels/1/camera", and the calls themselves add no problem.
    second.Child("camera").Req<Vec3>("min");
    second.Child("camera").Req<Vec3>("max");
    // There is no element 2, so the problem is filed under the list itself, with the size that the
    // index would need: 2 + 1 = 3.
    levels.Index(2);
    // Fail lets the caller add a rule of its own under a field's path. This field already has a
    // problem for its type, and both entries stay.
    second.Fail("关卡id", "must be unique");
    const std::vector<std::string> want = {
        R"(content/game.json: field "levels/1/关卡id": expected an integer, got string "one")",
        R"(content/game.json: field "levels/1/初始金额/1": expected an integer, got string "x")",
        R"(content/game.json: field "levels/1/camera/min": expected an array of 3 numbers [x, y, z], got array of 2 elements)",
        R"(content/game.json: field "levels/1/camera/max": missing)",
        R"(content/game.json: field "levels": expected at least 3 elements, got 2)",
        R"(content/game.json: field "levels/1/关卡id": must be unique)",
    };
    // The whole list is compared, so the problems must stand in the order in which the reads were
    // made.
    EXPECT_EQ(r.Errors(), want);
    // Problems found through any reader are in the one list.
    EXPECT_EQ(second.Errors(), want);
}

TEST(AssetReader, AFailedChildIsReportedOnceAndReadsDefaults) {
    const json j = json::parse(R"({"list": [1, 2], "cfg": 3})");
    AssetReader r(j, kFile);
    AssetReader missing = r.Child("absent");
    // A reader for an absent child stays usable. Reads through it, and through readers taken from
    // it, give zero, an empty string or the caller's default without adding a message, so one
    // missing object does not bury the list under its fields.
    EXPECT_EQ(missing.Req<int>("x"), 0);
    EXPECT_EQ(missing.Int("y", 4), 4);
    EXPECT_EQ(missing.Child("deeper").Index(3).Req<std::string>("z"), "");
    EXPECT_FALSE(missing.Has("x"));
    EXPECT_EQ(missing.Size(), 0u);
    // An array read as an object: one problem, however many fields are asked for.
    AssetReader list = r.Child("list");
    // The message names "a" because it was asked for first; asking for "b" afterwards adds
    // nothing.
    EXPECT_EQ(list.Req<int>("a"), 0);
    EXPECT_EQ(list.Req<int>("b"), 0);
    const std::vector<std::string> want = {
        R"(content/game.json: field "absent": missing)",
        R"(content/game.json: field "list": expected an object with the field "a", got array of 2 elements)",
    };
    EXPECT_EQ(r.Errors(), want);
}

TEST(AssetReader, ArrayElementsAndKeys) {
    const json j = json::parse(R"({"speeds": [1.5, "x", 3], "kinds": {"m_wt2": 1, "m_wt1": 0}})");
    AssetReader r(j, kFile);
    AssetReader speeds = r.Child("speeds");
    EXPECT_FLOAT_EQ(speeds.Index(0).As<float>(), 1.5f);
    // As reads the element itself instead of a field of it. The text at index 1 gives 0 and is
    // reported under "speeds/1".
    EXPECT_FLOAT_EQ(speeds.Index(1).As<float>(), 0.0f);
    // The keys come back sorted, not in the order of the text, where m_wt2 stands first.
    EXPECT_EQ(r.Child("kinds").Keys(), (std::vector<std::string>{"m_wt1", "m_wt2"}));
    EXPECT_TRUE(r.Child("kinds").IsObject());
    EXPECT_TRUE(r.Has("kinds"));
    // Has only asks, so a missing key is not counted among the problems below.
    EXPECT_FALSE(r.Has("kind"));
    ASSERT_EQ(r.Errors().size(), 1u);
    EXPECT_EQ(r.Errors()[0],
              R"(content/game.json: field "speeds/1": expected a number, got string "x")");
}

TEST(AssetReader, TheWholeFileMustBeAnObjectToHaveFields) {
    const json j = json::parse("[1, 2]");
    AssetReader r(j, kFile);
    // At the top of the file there is no path yet, so the message has no field part before
    // "expected". A field asked of a nested array, as in the test above with "list", does name its
    // path.
    r.Req<int>("a");
    ASSERT_EQ(r.Errors().size(), 1u);
    EXPECT_EQ(
        r.Errors()[0],
        R"(content/game.json: expected an object with the field "a", got array of 2 elements)");
}

TEST(AssetReader, ThrowIfErrorsJoinsAllProblems) {
    const json j = json::parse(R"({"a": "x", "b": "y"})");
    AssetReader r(j, kFile);
    // With an empty list the call does nothing, so it can follow a block of reads without a check
    // of Ok() first.
    EXPECT_NO_THROW(r.ThrowIfErrors());
    r.Req<int>("a");
    r.Req<int>("b");
    r.Req<int>("c");
    try {
        r.ThrowIfErrors();
        // Reached only when nothing was thrown. It ends the test at once, so a missing exception
        // cannot pass unnoticed.
        FAIL() << "no AssetError";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.Messages(), r.Errors());
        // what() holds one problem per line in the order of the reads, with no line break after
        // the last.
        EXPECT_EQ(std::string(e.what()),
                  "content/game.json: field \"a\": expected an integer, got string \"x\"\n"
                  "content/game.json: field \"b\": expected an integer, got string \"y\"\n"
                  "content/game.json: field \"c\": missing");
    }
}

}  // namespace
}  // namespace eng
