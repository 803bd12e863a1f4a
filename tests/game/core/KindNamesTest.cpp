/*
 * Checks that station kinds survive the trip to text and back, and that facings read from their
 * lower-case names. Spellings that match nothing must give nullopt.
 */
#include <gtest/gtest.h>

#include "game/core/KindNames.h"

namespace {

TEST(KindNames, EveryStationKindReadsBackByName) {
    for (int n = 0; n < kStationKindCount; ++n) {
        // Names count from one and the enum from zero: WokerType(0) is m_wt1.
        const std::string name = WokerTypeName(WokerType(n));
        EXPECT_EQ(name, "m_wt" + std::to_string(n + 1));
        EXPECT_EQ(WokerTypeFromName(name), WokerType(n)) << name;
    }
    EXPECT_EQ(WokerTypeFromName("m_null"), WokerType::m_null);
    EXPECT_EQ(WokerTypeName(WokerType::m_null), "m_null");
}

TEST(KindNames, NamesThatAreNoKind) {
    // Near misses are refused, not rounded to a kind: m_wt01 has a leading zero, m_wt1x trailing
    // text.
    for (const char* bad :
         {"", "m_wt", "m_wt0", "m_wt16", "m_wt01", "m_wt1x", "wt1", "M_WT1", "m_wt-1", "m_wt100"}) {
        EXPECT_EQ(WokerTypeFromName(bad), std::nullopt) << bad;
    }
}

TEST(KindNames, Facings) {
    EXPECT_EQ(MachineDirFromName("up"), MachineDir::up);
    EXPECT_EQ(MachineDirFromName("down"), MachineDir::down);
    EXPECT_EQ(MachineDirFromName("right"), MachineDir::right);
    EXPECT_EQ(MachineDirFromName("left"), MachineDir::left);
    EXPECT_EQ(MachineDirFromName("Up"), std::nullopt);
    EXPECT_EQ(MachineDirFromName("north"), std::nullopt);
}

}  // namespace
