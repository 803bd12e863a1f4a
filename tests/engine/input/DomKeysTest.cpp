/*
 * Checks the translation of the physical key codes that browsers report into the engine's keys,
 * once for codes that must be accepted and once for near misses that must be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/DomKeys.h"

namespace {

using eng::Key;

TEST(DomKeys, ThePhysicalKeyNamesOfBrowsersBecomeTheEnginesKeys) {
    // The ends of the letter, digit and function key ranges are covered, and two codes share one
    // key: Enter and NumpadEnter.
    const struct {
        const char* code;
        Key key;
    } cases[] = {
        {"KeyA", Key::A},
        {"KeyZ", Key::Z},
        {"Digit0", Key::Digit0},
        {"Digit9", Key::Digit9},
        {"F1", Key::F1},
        {"F3", Key::F3},
        {"F10", Key::F10},
        {"F12", Key::F12},
        {"Escape", Key::Escape},
        {"Space", Key::Space},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
    };
    for (const auto& c : cases) {
        Key key = Key::Count;
        EXPECT_TRUE(eng::KeyFromDomCode(c.code, key)) << c.code;
        EXPECT_EQ(key, c.key) << c.code;
    }
}

TEST(DomKeys, NamesTheEngineDoesNotKnowOrThatOnlyLookAlikeAreRefused) {
    // F0 and F13 fall just outside F1 to F12; the others fail by case, missing or extra
    // characters, or an unsupported key.
    for (const char* code : {"", "Key", "Keya", "KeyAA", "Digit", "Digit10", "F0", "F13", "F01",
                             "F1a", "f1", "Numpad5", "ShiftLeft", "escape", "Enter "}) {
        Key key = Key::Count;
        EXPECT_FALSE(eng::KeyFromDomCode(code, key)) << '"' << code << '"';
        EXPECT_EQ(key, Key::Count) << "a refused name leaves the key as it was: " << code;
    }
}

}  // namespace
