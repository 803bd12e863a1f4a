/*
 * Harvesting is checked here from both sides: which crop GetOneCrop hands out, and when the
 * emptied piece grows the next one. Each test places a station in a StationRig, steps the
 * simulated clock until the crops are ripe, takes crops and compares slots, piece timers and plant
 * scales with the expected moments. The regrowth rule depends on the plants: without them or with
 * one per piece, a piece restarts at its own harvest, while a single shared plant holds all pieces
 * back until its last crop is taken.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/StationRig.h"

using fixture::StationRig;

namespace {

// Events are only noticed at frame ends, so the time tolerances are multiples of this step.
constexpr double kFrame = StationRig::kStep;

// A station whose every piece holds a ripe crop.
ItemID* Ripe(StationRig& rig, int pieces, bool destroy, bool single, int plants) {
    ItemID* item = rig.Placed(WokerType::m_wt1, pieces, destroy, single, plants);
    // Waiting for the full count, not just the first crop, lets the tests rely on every slot being
    // filled.
    rig.RunUntil([&] { return StationRig::Crops(*item) == pieces; });
    return item;
}

TEST(Harvest, TakesTheLowestSlotFirst) {
    StationRig rig(2.0f);
    ItemID* item = Ripe(rig, 3, false, false, 0);
    // The addresses are noted first because a harvest empties the slot it takes from.
    const eng::GameObject* slot0 = item->m_objs[0].get();
    const eng::GameObject* slot1 = item->m_objs[1].get();
    const eng::GameObject* slot2 = item->m_objs[2].get();
    EXPECT_EQ(item->GetOneCrop(), slot0);
    EXPECT_FALSE(item->m_objs[0]);
    EXPECT_EQ(item->GetOneCrop(), slot1);
    EXPECT_EQ(item->GetOneCrop(), slot2);
    EXPECT_FALSE(item->CheckHaveCrop());
    EXPECT_EQ(item->GetOneCrop(), nullptr);
}

TEST(Harvest, DestroyedCropCountsAsAnEmptySlot) {
    StationRig rig(2.0f);
    ItemID* item = Ripe(rig, 2, false, false, 0);
    const eng::GameObject* slot1 = item->m_objs[1].get();
    // The slot is not cleared by hand: its reference reads as null once the object is destroyed,
    // and the harvest must skip on to slot 1.
    rig.g.world.Destroy(item->m_objs[0].get());
    EXPECT_TRUE(item->CheckHaveCrop());
    EXPECT_EQ(item->GetOneCrop(), slot1);
    rig.g.world.Destroy(item->m_objs[1].get());
    EXPECT_FALSE(item->CheckHaveCrop());
}

TEST(Harvest, StationWithoutPiecesNeverHasACrop) {
    StationRig rig(1.0f);
    ItemID* item = rig.Placed(WokerType::m_wt1, 0);
    rig.Seconds(3.0);
    EXPECT_FALSE(item->CheckHaveCrop());
    EXPECT_EQ(item->GetOneCrop(), nullptr);
}

TEST(Harvest, WithoutPlantsThePieceRegrowsAfterTheServiceTime) {
    StationRig rig(2.0f);
    ItemID* item = Ripe(rig, 1, false, false, 0);
    const double taken = rig.Now();
    ASSERT_NE(item->GetOneCrop(), nullptr);
    EXPECT_FALSE(item->m_objPiece[0]->m_finish);
    EXPECT_FLOAT_EQ(item->m_objPiece[0]->m_timer, 0.0f);
    const double back = rig.RunUntil([&] { return item->CheckHaveCrop(); });
    // The clock needs 2.0 s and the crop follows one frame later, so 2.01 s is expected, give or
    // take a frame.
    EXPECT_NEAR(back - taken, 2.0 + kFrame, kFrame + 1e-6);
}

TEST(Harvest, PlantPerPieceShrinksAtOnceAndGrowsBackBeforeItsCrop) {
    StationRig rig(2.0f);
    ItemID* item = Ripe(rig, 2, true, false, 2);
    eng::GameObject& plant0 = *item->m_zhizhu[0];
    eng::GameObject& plant1 = *item->m_zhizhu[1];
    EXPECT_FLOAT_EQ(item->m_orgscale.x, 1.5f) << "rest scale taken from the plants";
    EXPECT_FLOAT_EQ(plant0.transform.localScale().x, 1.5f) << "grown back for the first crop";
    const double taken = rig.Now();
    ASSERT_NE(item->GetOneCrop(), nullptr);
    // The shrink takes 0.2 s; the extra frame lets it land exactly on zero.
    rig.Seconds(0.2 + kFrame);
    EXPECT_FLOAT_EQ(plant0.transform.localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(plant1.transform.localScale().x, 1.5f) << "the other plant keeps its crop";
    // The clock restarts at once: after T the plant grows (0.2 s) and 1 s later the crop comes.
    const double growing = rig.RunUntil([&] { return plant0.transform.localScale().x > 0.0f; });
    EXPECT_NEAR(growing - taken, 2.0, 2 * kFrame);
    const double back = rig.RunUntil([&] { return item->m_objs[0] != nullptr; });
    EXPECT_NEAR(back - taken, 3.0, 2 * kFrame);
    EXPECT_FLOAT_EQ(plant0.transform.localScale().x, 1.5f);
}

TEST(Harvest, SinglePlantRegrowsOnlyAfterTheLastOfItsCrops) {
    StationRig rig(2.0f);
    ItemID* item = Ripe(rig, 3, true, true, 1);
    eng::GameObject& plant = *item->m_zhizhu[0];
    // Two of the three crops are taken here, so the last one still holds the plant.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(item->GetOneCrop(), nullptr);
        rig.Seconds(0.5);
        EXPECT_FLOAT_EQ(plant.transform.localScale().x, 1.5f)
            << "the plant stays while crops remain";
        EXPECT_TRUE(item->m_objPiece[size_t(i)]->m_finish) << "the emptied piece stays stopped";
    }
    // Five seconds is twice the 2.5 s a full regrowth takes, so a piece restarted too early would
    // have raised the count.
    rig.Seconds(5.0);
    EXPECT_EQ(rig.cropsMade, 3) << "nothing regrows before the last harvest";
    const double last = rig.Now();
    ASSERT_NE(item->GetOneCrop(), nullptr);
    for (const auto& piece : item->m_objPiece) {
        EXPECT_FALSE(piece->m_finish);
        EXPECT_FLOAT_EQ(piece->m_timer, 0.0f);
    }
    rig.Seconds(0.2 + kFrame);
    EXPECT_FLOAT_EQ(plant.transform.localScale().x, 0.0f);
    const double back = rig.RunUntil([&] { return StationRig::Crops(*item) == 3; });
    // 2.0 s of clock plus the 0.5 s wait of a single plant.
    EXPECT_NEAR(back - last, 2.0 + 0.5, 2 * kFrame);
    EXPECT_EQ(rig.cropsMade, 6);
}

TEST(Harvest, DelayInitTakesThePlantScaleOrKeepsTheDisplayPartScale) {
    struct Case {
        int plants;
        float want;
    };
    for (const Case c : {Case{0, 2.0f}, Case{2, 1.5f}}) {
        SCOPED_TRACE(c.plants);
        // With T = 20 the first growth is due only at 0.2 * 20 = 4 s, so the plants are still at
        // zero scale when checked.
        StationRig rig(20.0f);
        // Station is used instead of Placed because the display part must be attached before the
        // first frame reads its scale and position.
        ItemID* item = rig.Station(WokerType::m_wt8, 2, c.plants > 0, false, c.plants);
        eng::GameObject* show = rig.g.world.CreateObject("show", &item->transform());
        show->transform.SetLocalScale(glm::vec3(2.0f));
        show->transform.SetLocalPosition({0.0f, 1.0f, 0.5f});
        item->m_showObj = show;
        rig.level->AddMachine(item);
        item->InitUI();
        rig.Frames(1);
        EXPECT_FLOAT_EQ(item->m_orgscale.x, 2.0f) << "first frame: the display part's scale";
        EXPECT_FLOAT_EQ(item->m_orgpos.z, 0.5f);
        // The delayed step has run by now: two plants replace 2.0 with their own 1.5, while no
        // plants leave 2.0 standing.
        rig.Seconds(0.06);
        EXPECT_FLOAT_EQ(item->m_orgscale.x, c.want);
        for (const auto& plant : item->m_zhizhu)
            EXPECT_FLOAT_EQ(plant->transform.localScale().x, 0.0f);
    }
}

}  // namespace
