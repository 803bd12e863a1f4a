/*
 * What a station shows besides its crops is tested here: the wait bar, the upgrade sign, and the
 * display part with its controller and effect. The sign tests use fully placed stations, while the
 * animation tests build a bare station, attach parts by hand and run one frame so that the station
 * records their resting state and switches them off. ShowAni is then called and the outcome read
 * back, since what it moves, enables or restores depends on the station's kind and on which parts
 * exist.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/ui/SignUI.h"
#include "tests/fixtures/StationRig.h"

using fixture::StationRig;

namespace {

// Kept apart from the game's own rule, so that a change to the set of tall kinds there fails the
// test.
bool Tall(WokerType k) {
    return k == WokerType::m_wt3 || k == WokerType::m_wt6 || k == WokerType::m_wt9;
}

TEST(StationParts, OnlyTallKindsRaiseTheirBarAndLiftTheirSign) {
    StationRig rig(2.0f);
    // Three distinct values make a swapped axis visible.
    rig.gm->设备升级UI偏移 = {0.2f, 1.5f, -0.3f};
    for (int k = 0; k < kStationKindCount; ++k) {
        const WokerType kind = WokerType(k);
        SCOPED_TRACE(k);
        // All kinds share one rig, yet each is placed once, so each is the first of its kind and
        // receives a sign.
        ItemID* item = rig.Placed(kind, 1);
        ASSERT_TRUE(item->m_ui);
        EXPECT_EQ(item->m_ui->m_higher, Tall(kind));
        ASSERT_TRUE(item->m_upUI) << "first station of its kind gets a sign";
        EXPECT_FLOAT_EQ(item->m_upUI->m_offset.x, 0.2f);
        // Tall kinds add 0.7 to the height: 1.5 + 0.7 = 2.2. The x offset stays as configured.
        EXPECT_FLOAT_EQ(item->m_upUI->m_offset.y, Tall(kind) ? 2.2f : 1.5f);
        EXPECT_EQ(item->m_upUI->m_thisitem.get(), item);
        EXPECT_EQ(item->m_upUI->target.get(), &item->gameObject());
        EXPECT_EQ(item->m_upgradeUI->transform.parent(), &rig.canvas->transform);
        EXPECT_FALSE(item->m_upgradeUI->activeSelf()) << "signs start hidden";
    }
}

TEST(StationParts, ShowuiShowsAndHidesTheSignAndIgnoresAMissingOne) {
    StationRig rig(2.0f);
    ItemID* first = rig.Placed(WokerType::m_wt1, 1);
    ItemID* second = rig.Placed(WokerType::m_wt1, 1);
    EXPECT_FALSE(second->m_upgradeUI);
    // The second station has no sign, so this call must pass without touching one.
    second->Showui(true);
    first->Showui(true);
    EXPECT_TRUE(first->m_upgradeUI->activeSelf());
    first->Showui(false);
    EXPECT_FALSE(first->m_upgradeUI->activeSelf());
}

// The parts attached to one station; a pointer stays null when its part was not asked for.
struct Display {
    eng::GameObject* show = nullptr;
    eng::Animator* ani = nullptr;
    eng::GameObject* ef = nullptr;
};

// Call this before the first frame, which takes the rest pose from the display part and turns the
// controller and effect off.
Display AddDisplay(StationRig& rig, ItemID* item, bool ani, bool ef) {
    Display d;
    d.show = rig.g.world.CreateObject("show", &item->transform());
    d.show->transform.SetLocalPosition({0.0f, 1.0f, 0.0f});
    item->m_showObj = d.show;
    if (ani) item->m_ani = d.ani = d.show->AddComponent<eng::Animator>();
    if (ef) item->m_ef = d.ef = rig.g.world.CreateObject("ef", &item->transform());
    return d;
}

TEST(StationParts, FirstFrameSwitchesTheControllerAndEffectOff) {
    StationRig rig(2.0f);
    ItemID* item = rig.Station(WokerType::m_wt5, 1);
    const Display d = AddDisplay(rig, item, true, true);
    rig.Frames(1);
    EXPECT_FALSE(d.ani->enabled);
    EXPECT_FALSE(d.ef->activeSelf());
}

TEST(StationParts, ShowAniOfTheTurningKindSpinsTheDisplayPart) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        StationRig rig(2.0f);
        ItemID* item = rig.Station(WokerType::m_wt1, 1);
        const Display d = AddDisplay(rig, item, true, false);
        rig.Frames(1);
        item->ShowAni(on);
        EXPECT_EQ(d.ani->enabled, on);
        rig.Seconds(0.2);
        // The turn is the same for on and off; only the controller follows the flag.
        EXPECT_NEAR(d.show->transform.localEulerAngles().y, 90.0f, 0.5f);
        // Half a second in all, plus a frame for the final angle to settle.
        rig.Seconds(0.3 + StationRig::kStep);
        EXPECT_NEAR(d.show->transform.localEulerAngles().y, 0.0f, 0.01f);
    }
}

TEST(StationParts, ShowAniByKind) {
    struct Case {
        WokerType kind;
        bool controlled;  // the controller follows isshow
        bool effect;      // the effect follows isshow
        bool rescales;    // stopping restores the display part's scale
    };
    // The last two kinds ignore ShowAni altogether, even though they are given a controller and an
    // effect.
    const Case cases[] = {
        {WokerType::m_wt2, true, false, false},  {WokerType::m_wt4, true, false, false},
        {WokerType::m_wt5, true, true, true},    {WokerType::m_wt11, true, true, true},
        {WokerType::m_wt6, false, false, false}, {WokerType::m_wt15, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        StationRig rig(2.0f);
        ItemID* item = rig.Station(c.kind, 1);
        const Display d = AddDisplay(rig, item, true, true);
        rig.Frames(1);
        item->ShowAni(true);
        EXPECT_EQ(d.ani->enabled, c.controlled);
        EXPECT_EQ(d.ef->activeSelf(), c.effect);
        // While playing, the controller's motion has moved the display part.
        d.show->transform.SetLocalPosition({0.5f, 2.0f, 0.0f});
        d.show->transform.SetLocalScale(glm::vec3(3.0f));
        item->ShowAni(false);
        EXPECT_FALSE(d.ani->enabled);
        EXPECT_FALSE(d.ef->activeSelf());
        // The way back to rest takes 0.2 s, and the extra frame lets it finish.
        rig.Seconds(0.2 + StationRig::kStep);
        const bool moves = c.controlled;
        // Controlled kinds return from 2.0 to the rest height of 1.0; the others stay where they
        // were put. Likewise the scale goes from 3.0 back to 1.0 only for kinds that rescale.
        EXPECT_FLOAT_EQ(d.show->transform.localPosition().y, moves ? 1.0f : 2.0f);
        EXPECT_FLOAT_EQ(d.show->transform.localScale().x, c.rescales ? 1.0f : 3.0f);
    }
}

TEST(StationParts, ShowAniWithoutItsPartsDoesNothing) {
    StationRig rig(2.0f);
    ItemID* turning = rig.Station(WokerType::m_wt1, 1);  // no display part
    ItemID* playing = rig.Station(WokerType::m_wt9, 1);  // no controller
    // This station does have an effect, so it is the lack of a controller that must keep the
    // effect off.
    const Display d = AddDisplay(rig, playing, false, true);
    rig.Frames(1);
    turning->ShowAni(true);
    playing->ShowAni(true);
    EXPECT_FALSE(d.ef->activeSelf());
    d.show->transform.SetLocalPosition({0.0f, 3.0f, 0.0f});
    playing->ShowAni(false);
    rig.Seconds(0.3);
    // Still at 3.0 rather than back at the rest height of 1.0, so stopping started no return
    // movement.
    EXPECT_FLOAT_EQ(d.show->transform.localPosition().y, 3.0f);
}

}  // namespace
