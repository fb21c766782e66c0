// The design table's lookup: each key finds its own row, and nothing else finds one.
#include "design/design_table.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace rhombic {
namespace {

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

}  // namespace
}  // namespace rhombic
