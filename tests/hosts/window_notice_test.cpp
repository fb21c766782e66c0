/*
 * Checks the notice for a window that is too small: its words are packed into lines no wider than
 * the columns, and lines beyond the rows are dropped.
 */
#include "hosts/window_notice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rhombic {
namespace {

using Lines = std::vector<std::string>;

TEST(WindowNotice, WrapsAtTheWindowsWidth) {
    // Adding " high." to the first line would make 80 characters, one more than fits.
    EXPECT_EQ(windowNoticeLines(79, 24),
              (Lines{"The window is 79 x 24. Please make it at least 80 columns wide and 24 rows",
                     "high."}));
    EXPECT_EQ(windowNoticeLines(30, 10),
              (Lines{"The window is 30 x 10. Please", "make it at least 80 columns",
                     "wide and 24 rows high."}));
}

TEST(WindowNotice, KeepsToTheWindowsRowsAndCutsLongWords) {
    EXPECT_EQ(windowNoticeLines(30, 2),
              (Lines{"The window is 30 x 2. Please", "make it at least 80 columns"}));
    EXPECT_EQ(windowNoticeLines(4, 2), (Lines{"The", "wind"}));
    EXPECT_EQ(windowNoticeLines(80, 0), Lines{});
}

}  // namespace
}  // namespace rhombic
