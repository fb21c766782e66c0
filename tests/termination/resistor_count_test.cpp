// The resistor count a termination's rating rests on: the screen's network first, else the
// smallest buildable one, else none.
#include "termination/resistor_count.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace rhombic {
namespace {

struct CountCase {
    std::string_view why;
    NetworkOutcome outcome;
    Single screenCount;
    Single loadWatts;
    Single ratingWatts;
    double needed;
};

TEST(ResistorsNeeded, TheScreensNetworkElseTheSmallestBuildableElseNone) {
    const CountCase cases[] = {
        // the screen's count stands even where it is not whole
        {"the screen's network", NetworkOutcome::Network, 7.5f, 750.0f, 100.0f, 7.5},
        // too few on the screen: 8 of 100 ohm build 800 ohm for 750 W
        {"the smallest buildable", NetworkOutcome::TooFew, 7.5f, 750.0f, 100.0f, 8},
        {"none within ten thousand resistors", NetworkOutcome::TooFew, 0.0f, 1.0e6f, 1.0f, 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.why);
        Worksheet screen;
        screen.resistorCount = c.screenCount;
        EXPECT_EQ(resistorsNeeded(screen, c.outcome, c.loadWatts, c.ratingWatts), c.needed);
    }
}

TEST(SmallestNetwork, IsOneStringOfEightFor750WattsOn100WattResistors) {
    const std::optional<BuildableNetwork> network = smallestNetwork(750.0f, 100.0f);
    ASSERT_TRUE(network.has_value());
    EXPECT_EQ(network->inSeries, 8);
    EXPECT_EQ(network->strings, 1);
    EXPECT_EQ(network->resistorOhms, 100.0f);
}

}  // namespace
}  // namespace rhombic
