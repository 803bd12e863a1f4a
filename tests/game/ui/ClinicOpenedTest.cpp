// Opening the next clinic: a short celebration over the new clinic that never holds up a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/Sound.h"
#include "engine/ui/Text.h"
#include "game/level/UnlockFirst.h"
#include "game/platform/GameSounds.h"
#include "game/ui/ClinicOpened.h"
#include "tests/fixtures/BuiltShop.h"
#include "tests/fixtures/Finger.h"

using fixture::BuiltShop;
using fixture::Finger;

namespace {

// A shipped level bought out and at the top grade, with the money for the next one.
struct FinishedLevel {
    BuiltShop shop;
    Finger finger{shop.world};
    explicit FinishedLevel(int level) : shop(level, 1.0, 4) {
        if (!shop.booted) return;
        LevelData::Find(shop.world)->AllMax();
        shop.world.Get<eng::KeyValueStore>().SetString("Money", "1" + std::string(40, '0'));
        SaveManager::instance->UpdateMoney(eng::BigInt(0));
        // The shop's own sounds die away (headless, the mix is pulled here, as a device would).
        shop.world.RunSeconds(2.0);
        std::vector<float> mix(size_t(eng::SoundClip::kSampleRate) * 2);
        shop.world.Get<eng::Sound>().Mix(mix.data(), int(mix.size()));
    }
    ClinicOpened* Moment() { return shop.world.FindObjectOfType<ClinicOpened>(); }
    int UnlockVoices() { return shop.world.Get<eng::Sound>().voiceCount(GameSounds::kUnlock); }
    bool OpenNext() { return finger.Press("hud-levels") && finger.Press("next-level"); }
};

TEST(ClinicOpened, TheNextClinicOpensUnderABurstAndItsTitleGoneInUnderTwoSecondsTapsGoThrough) {
    FinishedLevel g(0);
    ASSERT_TRUE(g.shop.booted);
    ASSERT_EQ(g.Moment(), nullptr);
    ASSERT_EQ(g.UnlockVoices(), 0);
    ASSERT_TRUE(g.OpenNext());
    eng::World& w = g.shop.world;
    ASSERT_EQ(w.sceneName(), "level1");
    ClinicOpened* moment = g.Moment();
    ASSERT_NE(moment, nullptr) << "over the new clinic";
    EXPECT_GT(g.UnlockVoices(), 0) << "the unlock sound";
    const eng::GameObject* title = w.Find("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<eng::Text>()->text, "Clinic 2 opened!");
    int bursts = 0;
    for (int i = 0; i < moment->transform().childCount(); ++i)
        bursts += moment->transform().GetChild(i)->gameObject().name == "burst";
    EXPECT_EQ(bursts, ClinicOpened::kStars);

    // A third of a second in, the new clinic's first area is bought by a tap through it.
    w.RunSeconds(0.3);
    ASSERT_NE(g.Moment(), nullptr);
    LevelData* level = LevelData::Find(w);
    ASSERT_FALSE(level->m_unlockFisrt.empty());
    eng::Ref<UnlockFirst> area = level->m_unlockFisrt.front();
    ASSERT_LE(level->GetUnlockPrice(area->m_wokerType), SaveManager::instance->MyMoney());
    g.finger.Tap(area->gameObject());
    EXPECT_TRUE(!area || area->bought()) << "the tap reached the shop";
    ASSERT_NE(g.Moment(), nullptr) << "while the celebration was still on";

    // Gone before two seconds have passed since the press.
    int frames = 0;
    const double since = moment->elapsed();
    while (g.Moment() && frames < 240) {
        w.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(g.Moment(), nullptr);
    EXPECT_LT(since + frames / 120.0, 2.0);
    EXPECT_EQ(w.Find("clinic-opened"), nullptr);
}

TEST(ClinicOpened, TheLastClinicHasNoNextAndNothingIsCelebrated) {
    FinishedLevel g(6);
    ASSERT_TRUE(g.shop.booted);
    ASSERT_TRUE(g.finger.Press("hud-levels"));
    g.finger.Press("next-level");
    g.shop.world.RunFrames(10);
    EXPECT_EQ(g.shop.world.sceneName(), "level6");
    EXPECT_EQ(g.Moment(), nullptr);
}

}  // namespace
