/*
 * Checks the pictures GameIcons puts into the engine's icon store. Two tests fill a bare store
 * through AddTo, to paint every name into a buffer and measure its alpha, and to compare the
 * clinics' sizes with what the panel needs. The third goes through Register on a whole world,
 * twice, and looks the names up by index, where -1 means no such picture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/graphics/Icons.h"
#include "engine/scene/World.h"
#include "game/art/GameIcons.h"

namespace {

TEST(GameIconsTest, EveryPictureIsOutlinedInsideItsCell) {
    eng::Icons icons;
    GameIcons::AddTo(icons);
    std::set<std::string> seen;
    for (const std::string& name : icons.Names()) {
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        const int n = icons.SizeOf(name);
        // Filled with 7 and not 0, so that a corner Paint never wrote would read alpha 7 and fail
        // the check for clear corners.
        std::vector<uint8_t> px(size_t(n * n * 4), 7);
        ASSERT_TRUE(icons.Paint(name, px.data(), n * 4)) << name;
        int covered = 0, clearCorners = 0;
        for (int i = 0; i < n * n; ++i) covered += px[size_t(i) * 4 + 3] > 128 ? 1 : 0;
        for (int corner : {0, n - 1, n * (n - 1), n * n - 1})
            clearCorners += px[size_t(corner) * 4 + 3] == 0 ? 1 : 0;
        EXPECT_GT(covered, n * n / 8) << name << " covers too little";
        EXPECT_LT(covered, n * n * 9 / 10) << name << " covers everything";
        EXPECT_EQ(clearCorners, 4) << name;
    }
}

TEST(GameIconsTest, TheNamesTheGameShowsArePictures) {
    eng::World world;
    GameIcons::Register(world);
    GameIcons::Register(world);  // a second start adds nothing twice
    const eng::Icons& icons = world.Get<eng::Icons>();
    for (const char* name : {"coin", "gem", "clock", "arrow-up", "lock", "plus", "star", "gear",
                             "hand", "pill", "tooth", "hospital_0", "hospital_6"})
        EXPECT_GE(icons.Index(name), 0) << name;
    EXPECT_EQ(icons.Index("hospital_7"), -1);
    // The exact total is what shows that the second Register added nothing; the lookups above
    // would pass with duplicates too.
    EXPECT_EQ(icons.Names().size(), 33u);
}

TEST(GameIconsTest, ClinicsArePaintedAtLeastAsBigAsTheNextLevelPanelShowsThem) {
    // The panel shows them 300 reference pixels wide: 300 pixels on a 1080-wide screen.
    eng::Icons icons;
    GameIcons::AddTo(icons);
    for (int level = 0; level <= 6; ++level) {
        const std::string name = "hospital_" + std::to_string(level);
        EXPECT_GE(icons.SizeOf(name), 300) << name;
    }
    EXPECT_EQ(icons.SizeOf("coin"), eng::Icons::kCell);
}

}  // namespace
