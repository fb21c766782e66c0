// The refinement: windows on the 0.25-degree lattice about the peak, the beam's edges and
// the rear, and the figures of a coarse grid and its refinement together, against a lobe
// and a narrow rear lobe that the coarse grid misses.
#include "model/refinement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>
#include <vector>

namespace rhombic {
namespace {

// A lobe of 12 dBi at elevation 10.6, azimuth +0.4, -3 dB 4 degrees off in azimuth and 6 in
// elevation, over 0 dBi; a 1 degree wide rear lobe of 4 dBi at azimuth 93 (no grid point of
// 2 degrees near its top), -10 dBi behind; no field at the horizon.
double lobeDb(double elevation, double phi) {
    if (elevation <= 0) return -999.99;
    const double azimuth = phi > 180 ? phi - 360 : phi;
    const double rear = 4 - 12 * std::pow((azimuth - 93) / 1.0, 2);
    const double main = 12 - 3 * std::pow((azimuth - 0.4) / 4, 2) - 3 * std::pow((elevation - 10.6) / 6, 2);
    return std::max({main, rear, std::fabs(azimuth) > 150 ? -10.0 : 0.0});
}

PatternTable tableOf(const PatternGrid& grid, const std::function<double(double, double)>& db) {
    PatternTable table{grid.thetaStartDeg, grid.thetaStepDeg, grid.thetaCount, grid.phiStartDeg,
                       grid.phiStepDeg,    grid.phiCount,     {},             std::nullopt};
    for (int p = 0; p < grid.phiCount; ++p) {
        for (int t = 0; t < grid.thetaCount; ++t) {
            const double gain = db(90 - table.thetaDeg(t), table.phiDeg(p));
            table.gains.push_back({gain, gain, gain});
        }
    }
    return table;
}

NecOutput outputOf(const std::vector<PatternGrid>& grids) {
    NecOutput output;
    output.frequencyMHz = 14.2;
    output.environment = Environment::FiniteGround;
    output.feeds.push_back({1, 1, {1, 0}, {1.0 / 800, 0}, {800, 0}, 1});
    output.budget = {1, 0.6, 0.4, 0, 60};
    for (const PatternGrid& grid : grids) output.patterns.push_back(tableOf(grid, lobeDb));
    return output;
}

ModelFigures figuresOf(const NecOutput& output) {
    FiguresResult result = modelFigures(output, FigureRequest{});
    EXPECT_TRUE(std::holds_alternative<ModelFigures>(result));
    return std::holds_alternative<ModelFigures>(result) ? std::get<ModelFigures>(result) : ModelFigures{};
}

TEST(Refinement, FindsThePeakAndTheRearLobeTheCoarseGridMisses) {
    // the figures deck's grids: the sky every 2 degrees, 1 degree over the lobes
    const NecOutput coarse = outputOf({{0, 46, 2, 0, 180, 2}, {50, 41, 1, -45, 91, 1}});
    const ModelFigures before = figuresOf(coarse);
    const std::vector<PatternGrid> grids = refinementGrids(coarse, before);
    for (const PatternGrid& grid : grids) {
        EXPECT_EQ(grid.thetaStepDeg, refinedStepDeg);
        EXPECT_EQ(std::fmod(grid.thetaStartDeg, refinedStepDeg), 0);
        EXPECT_EQ(std::fmod(grid.phiStartDeg, refinedStepDeg), 0);
        EXPECT_LE(grid.thetaStartDeg + grid.thetaStepDeg * (grid.thetaCount - 1), 90);
    }
    const PatternGrid& rear = grids.back();
    EXPECT_EQ(rear.phiStartDeg, 90);
    EXPECT_EQ(rear.phiCount, 721);
    std::vector<PatternGrid> fineGrids = grids;
    const ModelFigures after = figuresOf(withFinerPatterns(coarse, outputOf(fineGrids)));
    // the lattice's best: elevation 10.5 (theta 79.5), azimuth 0.5
    EXPECT_EQ(after.peak.direction.elevationDeg, 10.5);
    EXPECT_EQ(after.peak.direction.azimuthDeg, 0.5);
    EXPECT_NEAR(after.peak.gainDbi, lobeDb(10.5, 0.5), 1e-12);
    // the rear lobe's top at 93 is a point of the lattice: F/R is the peak less 4 dBi
    EXPECT_NEAR(after.frontToRearDb, after.peak.gainDbi - 4, 1e-9);
    EXPECT_GT(before.frontToRearDb, after.frontToRearDb + 3);   // the 2 degree grid missed it
    // -3 dB 4 degrees either side of 0.4 in azimuth, 6 in elevation, within the lattice's reach
    EXPECT_NEAR(after.azimuthBeamwidthDeg, 8, 0.05);
    EXPECT_NEAR(after.elevationBeamwidthDeg, 12, 0.05);
}

}  // namespace
}  // namespace rhombic
