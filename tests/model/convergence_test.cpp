// The convergence's spreads and the digits they support.
#include "model/convergence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace rhombic {
namespace {

TEST(SupportedText, RoundsToThePowerOfTenAtOrBelowTheSpread) {
    struct Case {
        double value, spread;
        int decimals;
        std::string_view text;
    };
    const Case cases[] = {
        {783.7, 45.0, 1, "780"},     {-82.86, 51.9, 1, "-80"},   {28.49, 2.23, 2, "28"},
        {19.47, 0.0, 2, "19.47"},    {26.28, 0.03, 2, "26.28"},  {10.5, 0.25, 2, "10.5"},
        {8.513, 0.0655, 1, "8.5"},   {8.513, 0.1, 1, "8.5"},     {8.513, 0.11, 1, "8.5"},
        {813.7, 9.99, 1, "814"},     {813.7, 10.0, 1, "810"},    {1.336, 0.0082, 2, "1.34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(supportedText(c.value, c.spread, c.decimals), c.text);
    }
}

TEST(FigureSpreads, TheLargestLessTheSmallestOfEachFigure) {
    ModelFigures twenty, thirty, forty;
    twenty.feed.impedanceOhm = {783.7, -82.9};
    thirty.feed.impedanceOhm = {755.3, -115.7};
    forty.feed.impedanceOhm = {738.7, -134.8};
    twenty.peak.gainDbi = thirty.peak.gainDbi = forty.peak.gainDbi = 19.47;
    for (const FigureSpread& spread : figureSpreads({&twenty, &thirty, &forty})) {
        SCOPED_TRACE(std::string(spread.name));
        if (spread.name == "feed_resistance_ohm") {
            EXPECT_NEAR(spread.spread, 45.0, 1e-9);
        } else if (spread.name == "feed_reactance_ohm") {
            EXPECT_NEAR(spread.spread, 51.9, 1e-9);
        } else if (spread.name == "peak_dbi") {
            EXPECT_EQ(spread.spread, 0);
        }
    }
}

}  // namespace
}  // namespace rhombic
