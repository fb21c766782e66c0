// The hop modes' elevations by mirror geometry, and which modes are listed.
#include "path/hop_modes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rhombic {
namespace {

TEST(HopElevation, SixAndAHalfThousandKilometresOffF2At300) {
    struct Case {
        int hops;
        double aboutDeg;   // to a tenth
    };
    for (const Case& c : {Case{2, 2.9}, Case{3, 10.2}, Case{4, 16.2}}) {
        SCOPED_TRACE(c.hops);
        const Single elevation = hopElevationDeg(6500, c.hops, 300);
        EXPECT_EQ(std::round(static_cast<double>(elevation) * 10) / 10, c.aboutDeg);
    }
}

TEST(HopElevation, RisesWithTheLayerAndFallsBelowTheHorizonOnTooLongAHop) {
    EXPECT_LT(hopElevationDeg(3000, 1, 250), hopElevationDeg(3000, 1, 400));
    EXPECT_LT(hopElevationDeg(5000, 1, 300), 0);   // past one hop's reach
    EXPECT_GT(hopElevationDeg(1, 1, 300), 89.9f);  // straight up
}

TEST(HopModes, ListsEachModeWithinTheWindowLowestFirst) {
    const std::vector<HopMode> modes = hopModes(6500, LayerHeights{110, 300, 300});
    ASSERT_FALSE(modes.empty());
    for (std::size_t at = 0; at < modes.size(); ++at) {
        SCOPED_TRACE(modeName(modes[at]));
        EXPECT_GE(modes[at].highElevationDeg, 1);
        EXPECT_LE(modes[at].lowElevationDeg, 35);
        EXPECT_EQ(modes[at].lowElevationDeg, modes[at].highElevationDeg);   // one height each
        if (at > 0) {
            EXPECT_LE(modes[at - 1].lowElevationDeg, modes[at].lowElevationDeg);
        }
    }
    EXPECT_EQ(modeName(modes.front()), "2F2");   // 2.9 deg; the lowest E mode, 4E, at 4.0
}

TEST(HopModes, AnF2RangeListsAModeWhosePartLiesInTheWindow) {
    // 2F2 over 6500 km: about 0.9 deg at 200 km, 2.9 at 300: in the window by its upper part
    const std::vector<HopMode> modes = hopModes(6500, LayerHeights{110, 200, 300});
    const auto twoF2 = std::find_if(modes.begin(), modes.end(), [](const HopMode& mode) {
        return mode.layer == IonosphereLayer::F2 && mode.hops == 2;
    });
    ASSERT_NE(twoF2, modes.end());
    EXPECT_LT(twoF2->lowElevationDeg, 1);
    EXPECT_GT(twoF2->highElevationDeg, 1);
    const HopMode inWindow = clippedToWindow(*twoF2, ElevationWindow{});   // what model samples
    EXPECT_EQ(inWindow.lowElevationDeg, 1);
    EXPECT_EQ(inWindow.highElevationDeg, twoF2->highElevationDeg);
    // and none whose whole range lies below 1 degree or above 35
    for (const HopMode& mode : modes) {
        SCOPED_TRACE(modeName(mode));
        EXPECT_GE(mode.highElevationDeg, 1);
        EXPECT_LE(mode.lowElevationDeg, 35);
    }
    const ElevationWindow narrow{5, 20};
    for (const HopMode& mode : hopModes(6500, LayerHeights{}, narrow)) {
        SCOPED_TRACE(modeName(mode));
        EXPECT_GE(mode.highElevationDeg, 5);
        EXPECT_LE(mode.lowElevationDeg, 20);
    }
}

}  // namespace
}  // namespace rhombic
