/*
 * Checks the props that workers and customers handle: crops thrown onto a carried stack, falling
 * hair tufts, garments and a wash object. Each test builds a PropRig, creates its objects by hand
 * and calls the prop's entry method; the motion tests then run simulated time. Flights are read
 * back from transforms partway and after their end, while garments are judged by which looks and
 * effect objects are active.
 */
#include <gtest/gtest.h>

#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/tween/Tweens.h"
#include "game/actors/CarryArc.h"
#include "game/actors/Cloth.h"
#include "game/actors/Hair.h"
#include "game/actors/WashObj.h"
#include "game/templates/MaterialLibrary.h"
#include "tests/fixtures/GameTestWorld.h"

using fixture::GameTestWorld;

namespace {

// Length of one simulated step in seconds. Waits that must get past an end time add one step, so
// that the last update falls after it.
constexpr double kStep = 0.01;

// A world with tweens, which carry the crop's arc, and a manager that supplies values such as the
// stack height and the colour list. The manager is disabled so that its own updates stay out of
// these tests.
struct PropRig {
    GameTestWorld g;
    Gamemanager* gm = nullptr;
    PropRig() {
        g.world.clock().SetFixedStep(eng::Clock::SecondsToTicks(kStep));
        g.world.Install<eng::Tweens>(eng::World::Phase::Tween);
        gm = g.MakeManager();
        gm->enabled = false;
    }
    void Seconds(double s) { g.world.RunSeconds(s); }
};

TEST(CarryArcFlight, CropThrownToSlotTwoLandsOnTheStackWithNoTurn) {
    PropRig rig;
    eng::GameObject* carrier = rig.g.world.CreateObject("Worker");
    carrier->transform.SetPosition({5.0f, 0.0f, 5.0f});
    eng::GameObject* hand = rig.g.world.CreateObject("hold", &carrier->transform);
    hand->transform.SetLocalPosition({0.0f, 1.2f, 0.4f});
    eng::GameObject* crop = rig.g.world.CreateObject("Crop");
    crop->transform.SetPosition({3.0f, 1.0f, 4.0f});
    crop->transform.SetLocalEulerAngles({0.0f, 60.0f, 20.0f});
    crop->transform.SetParent(&hand->transform, true);
    // Read only after parenting, because the arc's start and its slot are both positions in the
    // hand's local space.
    const glm::vec3 p1 = crop->transform.localPosition();
    const glm::vec3 slot = CarryArc::StackSlot(2, rig.gm->堆叠高度);
    CarryArc::ThrowAnim(crop, slot, 0.3f);
    rig.Seconds(0.15);
    const glm::vec3 mid = crop->transform.localPosition();
    // Half of the 0.3 s flight has run, so without the hump the crop would be at the average of
    // its start and its slot.
    const glm::vec3 line = (p1 + slot) * 0.5f;
    EXPECT_NEAR(mid.x, line.x, 0.05f);
    EXPECT_NEAR(mid.y, line.y + CarryArc::kHumpHeight, 0.05f) << "the hump is at its top halfway";
    rig.Seconds(0.15 + kStep);
    const glm::vec3 end = crop->transform.localPosition();
    EXPECT_NEAR(end.x, 0.0f, 1e-5f);
    // Slot 2 lies two stack heights up, so 0.74 means 0.37 per crop.
    EXPECT_NEAR(end.y, 0.74f, 1e-5f);
    EXPECT_NEAR(end.z, 0.0f, 1e-5f);
    // The crop began tilted by 60 and 20 degrees; the flight has to bring its rotation to zero
    // relative to the hand.
    const glm::vec3 e = crop->transform.localEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // It follows its carrier from then on.
    carrier->transform.SetPosition({-5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(crop->transform.position().x, -5.0f, 1e-5f);
}

// The crop goes a third of the way through its flight. The arc must not outlive its target, and no
// tween may be active once the full flight time has passed.
TEST(CarryArcFlight, CropDestroyedInFlightEndsItsArc) {
    PropRig rig;
    eng::GameObject* crop = rig.g.world.CreateObject("Crop");
    CarryArc::ThrowAnim(crop, {0.0f, 1.0f, 0.0f}, 0.3f);
    rig.Seconds(0.1);
    rig.g.world.Destroy(crop);
    rig.Seconds(0.3);
    EXPECT_EQ(rig.g.world.Get<eng::Tweens>().activeCount(), 0);
}

TEST(HairFall, DiesAfterItsLifetimeBeforeReachingTheEnd) {
    PropRig rig;
    eng::GameObject* tuft = rig.g.world.CreateObject("Hair");
    Hair* hair = tuft->AddComponent<Hair>();
    // The ref turns false once the tuft is destroyed, which a plain pointer could not show.
    eng::Ref<eng::GameObject> ref = tuft;
    const glm::vec3 from(0.0f, 1.8f, 0.0f), to(0.9f, 0.0f, 0.0f);
    hair->StartTodie(0.5f, from, to);
    rig.Seconds(0.25);
    const float midY = tuft->transform.position().y;
    EXPECT_GT(tuft->transform.position().x, 0.0f) << "falling toward the end";
    // Shrinking starts in the first frame past 0.5 s, where the tuft stops.
    rig.Seconds(0.25 + kStep);
    const glm::vec3 stop = tuft->transform.position();
    // The tuft is still more than 0.2 from its end point, so its life ran out before the fall did.
    EXPECT_GT(glm::length(stop - to), 0.2f);
    EXPECT_LT(tuft->transform.position().y, midY + 0.5f);
    rig.Seconds(0.1);
    EXPECT_EQ(tuft->transform.position(), stop) << "the fall is stopped, not completed";
    EXPECT_LT(tuft->transform.localScale().x, 1.0f);
    EXPECT_TRUE(ref);
    // The total is now 0.51 + 0.1 + 0.13 = 0.74 s, just past the 0.5 s of life plus 0.21 s of
    // shrinking.
    rig.Seconds(0.13);
    EXPECT_FALSE(ref) << "destroyed 0.21 s after it began to shrink";
}

TEST(HairFall, LongLifeReachesTheEndAlongAHump) {
    PropRig rig;
    // The hump's height is random, so a fixed seed gives the same fall on each run.
    rig.g.world.Get<eng::Random>().Seed(7);
    eng::GameObject* tuft = rig.g.world.CreateObject("Hair");
    Hair* hair = tuft->AddComponent<Hair>();
    const glm::vec3 from(0.0f, 1.0f, 0.0f), to(2.0f, 1.0f, 0.0f);
    hair->StartTodie(3.0f, from, to);
    rig.Seconds(0.5);
    const float y = tuft->transform.position().y;
    // Start and end are both at height 1.0, so any extra height is the hump: 0.3 to 0.5, with 0.05
    // of slack on both sides.
    EXPECT_GE(y, 1.0f + 0.3f - 0.05f);
    EXPECT_LE(y, 1.0f + 0.5f + 0.05f);
    rig.Seconds(0.6);
    EXPECT_LT(glm::length(tuft->transform.position() - to), 1e-4f);
    EXPECT_FLOAT_EQ(tuft->transform.localScale().x, 1.0f) << "still alive before 3 s";
}

// A garment prop with its three looks and effects, as a template would build it.
struct Garment {
    Cloth* cloth = nullptr;
    eng::GameObject* dirt = nullptr;
    eng::GameObject* clean = nullptr;
    eng::GameObject* bag = nullptr;
    eng::ParticleBurst* burst = nullptr;
};

// The worn, good and hanging looks are created in that order before Cloth is added. Child 1, the
// good look, carries the renderer whose colour a finished garment takes.
Garment MakeGarment(eng::World& w) {
    Garment g;
    eng::GameObject* root = w.CreateObject("Cloth");
    for (const char* look : {"worn", "good", "hanging"}) w.CreateObject(look, &root->transform);
    g.cloth = root->AddComponent<Cloth>();
    g.dirt = w.CreateObject("dirt");
    g.clean = w.CreateObject("clean");
    g.burst = g.clean->AddComponent<eng::ParticleBurst>();
    g.bag = w.CreateObject("bag");
    g.cloth->脏效果 = g.dirt;
    g.cloth->干净效果 = g.clean;
    g.cloth->手提袋 = g.bag;
    g.cloth->m_willChangeColor =
        root->transform.GetChild(1)->gameObject().AddComponent<eng::MeshRenderer>();
    return g;
}

// Which of 坏 好 挂, dirt, clean, bag are shown, as a six-letter pattern ("-G--D-").
std::string Shown(const Garment& g) {
    const Cloth& c = *g.cloth;
    std::string s;
    s += c.坏->activeSelf() ? 'W' : '-';
    s += c.好->activeSelf() ? 'G' : '-';
    s += c.挂->activeSelf() ? 'H' : '-';
    s += g.dirt->activeSelf() ? 'D' : '-';
    s += g.clean->activeSelf() ? 'C' : '-';
    s += g.bag->activeSelf() ? 'B' : '-';
    return s;
}

TEST(ClothProp, SetUpAndFinishedLooksByKind) {
    struct Case {
        WokerType kind;
        const char* setUp;
        const char* finished;  // after OpeFinish, with the worn look shown before it
    };
    // Finishing swaps dirt for the clean effect on kinds 1 and 5 and leaves the worn look on.
    // Kinds 2, 4 and 7 lose the worn look, kind 6 trades the hanging look for the good one in its
    // bag, and kind 8 and m_null change nothing, so the worn look switched on by hand stays.
    const Case cases[] = {
        {WokerType::m_wt1, "-G-D--", "WG--C-"}, {WokerType::m_wt5, "-G-D--", "WG--C-"},
        {WokerType::m_wt2, "-G----", "-G----"}, {WokerType::m_wt4, "-G----", "-G----"},
        {WokerType::m_wt6, "--H---", "-G---B"}, {WokerType::m_wt7, "-G----", "-G----"},
        {WokerType::m_wt8, "------", "W-----"}, {WokerType::m_null, "------", "W-----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        PropRig rig;
        Garment g = MakeGarment(rig.g.world);
        g.cloth->InitCloth(c.kind);
        EXPECT_EQ(g.cloth->处理类型, c.kind);
        EXPECT_EQ(Shown(g), c.setUp);
        g.cloth->坏->SetActive(true);  // the worn look the service starts from
        g.cloth->OpeFinish();
        EXPECT_EQ(Shown(g), c.finished);
    }
}

TEST(ClothProp, HangingLookTurnsOnItsSide) {
    PropRig rig;
    Garment g = MakeGarment(rig.g.world);
    g.cloth->InitCloth(WokerType::m_wt6);
    const glm::vec3 e = g.cloth->挂->transform.localEulerAngles();
    EXPECT_FLOAT_EQ(e.x, 0.0f);
    EXPECT_FLOAT_EQ(e.y, 0.0f);
    // The angle must read back as -90, not as the equivalent 270.
    EXPECT_FLOAT_EQ(e.z, -90.0f);
}

TEST(ClothProp, CleanEffectPlaysItsParticles) {
    PropRig rig;
    Garment g = MakeGarment(rig.g.world);
    g.cloth->InitCloth(WokerType::m_wt5);
    // Setting up must not play the burst; the single play belongs to OpeFinish.
    EXPECT_EQ(g.burst->playCount(), 0);
    g.cloth->OpeFinish();
    EXPECT_EQ(g.burst->playCount(), 1);
}

TEST(ClothProp, BuyClothShowsTheGoodLookInItsBag) {
    PropRig rig;
    Garment g = MakeGarment(rig.g.world);
    // Shown beforehand, so that the pattern below proves BuyCloth hides it.
    g.dirt->SetActive(true);
    g.cloth->BuyCloth();
    EXPECT_EQ(Shown(g), "-G---B");
}

TEST(ClothProp, InitDefaltCopesWithoutEffects) {
    PropRig rig;
    eng::GameObject* root = rig.g.world.CreateObject("Cloth");
    // The three looks share one name, so they can only be told apart by their order. No effect,
    // bag or renderer is assigned.
    for (int i = 0; i < 3; ++i) rig.g.world.CreateObject("look", &root->transform);
    Cloth* cloth = root->AddComponent<Cloth>();
    cloth->InitDefalt();
    EXPECT_FALSE(cloth->好->activeSelf());
}

TEST(ClothProp, GarmentColourComesFromTheManagersList) {
    PropRig rig;
    MaterialLibrary& materials = rig.g.world.Install<MaterialLibrary>();
    materials.Register("test_green", eng::Material::Of(eng::Color(0.1f, 0.9f, 0.2f)));
    materials.Register("test_blue", eng::Material::Of(eng::Color(0.1f, 0.2f, 0.9f)));
    // The list holds names under which materials are registered. With one entry, all five garments
    // must get the same colour.
    rig.gm->衣服颜色 = {"test_green"};
    for (int i = 0; i < 5; ++i) {
        Garment g = MakeGarment(rig.g.world);
        g.cloth->InitCloth(WokerType::m_wt7);
        g.cloth->OpeFinish();
        EXPECT_EQ(g.cloth->m_willChangeColor->material().color, eng::Color(0.1f, 0.9f, 0.2f));
    }
    rig.gm->衣服颜色 = {"test_green", "test_blue"};
    int blue = 0;
    for (int i = 0; i < 40; ++i) {
        Garment g = MakeGarment(rig.g.world);
        g.cloth->InitCloth(WokerType::m_wt7);
        g.cloth->OpeFinish();
        // The blue channel separates the two materials: 0.9 against 0.2.
        blue += g.cloth->m_willChangeColor->material().color.b > 0.5f ? 1 : 0;
    }
    // An even pick gives about 20 blue garments in 40. Accepting 6 to 34 makes a failure by chance
    // very unlikely, yet still catches a pick that sticks to one entry.
    EXPECT_GT(blue, 5);
    EXPECT_LT(blue, 35);
}

TEST(WashProp, SwitchesBetweenDirtyAndClean) {
    PropRig rig;
    WashObj* wash = rig.g.world.CreateObject("Tub")->AddComponent<WashObj>();
    wash->脏效果 = rig.g.world.CreateObject("dirt");
    wash->干净效果 = rig.g.world.CreateObject("shine");
    // The two effects exclude each other: dirt shows until OpeFinish swaps them.
    wash->InitCloth();
    EXPECT_TRUE(wash->脏效果->activeSelf());
    EXPECT_FALSE(wash->干净效果->activeSelf());
    wash->OpeFinish();
    EXPECT_FALSE(wash->脏效果->activeSelf());
    EXPECT_TRUE(wash->干净效果->activeSelf());
}

}  // namespace
