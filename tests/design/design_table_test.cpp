// The design table's rows, the Single each value is held as, and the exact-key lookup.
#include "design/design_table.hpp"

#include <gtest/gtest.h>

#include "support/extended_values.hpp"

namespace rhombic {
namespace {

TEST(FindDesignRow, GivesTheRowsAtBothEnds) {
    const std::optional<DesignRow> first = findDesignRow(9.0f);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->legAngleDeg, 104.0f);
    EXPECT_EQ(first->gainUnterminatedDb, 5.2f);
    EXPECT_EQ(first->gainTerminatedDb, 9.0f);

    const std::optional<DesignRow> last = findDesignRow(55.0f);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->legAngleDeg, 43.5f);
    EXPECT_EQ(last->gainUnterminatedDb, 12.5f);
    EXPECT_EQ(last->gainTerminatedDb, 18.625f);
}

TEST(FindDesignRow, FindsEveryKeyAsItsOwnRow) {
    for (const DesignRow& row : designTable) {
        SCOPED_TRACE(row.quarterWaves);
        const std::optional<DesignRow> found = findDesignRow(static_cast<Single>(row.quarterWaves));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->quarterWaves, row.quarterWaves);
    }
}

TEST(FindDesignRow, GivesNoRowOffTheKeys) {
    // 57 is the one count the search asks for that has no row; the rest are not odd
    // whole numbers from 9 to 55, or miss a key by the least step of a Single.
    for (const Single quarterWaves :
         {57.0f, 7.0f, 10.0f, 54.0f, 10.5f, 0.0f, -9.0f, 8.99999905f, 9.00000095f}) {
        SCOPED_TRACE(quarterWaves);
        EXPECT_FALSE(findDesignRow(quarterWaves).has_value());
    }
}

TEST(DesignTable, HoldsEachDecimalAsItsNearestSingle) {
    // gains without termination that have no exact Single, and ones that do
    EXPECT_EQ(widen(designTable[0].gainUnterminatedDb), 5.19999980926513671875_x);
    EXPECT_EQ(widen(designTable[20].gainUnterminatedDb), 12.3500003814697265625_x);
    EXPECT_EQ(widen(designTable[1].gainUnterminatedDb), 6.5_x);
    // the multiples of 1/8 that the results screen rounds half to even
    EXPECT_EQ(widen(designTable[15].gainTerminatedDb), 17.125_x);
    EXPECT_EQ(widen(designTable[23].gainTerminatedDb), 18.625_x);
    EXPECT_EQ(widen(designTable[17].legAngleDeg), 46.5_x);
}

}  // namespace
}  // namespace rhombic
