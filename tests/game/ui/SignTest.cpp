/*
 * Checks a sign that follows a target, a sign that shows an order as icons and counts, and a popup
 * that rises and vanishes. Both followers are driven alike: Init ties the sign to a target and
 * hides it, Show makes it visible, and a frame must pass before its position is read. The expected
 * positions rest on the rig's target starting at (1, 0.5, 2), to which the offsets are added.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/SignRig.h"

using fixture::SignRig;

namespace {

TEST(SignUIFollow, InitHidesAndFollowsWithOffsetAndLevelRotation) {
    struct Case {
        int level;
        glm::vec3 wantEuler;
    };
    // Level 0 takes its rotation from a field of its own and level 2 from the other; they are
    // given different values so that a mix-up shows.
    const Case cases[] = {{0, {30.0f, 0.0f, 0.0f}}, {2, {50.0f, 10.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SignRig rig(c.level);
        rig.gm->升级标志旋转偏移_level0 = {30.0f, 0.0f, 0.0f};
        rig.gm->升级标志旋转偏移 = {50.0f, 10.0f, 0.0f};
        SignUI* sign = rig.Sign();
        sign->Init(rig.target, true, {0.0f, 1.5f, 0.25f});
        EXPECT_FALSE(sign->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(sign->m_orgscale.x, 0.9f);
        EXPECT_EQ(sign->levelid, c.level);
        sign->Show(true);
        rig.Frames(1);
        // The target's y of 0.5 and z of 2 plus the Init offset give 0.5 + 1.5 = 2 and 2 + 0.25 =
        // 2.25.
        const glm::vec3 p = sign->gameObject().transform.position();
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        EXPECT_FLOAT_EQ(p.z, 2.25f);
        EXPECT_EQ(sign->gameObject().transform.localEulerAngles(), c.wantEuler);
        // Moving the target moves the sign on the next frame.
        rig.target->transform.SetPosition({-4.0f, 0.0f, 0.0f});
        rig.Frames(1);
        EXPECT_FLOAT_EQ(sign->gameObject().transform.position().x, -4.0f);
    }
}

TEST(SignUIFollow, SetNumAndShow) {
    SignRig rig;
    SignUI* sign = rig.Sign();
    sign->Init(rig.target, true, glm::vec3(0.0f));
    sign->SetNUm("12K");
    EXPECT_EQ(sign->m_text->text, "12K");
    sign->Show(true);
    EXPECT_TRUE(sign->gameObject().activeSelf());
    sign->Show(false);
    EXPECT_FALSE(sign->gameObject().activeSelf());
}

TEST(NeedSign, InitStartsHiddenAtScaleZeroWithoutTicks) {
    SignRig rig;
    NeedTypeSgin* sign = rig.NeedSign(2);
    sign->Init(rig.target, true, glm::vec3(0.0f));
    EXPECT_FALSE(sign->gameObject().activeSelf());
    // The full size is kept in m_orgscale because Init sets the scale itself to zero; Show later
    // grows the sign back to it.
    EXPECT_FLOAT_EQ(sign->m_orgscale.x, 1.25f);
    EXPECT_FLOAT_EQ(sign->gameObject().transform.localScale().x, 0.0f);
    for (const auto& tick : sign->m_finishImage) EXPECT_FALSE(tick->gameObject().activeSelf());
}

TEST(NeedSign, FillsIconsAndCountsAndTicksOnlyTheMetKind) {
    SignRig rig;
    // This list is indexed by kind, the sign's slots by position in the order: the first need,
    // m_wt4, puts "eye" into slot 0, and m_wt2 puts "syringe" into slot 1.
    rig.gm->m_customerTypeSpr = {"pill", "syringe", "drop", "eye"};
    NeedTypeSgin* sign = rig.NeedSign(3);
    sign->m_imageType[2]->icon = "untouched";
    sign->Init(rig.target, true, glm::vec3(0.0f));
    CusNeeds needs;
    needs.InitData({WokerType::m_wt4, WokerType::m_wt2}, {3, 1});
    sign->SetSpr2(needs);
    EXPECT_EQ(sign->m_imageType[0]->icon, "eye");
    EXPECT_EQ(sign->m_imageType[1]->icon, "syringe");
    EXPECT_EQ(sign->m_imageType[2]->icon, "untouched") << "slots beyond the order stay as they are";
    EXPECT_EQ(sign->m_needNum[0]->text, "X3");
    EXPECT_EQ(sign->m_needNum[1]->text, "X1");
    // The kind is matched to its slot: m_wt2 was the second need, so slot 1 alone swaps its count
    // for the tick.
    sign->CheckSpr(WokerType::m_wt2);
    EXPECT_TRUE(sign->m_needNum[0]->gameObject().activeSelf());
    EXPECT_FALSE(sign->m_finishImage[0]->gameObject().activeSelf());
    EXPECT_FALSE(sign->m_needNum[1]->gameObject().activeSelf());
    EXPECT_TRUE(sign->m_finishImage[1]->gameObject().activeSelf());
    EXPECT_EQ(sign->m_needNum[0]->text, "X3");
}

TEST(NeedSign, ShowGrowsHideShrinksAndStaysActive) {
    SignRig rig;
    NeedTypeSgin* sign = rig.NeedSign(1);
    sign->Init(rig.target, true, glm::vec3(0.0f));
    sign->Show(true);
    EXPECT_TRUE(sign->gameObject().activeSelf());
    // The growth must be over within 0.2 s; the extra step lets the last frame land on the full
    // size before the comparison.
    rig.Seconds(0.2 + SignRig::kStep);
    EXPECT_FLOAT_EQ(sign->gameObject().transform.localScale().x, 1.25f);
    sign->Show(false);
    rig.Seconds(0.2 + SignRig::kStep);
    EXPECT_FLOAT_EQ(sign->gameObject().transform.localScale().x, 0.0f);
    // Hiding only shrinks this sign, whereas SignUI is deactivated, so the next Show grows an
    // object that is still active.
    EXPECT_TRUE(sign->gameObject().activeSelf());
    sign->Show(true);
    rig.Seconds(0.2 + SignRig::kStep);
    EXPECT_FLOAT_EQ(sign->gameObject().transform.localScale().x, 1.25f);
}

TEST(NeedSign, PlacedByTheCustomerOffsetAndLevelZeroKeepsOnlyTheTilt) {
    struct Case {
        int level;
        glm::vec3 wantEuler;
    };
    const Case cases[] = {{0, {40.0f, 0.0f, 0.0f}}, {3, {40.0f, 15.0f, 5.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SignRig rig(c.level);
        rig.gm->顾客标志位置偏移 = {0.0f, 2.2f, 0.1f};
        rig.gm->顾客标志旋转偏移 = {40.0f, 15.0f, 5.0f};
        NeedTypeSgin* sign = rig.NeedSign(1);
        // Had this offset been applied, the sign would stand at (10, 9.5, 11) and not at (1, 2.7,
        // 2.1).
        sign->Init(rig.target, true, {9.0f, 9.0f, 9.0f});
        sign->Show(true);
        rig.Frames(1);
        const glm::vec3 p = sign->gameObject().transform.position();
        EXPECT_FLOAT_EQ(p.x, 1.0f) << "the Init offset is only recorded";
        EXPECT_FLOAT_EQ(p.y, 2.7f);
        EXPECT_FLOAT_EQ(p.z, 2.1f);
        EXPECT_EQ(sign->gameObject().transform.localEulerAngles(), c.wantEuler);
    }
}

TEST(NeedSign, StaysWhereItWasWhenTheCustomerIsGone) {
    SignRig rig;
    NeedTypeSgin* sign = rig.NeedSign(1);
    sign->Init(rig.target, true, glm::vec3(0.0f));
    sign->Show(true);
    rig.Frames(1);
    const glm::vec3 before = sign->gameObject().transform.position();
    rig.g.world.Destroy(rig.target);
    rig.Frames(2);
    EXPECT_EQ(sign->gameObject().transform.position(), before);
}

TEST(InfoPopup, RisesForItsLifetimeThenShrinksAway) {
    SignRig rig;
    eng::GameObject* popup = rig.g.world.CreateObject("Info");
    popup->transform.SetLocalPosition({0.0f, 340.0f, 0.0f});
    auto* info = popup->AddComponent<InfoSign>();
    rig.Frames(1);
    EXPECT_FLOAT_EQ(popup->transform.localPosition().y, 340.0f) << "unarmed: still";
    info->InitData(1.4f, 100.0f);
    const double armed = rig.Now();
    // m_init stays set while the popup rises, so the moment it clears marks the end of its
    // lifetime, to within one step.
    const double over = rig.RunUntil([&] { return !info->m_init; });
    EXPECT_NEAR(over - armed, 1.4, SignRig::kStep + 1e-6);
    // 1.4 s at 100 units a second is a rise of about 140; the tolerance admits 137.5 to 140.5, as
    // the movement comes in whole frames.
    EXPECT_NEAR(popup->transform.localPosition().y, 340.0f + 139.0f, 1.5f);
    const float top = popup->transform.localPosition().y;
    rig.Seconds(0.2 + SignRig::kStep);
    EXPECT_FLOAT_EQ(popup->transform.localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(popup->transform.localPosition().y, top);
}

}  // namespace
