/*
 * The growth clock of a station's pieces is pinned down here, from set-up to the crop standing in
 * its slot. AddMachine and InitUI bind the pieces and give them their service time; each piece
 * then counts up, stops with m_finish set, and its crop appears a frame or a plant's wait later.
 * The tests poll frame by frame and compare the simulated time with the formula, then cover what
 * may change a piece's time afterwards and what a piece does when it was never bound.
 */
#include <gtest/gtest.h>

#include "game/core/Info.h"
#include "game/level/LevelData.h"
#include "game/level/OneTaskData.h"
#include "tests/fixtures/StationRig.h"

using fixture::StationRig;

namespace {

// One rig frame, which is both the delay of a plantless crop and the precision of polling.
constexpr double kFrame = StationRig::kStep;

TEST(StationClock, FirstCropsComeAfterAFifthOfTheServiceTimePlusThePlantWait) {
    struct Case {
        const char* name;
        bool destroy;
        bool single;
        int plants;
        double plantWait;
    };
    const Case cases[] = {
        {"no plants", false, false, 0, 0.0},
        {"plant per piece", true, false, 3, 1.0},
        {"single plant", true, true, 1, 0.5},
    };
    // Two service times show that only the clock part scales with T, while the plant's wait is
    // fixed.
    for (const float T : {2.0f, 5.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " T=" + std::to_string(T));
            StationRig rig(T);
            ItemID* item = rig.Placed(WokerType::m_wt2, 3, c.destroy, c.single, c.plants);
            // This is a time on the world clock, usable as a duration because the station is
            // placed before any frame has run.
            const double first = rig.RunUntil([&] { return item->CheckHaveCrop(); });
            // The clock runs out at 0.2 T; the crop follows one frame later (a wait of zero
            // resumes on the next frame) or after the plant's wait.
            const double want = 0.2 * T + (c.plantWait > 0 ? c.plantWait : kFrame);
            // For T = 2 this expects 0.41, 1.4 and 0.9 s in the order of the cases; for T = 5 it
            // expects 1.01, 2.0 and 1.5 s.
            EXPECT_NEAR(first, want, kFrame + 1e-6);
            EXPECT_EQ(StationRig::Crops(*item), 3) << "all pieces start together";
        }
    }
}

TEST(StationClock, WithoutPlantsACropIsMadeOneFrameAfterItsClockRunsOut) {
    StationRig rig(2.0f);
    ItemID* item = rig.Placed(WokerType::m_wt1, 1);
    ObjPiece* piece = item->m_objPiece[0].get();
    // The first growth starts at 0.8 T, here 1.6 of 2.0, which leaves 0.4 s to run.
    ASSERT_FLOAT_EQ(piece->m_timer, 1.6f);
    rig.RunUntil([&] { return piece->m_finish; });
    EXPECT_FALSE(item->CheckHaveCrop()) << "not in the frame the clock ran out";
    rig.Frames(1);
    EXPECT_TRUE(item->CheckHaveCrop());
    // A stopped piece makes nothing more while its crop waits.
    rig.Seconds(5.0);
    EXPECT_EQ(rig.cropsMade, 1);
}

TEST(StationClock, CropTakesThePiecePlaceAndAngleAndPopsIn) {
    StationRig rig(2.0f);
    ItemID* item = rig.Placed(WokerType::m_wt1, 3);
    rig.RunUntil([&] { return item->CheckHaveCrop(); });
    eng::GameObject* crop = item->m_objs[2].get();
    ASSERT_NE(crop, nullptr);
    const ObjPiece& piece = *item->m_objPiece[2];
    EXPECT_EQ(crop->transform.parent(), &item->transform());
    // World positions are compared because the crop is a child of the station, not of the piece.
    const glm::vec3 d = crop->transform.position() - piece.transform().position();
    EXPECT_LT(glm::length(d), 1e-4f);
    // The rig turns piece i by 30 degrees times i, so piece 2 stands at 60.
    EXPECT_NEAR(crop->transform.localEulerAngles().y, 60.0f, 1e-3f);
    // Scale: 0 -> 1.2 S in 0.2 s -> S in 0.1 s, S being the template's 0.5.
    EXPECT_LT(crop->transform.localScale().x, 0.1f);
    rig.Seconds(0.2);
    // The peak is 1.2 * 0.5 = 0.6, with room for the frame on which it is sampled.
    EXPECT_NEAR(crop->transform.localScale().x, 0.6f, 0.03f);
    rig.Seconds(0.1 + kFrame);
    EXPECT_FLOAT_EQ(crop->transform.localScale().x, 0.5f);
}

TEST(StationClock, GrowthTimeIsReadOnceWhenTheStationIsSetUp) {
    StationRig rig(2.0f);
    ItemID* item = rig.Placed(WokerType::m_wt1, 1);
    // Every kind's time is changed, so only the moment of set-up can explain the different values
    // below.
    rig.level->初始治理所需时间.assign(rig.level->初始治理所需时间.size(), 10.0f);
    EXPECT_FLOAT_EQ(item->m_objPiece[0]->m_deltatime, 2.0f);
    ItemID* later = rig.Placed(WokerType::m_wt1, 1);
    EXPECT_FLOAT_EQ(later->m_objPiece[0]->m_deltatime, 10.0f);
}

TEST(StationClock, AServiceTimeTaskReachesTheStandingStationsOfItsKindForTheirNextGrowth) {
    StationRig rig(2.0f);
    ItemID* first = rig.Placed(WokerType::m_wt1, 2);
    ItemID* second = rig.Placed(WokerType::m_wt1, 1);
    ItemID* other = rig.Placed(WokerType::m_wt2, 1);
    // Pieces of one station ripen together, so both crops of the first station are there once one
    // is.
    rig.RunUntil([&] { return first->CheckHaveCrop() && other->CheckHaveCrop(); });
    OneTaskData task;
    task.m_taskType = TaskType::m_addDoctSpeed;
    task.涉及到的机器种类 = WokerType::m_wt1;
    rig.level->TaskUpgrade(task);
    // The expected time is read back from the level, so the test does not depend on the size of
    // the bonus.
    const float shorter = rig.level->GetInfo2(first, Info::m_time);
    ASSERT_LT(shorter, 2.0f);
    for (const ItemID* item : {first, second}) {
        for (const auto& piece : item->m_objPiece) EXPECT_FLOAT_EQ(piece->m_deltatime, shorter);
    }
    EXPECT_FLOAT_EQ(other->m_objPiece[0]->m_deltatime, 2.0f) << "another kind keeps its time";
    // The harvested piece grows its next crop in the shorter time.
    ASSERT_NE(first->GetOneCrop(), nullptr);
    // Both crops must go, or CheckHaveCrop would hold at once and the wait below would measure
    // nothing.
    ASSERT_NE(first->GetOneCrop(), nullptr);
    const double start = rig.Now();
    const double ready = rig.RunUntil([&] { return first->CheckHaveCrop(); });
    EXPECT_NEAR(ready - start, shorter + kFrame, kFrame + 1e-6);
}

TEST(StationClock, InitUIRunsOnceAndBindsPieces) {
    StationRig rig(3.0f);
    ItemID* item = rig.Placed(WokerType::m_wt4, 2);
    const eng::GameObject* bar = item->m_uiInfo.get();
    ASSERT_NE(bar, nullptr);
    // Placed has already called InitUI, so this second call must leave the bar, the canvas and the
    // clean-up list as they are.
    item->InitUI();
    EXPECT_EQ(item->m_uiInfo.get(), bar);
    EXPECT_EQ(rig.canvas->transform.childCount(), 2) << "one wait bar and one upgrade sign";
    EXPECT_EQ(bar->transform.parent(), &rig.canvas->transform);
    ASSERT_EQ(rig.ui->m_levelWillDestroy.size(), 2u);
    EXPECT_EQ(item->m_objs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const ObjPiece& p = *item->m_objPiece[size_t(i)];
        EXPECT_EQ(p.m_index, i);
        EXPECT_EQ(p.m_parentItem.get(), item);
        EXPECT_FLOAT_EQ(p.m_deltatime, 3.0f);
    }
}

TEST(StationClock, UnboundPieceGrowsNothing) {
    StationRig rig(2.0f);
    ItemID* item = rig.Station(WokerType::m_wt1, 2);  // never set up by a creator
    // Longer than the 2 s service time, so a running clock would have finished.
    rig.Seconds(3.0);
    EXPECT_FALSE(item->m_objPiece[0]->m_finish);
    EXPECT_EQ(rig.cropsMade, 0);
}

}  // namespace
