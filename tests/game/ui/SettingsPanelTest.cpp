// The settings panel, driven by taps on its controls, and what it keeps in the save.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/device/DeviceBridge.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/SaveTransfer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/camera/CameraMove.h"
#include "game/flow/Gamemanager.h"
#include "game/platform/GameSettings.h"
#include "game/ui/SettingsPanel.h"
#include "tests/fixtures/BootedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::BootedGame;
using fixture::GameTestWorld;
using fixture::TempDir;

namespace {

// The game booted on a save file; controls are tapped where they are drawn.
struct SettingsRig {
    BootedGame game;
    // prepare goes into the game's constructor, so what a test installs through it is in the world
    // before the first tap.
    explicit SettingsRig(const std::string& save,
                         const std::function<void(eng::World&)>& prepare = {})
        : game(save, 7, prepare) {
        game.Frames(2);
    }

    // A finger goes down and up over the centre of the named control.
    bool Tap(const std::string& name) {
        // The layout is brought up to date before the corners are read; otherwise a control of a
        // panel just opened could be tapped where it is not drawn.
        game.world.Find<eng::UISystem>()->ApplyLayout();
        const eng::GameObject* control = game.world.Find(name);
        // A missing control yields false and no touch is injected. True means only that the touch
        // was sent, so the tests check separately what it did.
        if (!control) return false;
        const auto corners = control->GetComponent<eng::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre: (100, 40) and
        // (180, 80) give (140, 60).
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        eng::Input* input = game.world.Find<eng::Input>();
        // Press and release carry the same finger id and get a frame each, so the game sees the
        // finger held before it lifts.
        input->InjectTouch(1, eng::Input::TouchEvent::Down, at);
        game.Frames(1);
        input->InjectTouch(1, eng::Input::TouchEvent::Up, at);
        game.Frames(1);
        return true;
    }
    // Reads the text object named after the control, as "fps-value" for "fps". Without one it
    // gives "(none)", so a comparison fails with a message instead of reading through null.
    std::string Shown(const std::string& control) const {
        const eng::GameObject* value = game.world.Find(control + "-value");
        return value ? value->GetComponent<eng::Text>()->text : "(none)";
    }
    bool Open() const { return game.world.Find("settings-panel") != nullptr; }
    // Taken from the world's clock and not from the save, so it shows the rate in effect.
    int TargetFps() const { return game.world.clock().targetFrameRate(); }
};

TEST(SettingsPanel, TheGearOpensItAndEachSwitchSavesAndTakesEffectAtOnce) {
    TempDir dir;
    SettingsRig rig(dir.File("save.db"));
    ASSERT_TRUE(rig.game.booted);
    EXPECT_FALSE(rig.Open());
    EXPECT_EQ(rig.TargetFps(), 120) << "the game's target by default";
    ASSERT_TRUE(rig.Tap("hud-settings"));
    ASSERT_TRUE(rig.Open());
    // Vibration starts off, as "Haptic" is absent.
    EXPECT_FALSE(rig.game.store().HasKey("Haptic"));
    EXPECT_EQ(rig.Shown("haptic"), "Off");
    EXPECT_EQ(rig.Shown("sound"), "On");
    EXPECT_EQ(rig.Shown("fps"), "120");

    // One tap: the control, the key it writes, then the saved number, the shown text and the
    // clock's target expected after it.
    struct Step {
        const char* control;
        const char* key;
        int saved;
        std::string shown;
        int fps;
    };
    // The steps share one game, so each starts from what the one before left and their order
    // matters. Haptic starts off, so its first tap saves 1; sound starts on, so its first saves 0.
    // The haptic and sound rows expect 120 throughout because they must leave the rate alone.
    const Step steps[] = {
        {"haptic", "Haptic", 1, "On", 120},         {"haptic", "Haptic", 0, "Off", 120},
        {"sound", "settings.sound", 0, "Off", 120}, {"sound", "settings.sound", 1, "On", 120},
        {"fps", "settings.fps", 60, "60", 60},      {"fps", "settings.fps", 30, "30", 30},
        {"fps", "settings.fps", 120, "120", 120},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.control) + " -> " + s.shown);
        ASSERT_TRUE(rig.Tap(s.control));
        EXPECT_TRUE(rig.Open()) << "a switch leaves the panel open";
        EXPECT_EQ(rig.game.store().GetInt(s.key), s.saved);
        EXPECT_EQ(rig.Shown(s.control), s.shown);
        EXPECT_EQ(rig.TargetFps(), s.fps);
    }
    ASSERT_TRUE(rig.Tap("settings-close"));
    EXPECT_FALSE(rig.Open());
}

TEST(SettingsPanel, TheVibrationSwitchTurnsTheGamesPulsesOnAndOff) {
    SettingsRig rig(eng::KeyValueStore::kInMemory);
    ASSERT_TRUE(rig.game.booted);
    eng::GameObject* thing = rig.game.world.CreateObject("thing");
    eng::DeviceBridge& bridge = rig.game.world.Get<eng::DeviceBridge>();
    // Requests made before this point are dropped, so the emptiness checked below speaks only of
    // ShakeScale.
    bridge.ClearRequests();
    Gamemanager::instance->ShakeScale(thing, 2);
    EXPECT_TRUE(bridge.requests().empty()) << "off until the player turns it on";
    rig.Tap("hud-settings");
    rig.Tap("haptic");
    Gamemanager::instance->ShakeScale(thing, 2);
    const std::vector<std::string> texts = bridge.requestTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Call null.vibrate(10L)");
}

TEST(SettingsPanel, ATapBesideThePanelClosesItAndReachesNothingBehind) {
    SettingsRig rig(eng::KeyValueStore::kInMemory);
    ASSERT_TRUE(rig.game.booted);
    rig.Tap("hud-settings");
    ASSERT_TRUE(rig.Open());
    const float z = Gamemanager::instance->m_camera->transform().position().z;
    // A drag on the dimmed backdrop below the panel does not pan; lifting there closes.
    eng::Input* input = rig.game.world.Find<eng::Input>();
    input->InjectTouch(1, eng::Input::TouchEvent::Down, {270, 60});
    rig.game.Frames(1);
    input->InjectTouch(1, eng::Input::TouchEvent::Move, {270, 120});
    rig.game.Frames(1);
    EXPECT_FLOAT_EQ(Gamemanager::instance->m_camera->transform().position().z, z);
    // The finger returns to where it went down, so the release ends at the spot of the press.
    input->InjectTouch(1, eng::Input::TouchEvent::Move, {270, 60});
    rig.game.Frames(1);
    input->InjectTouch(1, eng::Input::TouchEvent::Up, {270, 60});
    rig.game.Frames(1);
    EXPECT_FALSE(rig.Open());
    // A second tap where the gear is closes it again.
    rig.Tap("hud-settings");
    EXPECT_TRUE(rig.Open());
    rig.Tap("hud-settings");
    EXPECT_FALSE(rig.Open());
}

TEST(SettingsPanel, SettingsSurviveARestart) {
    TempDir dir;
    const std::string save = dir.File("save.db");
    {
        // The inner scope destroys this first game before the second one opens the same file, so
        // the file alone carries the settings over.
        SettingsRig rig(save);
        ASSERT_TRUE(rig.game.booted);
        rig.Tap("hud-settings");
        rig.Tap("haptic");
        rig.Tap("sound");
        // Two taps step the rate from 120 to 60 and then to 30.
        rig.Tap("fps");
        rig.Tap("fps");
        EXPECT_EQ(rig.TargetFps(), 30);
    }
    SettingsRig again(save);
    ASSERT_TRUE(again.game.booted);
    // Checked before the panel is opened, so opening it cannot be what applies the saved rate.
    EXPECT_EQ(again.TargetFps(), 30) << "the saved rate is in effect from the start";
    EXPECT_TRUE(GameSettings::Haptic(again.game.world));
    EXPECT_FALSE(GameSettings::Sound(again.game.world));
    again.Tap("hud-settings");
    EXPECT_EQ(again.Shown("haptic"), "On");
    EXPECT_EQ(again.Shown("sound"), "Off");
    EXPECT_EQ(again.Shown("fps"), "30");
}

// Where the program hands the save over (the web page), the panel's save row calls it: each
// button its own call, once a tap, and the panel stays open for the dialogue. Elsewhere (the
// desktop window) there is no such row.
TEST(SettingsPanel, TheSaveRowIsThereWhereTheProgramHandsTheSaveOverAndCallsIt) {
    // Declared before the rig because the callbacks keep a reference to it, and so destroyed after
    // the rig.
    std::map<std::string, int> calls;
    SettingsRig rig(eng::KeyValueStore::kInMemory, [&calls](eng::World& world) {
        eng::SaveTransfer& transfer = world.Install<eng::SaveTransfer>();
        transfer.exportSave = [&calls] { ++calls["export"]; };
        transfer.importSave = [&calls] { ++calls["import"]; };
        transfer.restoreBackup = [&calls] { ++calls["restore"]; };
    });
    ASSERT_TRUE(rig.game.booted);
    ASSERT_TRUE(rig.Tap("hud-settings"));
    EXPECT_EQ(rig.Shown("save-export"), "Export");
    EXPECT_EQ(rig.Shown("save-import"), "Import");
    EXPECT_EQ(rig.Shown("save-restore"), "Restore");
    // Each map holds the totals since the start, so comparing it whole also catches a button that
    // calls another's function or its own twice. The last row repeats import, which alone goes to
    // 2.
    const struct {
        const char* control;
        std::map<std::string, int> after;
    } taps[] = {
        {"save-export", {{"export", 1}}},
        {"save-import", {{"export", 1}, {"import", 1}}},
        {"save-restore", {{"export", 1}, {"import", 1}, {"restore", 1}}},
        {"save-import", {{"export", 1}, {"import", 2}, {"restore", 1}}},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.control);
        ASSERT_TRUE(rig.Tap(t.control));
        EXPECT_EQ(calls, t.after);
        EXPECT_TRUE(rig.Open());
    }
    // The other switches still answer where they were.
    ASSERT_TRUE(rig.Tap("haptic"));
    EXPECT_EQ(rig.game.store().GetInt("Haptic"), 1);

    // Built without prepare, so the test installs no SaveTransfer here; both the button and the
    // row's label must be absent.
    SettingsRig desktop(eng::KeyValueStore::kInMemory);
    ASSERT_TRUE(desktop.Tap("hud-settings"));
    EXPECT_EQ(desktop.game.world.Find("save-export"), nullptr);
    EXPECT_EQ(desktop.game.world.Find("save-label"), nullptr);
}

TEST(GameSettings, AnUnknownSavedFrameRateReadsAsTheDefaultAndTheChoicesCycle) {
    GameTestWorld g;
    EXPECT_EQ(GameSettings::FrameRate(g.world), 120);
    // 45 is stored but is not one of the rates the switch offers, so the read falls back to 120.
    g.store.SetInt("settings.fps", 45);
    EXPECT_EQ(GameSettings::FrameRate(g.world), 120);
    g.store.SetInt("settings.fps", 60);
    EXPECT_EQ(GameSettings::FrameRate(g.world), 60);
    // The cycle runs downward and wraps from 30 to 120; a rate outside it, such as 45, also leads
    // to 120 and so back onto the cycle.
    EXPECT_EQ(GameSettings::NextFrameRate(120), 60);
    EXPECT_EQ(GameSettings::NextFrameRate(60), 30);
    EXPECT_EQ(GameSettings::NextFrameRate(30), 120);
    EXPECT_EQ(GameSettings::NextFrameRate(45), 120);
}

}  // namespace
