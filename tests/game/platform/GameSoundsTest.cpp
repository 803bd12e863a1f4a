// The game's own sound effects: made at start-up, heard on a payment, silent with sound off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/sound/Sound.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/flow/Gamemanager.h"
#include "game/platform/GameSettings.h"
#include "game/platform/GameSounds.h"
#include "tests/fixtures/BootedGame.h"
#include "tests/fixtures/PlayedGame.h"

using fixture::BootedGame;
using fixture::PlayedGame;

namespace {

// The next tenth of a second of the mix, as the audio device would pull it.
float PeakOfNextTenth(eng::Sound& sound) {
    std::vector<float> out(eng::SoundClip::kSampleRate / 10);
    // Mixing also moves the sound's own time forward, so tests call this helper without using its
    // result just to let a tenth of a second pass.
    sound.Mix(out.data(), int(out.size()));
    float peak = 0.0f;
    // Samples swing to both sides of zero, so the peak is taken from their absolute values.
    for (const float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(GameSounds, EveryEffectIsMadeAtStartUpAndAudible) {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    eng::Sound* sound = game.world.Find<eng::Sound>();
    ASSERT_NE(sound, nullptr);
    for (const char* name : {GameSounds::kPay, GameSounds::kPop, GameSounds::kUpgrade,
                             GameSounds::kUnlock, GameSounds::kButton}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sound->Has(name));
        PeakOfNextTenth(*sound);   // whatever start-up played has its tenth
        sound->SetEnabled(false);  // and is stopped
        sound->SetEnabled(true);
        EXPECT_TRUE(sound->Play(name));
        const float peak = PeakOfNextTenth(*sound);
        EXPECT_GT(peak, 0.05f);
        // Staying under 1.0 keeps a single effect below full scale.
        EXPECT_LT(peak, 1.0f);
    }
}

TEST(GameSounds, APaymentIsHeardAndWithSoundOffTheMixIsSilent) {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    game.Frames(2);
    eng::Sound& sound = *game.world.Find<eng::Sound>();
    Gamemanager* gm = Gamemanager::instance.get();
    PeakOfNextTenth(sound);
    PeakOfNextTenth(sound);  // start-up's pops have cooled down
    sound.SetEnabled(false);
    sound.SetEnabled(true);
    // Starts the payment's coroutine directly, so no customer has to be served first.
    gm->StartCoroutine(gm->PayEffect({0, 0, 0}, eng::BigInt(12)));
    EXPECT_GT(PeakOfNextTenth(sound), 0.05f) << "the payment chimes";

    GameSettings::SetSound(game.world, false);
    // Switching the setting off drops the voices already playing, not only later ones.
    EXPECT_EQ(sound.voiceCount(), 0);
    gm->StartCoroutine(gm->PayEffect({0, 0, 0}, eng::BigInt(12)));
    // Compared with exactly zero: with sound off nothing at all may be mixed in, not even a faint
    // rest.
    EXPECT_EQ(PeakOfNextTenth(sound), 0.0f) << "sound off: silence";
    EXPECT_EQ(PeakOfNextTenth(sound), 0.0f);
}

TEST(GameSounds, ButtonPressesTick) {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    game.Frames(2);
    eng::Sound& sound = *game.world.Find<eng::Sound>();
    sound.SetEnabled(false);
    // Switching off and on again clears the voices left from start-up, so the counts below begin
    // at zero.
    sound.SetEnabled(true);
    // The corners are read straight afterwards, so the layout has to be up to date or the touch
    // could miss the button.
    game.world.Find<eng::UISystem>()->ApplyLayout();
    const auto corners =
        game.world.Find("hud-settings")->GetComponent<eng::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the button.
    const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    eng::Input* input = game.world.Find<eng::Input>();
    input->InjectTouch(1, eng::Input::TouchEvent::Down, at);
    game.Frames(1);
    EXPECT_EQ(sound.voiceCount(), 0) << "the press itself is silent; the click ticks";
    input->InjectTouch(1, eng::Input::TouchEvent::Up, at);
    game.Frames(1);
    EXPECT_EQ(sound.voiceCount(), 1);
    EXPECT_GT(PeakOfNextTenth(sound), 0.05f);
}

TEST(GameSounds, BuyingAnAreaUnlocksAndAnUpgradeRisesButAButtonWithoutTheMoneyOnlyTicks) {
    PlayedGame g;
    g.Frames(1);
    eng::Sound& sound = g.world.Get<eng::Sound>();
    g.SetMoney("1000");
    ItemID* station = g.BuildStation();  // taps an area and its box
    ASSERT_NE(station, nullptr);
    // At least one, because the area and its box are both opened here and may each sound.
    EXPECT_GE(sound.voiceCount(GameSounds::kUnlock), 1);
    g.Seconds(1.0);
    sound.SetEnabled(false);
    sound.SetEnabled(true);
    // Tapping the station brings up the panel that holds the upgrade button, so this has to come
    // before the press.
    g.Tap(station->gameObject());
    ASSERT_TRUE(g.Press("upgrade"));
    EXPECT_EQ(sound.voiceCount(GameSounds::kUpgrade), 1);
    EXPECT_EQ(sound.voiceCount(GameSounds::kButton), 1);
    // Without the money the button still ticks, and nothing rises.
    PeakOfNextTenth(sound);  // the device plays on past the tick's cooldown
    sound.SetEnabled(false);
    sound.SetEnabled(true);
    g.SetMoney("0");
    // The press must still reach the button when the money is 0; only the upgrade behind it does
    // not happen.
    ASSERT_TRUE(g.Press("upgrade"));
    EXPECT_EQ(sound.voiceCount(GameSounds::kUpgrade), 0);
    EXPECT_EQ(sound.voiceCount(GameSounds::kButton), 1);
}

}  // namespace
