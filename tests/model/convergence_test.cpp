// The convergence's spreads: every figure but the flags, the largest less the smallest.
#include "model/convergence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace rhombic {
namespace {

TEST(FigureSpreads, TheLargestLessTheSmallestOfEachFigure) {
    ModelFigures twenty, thirty, forty;
    twenty.feed.impedanceOhm = {783.7, -82.9};
    thirty.feed.impedanceOhm = {755.3, -115.7};
    forty.feed.impedanceOhm = {738.7, -134.8};
    twenty.peak.gainDbi = thirty.peak.gainDbi = forty.peak.gainDbi = 19.47;
    const FigureSpreads spreads = figureSpreads({&twenty, &thirty, &forty});
    // The split is a flag, and a largest less a smallest means nothing for it.
    EXPECT_EQ(spreads.size(), figureTable.size() - 1);   // all but the split
    for (const FigureSpread& spread : spreads) {
        const std::string_view name = spread.figure->name;
        SCOPED_TRACE(std::string(name));
        // Resistance runs from 738.7 to 783.7, so 45.0. Reactance is taken with its sign, -82.9
        // less -134.8, so 51.9. The three peaks are the same number, so their difference is
        // exactly 0 and needs no tolerance.
        if (name == "feed_resistance_ohm") {
            EXPECT_NEAR(spread.spread, 45.0, 1e-9);
        } else if (name == "feed_reactance_ohm") {
            EXPECT_NEAR(spread.spread, 51.9, 1e-9);
        } else if (name == "peak_dbi") {
            EXPECT_EQ(spread.spread, 0);
        }
    }
}

}  // namespace
}  // namespace rhombic
