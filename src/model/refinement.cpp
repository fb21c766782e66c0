// The refinement's windows: each spans whole lattice steps, from a start rounded down to the
// lattice to an end rounded up, so that its points are those of a 0.25-degree scan.
#include "model/refinement.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rhombic {
namespace {

constexpr double peakReachDeg = 1.5;    // the window about a lobe's peak, either way
constexpr double peakShiftDeg = 0.5;    // how far the refined peak may lie from the coarse one
constexpr double edgeMarginDeg = 1;     // past the -3 dB points

// The window from `from` to `to` (degrees) on the lattice: its start and count.
std::pair<double, int> latticeSpan(double from, double to) {
    const double start = std::floor(from / refinedStepDeg) * refinedStepDeg;
    const double end = std::ceil(to / refinedStepDeg) * refinedStepDeg;
    return {start, static_cast<int>(std::lround((end - start) / refinedStepDeg)) + 1};
}

// The grid of theta from..to and phi from..to, theta clipped to the zenith and, over a
// ground, the horizon.
PatternGrid window(double thetaFrom, double thetaTo, double phiFrom, double phiTo, bool overGround) {
    thetaFrom = std::max(thetaFrom, 0.0);
    thetaTo = std::min(thetaTo, overGround ? 90.0 : 180.0);
    const auto [thetaStart, thetas] = latticeSpan(thetaFrom, thetaTo);
    const auto [phiStart, phis] = latticeSpan(phiFrom, phiTo);
    return {thetaStart, thetas, refinedStepDeg, phiStart, phis, refinedStepDeg};
}

}  // namespace

std::vector<PatternGrid> refinementGrids(const NecOutput& output, const ModelFigures& figures) {
    const bool overGround = output.environment != Environment::FreeSpace;
    std::vector<PatternGrid> grids;
    for (const Lobe& lobe : figures.lobes) {
        const double theta = 90 - lobe.direction.elevationDeg;
        const double phi = lobe.direction.azimuthDeg;
        grids.push_back(window(theta - peakReachDeg, theta + peakReachDeg, phi - peakReachDeg,
                               phi + peakReachDeg, overGround));
        // the azimuth cut through the peak's elevation, past both -3 dB points
        const double across = figures.azimuthBeamwidthDeg + edgeMarginDeg;
        if (across < 180) {
            grids.push_back(window(theta - peakShiftDeg, theta + peakShiftDeg, phi - across,
                                   phi + across, overGround));
        }
        // the elevation cut through the peak's azimuth, the beam's whole width either way
        const double along = figures.elevationBeamwidthDeg + edgeMarginDeg;
        grids.push_back(window(theta - along, theta + along, phi - peakShiftDeg, phi + peakShiftDeg,
                               overGround));
    }
    // the rear half at the peak's elevation: front to back and front to rear
    const double theta = 90 - figures.peak.direction.elevationDeg;
    grids.push_back(window(theta - peakShiftDeg, theta + peakShiftDeg, 90, 270, overGround));
    return grids;
}

NecOutput withFinerPatterns(NecOutput coarse, const NecOutput& fine) {
    for (const PatternTable& table : fine.patterns) coarse.patterns.push_back(table);
    return coarse;
}

}  // namespace rhombic
