// The stored nec2c outputs of tests/model/data, read whole, and what the 14.2 MHz design is
// known to do.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "model/figures.hpp"

namespace rhombic {

inline std::string storedOutput(std::string_view name) {
    std::ifstream file(std::string(RHOMBIC_MODEL_TEST_DATA) + "/" + std::string(name));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The terminated 14.2 MHz design on a 150 x 400 m site, 20 m over average ground: two lobes
// of 16.4 to 17.0 dBi at 10 to 11.5 degrees, 7 to 9.5 degrees either side of the axis, below
// 0 dBi on the axis at 10 degrees, F/B of 20 dB or more, 650 to 850 ohm at the feed, 36 to
// 44 % of the input in the termination.
inline void expectTerminatedDesignAt14MHz(const ModelFigures& figures) {
    EXPECT_GE(figures.peak.gainDbi, 16.4);
    EXPECT_LE(figures.peak.gainDbi, 17.0);
    EXPECT_TRUE(figures.split);
    ASSERT_EQ(figures.lobes.size(), 2u);
    for (const Lobe& lobe : figures.lobes) {
        EXPECT_GE(lobe.direction.elevationDeg, 10);
        EXPECT_LE(lobe.direction.elevationDeg, 11.5);
        EXPECT_GE(std::fabs(lobe.direction.azimuthDeg), 7);
        EXPECT_LE(std::fabs(lobe.direction.azimuthDeg), 9.5);
    }
    ASSERT_GE(figures.atElevations.size(), 2u);
    EXPECT_EQ(figures.atElevations[1].elevationDeg, 10);
    EXPECT_LT(figures.atElevations[1].axisDbi, 0);
    EXPECT_GE(figures.frontToBackDb, 20);
    EXPECT_GE(figures.feed.impedanceOhm.real(), 650);
    EXPECT_LE(figures.feed.impedanceOhm.real(), 850);
    EXPECT_GE(figures.power.terminationShare, 0.36);
    EXPECT_LE(figures.power.terminationShare, 0.44);
}

}  // namespace rhombic
