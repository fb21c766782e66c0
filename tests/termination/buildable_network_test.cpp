// Buildable termination networks: the first network for a power and a rating, and the rules
// every proposed network keeps.
#include "termination/buildable_network.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace rhombic {
namespace {

struct FirstNetworkCase {
    std::string_view why;
    Single loadWatts;
    Single resistorWatts;
    ResistorSeries series;
    BuildableNetwork first;
};

constexpr ResistorSeries e12 = ResistorSeries::E12;
constexpr ResistorSeries e24 = ResistorSeries::E24;

TEST(BuildableNetworks, FirstIsTheFewestResistorsThatFit) {
    const FirstNetworkCase cases[] = {
        // 1500 W PEP on 100 W resistors: the screen wants 7.5 and refuses; 8 build it
        {"eight in one string", 750.0f, 100.0f, e24, {8, 1, 100.0f, 800.0f, 93.75f, 0.9375f}},
        // 1000 W PEP on 30 W resistors: 16.67 a resistor needs 17, 17 x 47 = 799 ohm
        {"one long string", 500.0f, 30.0f, e24,
         {17, 1, 47.0f, 799.0f, 500.0f / 17.0f, 500.0f / 17.0f / 30.0f}},
        // one 820 or 750 misses by more than 2 %; two 1.6 k side by side give 800
        {"two strings of one", 10.0f, 100.0f, e24, {1, 2, 1600.0f, 800.0f, 5.0f, 0.05f}},
        // E12 has no 1.6 k, and two of 390 (780) miss too; three of 270 make 810, 1.25 % over
        {"no 1.6 k in E12", 10.0f, 100.0f, e12, {3, 1, 270.0f, 810.0f, 10.0f / 3.0f, 1.0f / 30.0f}},
        // exactly at the rating is within it
        {"at the rating", 800.0f, 100.0f, e24, {8, 1, 100.0f, 800.0f, 100.0f, 1.0f}},
    };
    for (const FirstNetworkCase& c : cases) {
        SCOPED_TRACE(c.why);
        const auto networks = buildableNetworks(800.0f, c.loadWatts, c.resistorWatts, c.series, 3);
        ASSERT_FALSE(networks.empty());
        const BuildableNetwork& first = networks.front();
        EXPECT_EQ(first.inSeries, c.first.inSeries);
        EXPECT_EQ(first.strings, c.first.strings);
        EXPECT_EQ(first.resistorOhms, c.first.resistorOhms);
        EXPECT_EQ(first.totalOhms, c.first.totalOhms);
        EXPECT_FLOAT_EQ(first.wattsEach, c.first.wattsEach);
        EXPECT_FLOAT_EQ(first.ratingShare, c.first.ratingShare);
    }
}

TEST(BuildableNetworks, EveryNetworkIsStandardWithinToleranceAndRating) {
    const auto networks = buildableNetworks(800.0f, 500.0f, 30.0f, e12, 12);
    ASSERT_EQ(networks.size(), 12u);
    int previousCount = 0;
    for (const BuildableNetwork& network : networks) {
        SCOPED_TRACE(network.count());
        EXPECT_GE(network.count(), previousCount);   // fewest first
        previousCount = network.count();
        EXPECT_LE(std::fabs(network.totalOhms - 800.0f), 16.0f);
        EXPECT_LE(network.wattsEach, 30.0f);
        EXPECT_FLOAT_EQ(network.totalOhms,
                        network.resistorOhms * static_cast<float>(network.inSeries) /
                            static_cast<float>(network.strings));
        // an E12 value: its two leading digits are one of the series'
        float mantissa = network.resistorOhms;
        while (mantissa >= 100.0f) mantissa /= 10.0f;
        while (mantissa < 10.0f) mantissa *= 10.0f;
        const int tenths = static_cast<int>(std::lround(mantissa));
        EXPECT_NE(std::string_view("10 12 15 18 22 27 33 39 47 56 68 82").find(std::to_string(tenths)),
                  std::string_view::npos);
    }
}

TEST(BuildableNetworks, NoneBeyondTenThousandResistors) {
    EXPECT_TRUE(buildableNetworks(800.0f, 1.0e6f, 1.0f, e24, 3).empty());
}

}  // namespace
}  // namespace rhombic
