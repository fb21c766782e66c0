/*
 * Checks the design of a rhombus on an outlined site, first against the plain search on a
 * rectangle and then against the geometry of turned, narrow and concave sites. Corners become a
 * SiteOutline, and designOnSite takes it with the frequency and a request of the form {{bearing,
 * tolerance}, margin}. The sheet and the optional placement it returns are turned into pole
 * positions, which are measured against the same outline. On the plan x runs east and y north, and
 * bearings turn clockwise from north.
 */
#include "site/placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/quarter_wave_search.hpp"
#include "export/calculation.hpp"
#include "site/site_design.hpp"
#include "site/site_source.hpp"

namespace rhombic {
namespace {

class DesignOnSite : public testing::Test {
protected:
    ThrowingReporter failures_;   // a run failure fails the test instead of ending it
};

// The plain search on a rectangle of `widthM` by `lengthM`.
SearchRun plainSearch(Single frequencyMHz, Single widthM, Single lengthM, Worksheet& sheet) {
    sheet.frequencyMHz = frequencyMHz;
    sheet.maxWidthM = widthM;
    sheet.maxLengthM = lengthM;
    // The search writes its result into the caller's sheet, where the test reads the quarter waves
    // and the length; the returned run supplies the outcome.
    return runQuarterWaveSearch(sheet);
}

struct SiteCase {
    Single frequencyMHz;
    Single widthM;
    Single lengthM;
};

// Sites where the plain search fits, stops at 55, or meets the site's measure exactly.
const std::vector<SiteCase> plainSites{
    {14.2f, 150, 400}, {7.1f, 150, 400},  {3.6f, 200, 300},      {28.5f, 148.67f, 291.77f},
    {14.2f, 148.67f, 291.77f}, {21.2f, 60, 500}, {50.5f, 1000, 1000}, {1.85f, 400, 900}};

// With site and axis both at bearing 0, no tolerance and no margin, the outline limits the rhombus
// just as the plain width and length do, so both ways must agree exactly.
TEST_F(DesignOnSite, TheRectangleAlongItsLengthGivesThePlainSearchsDesign) {
    for (const SiteCase& site : plainSites) {
        SCOPED_TRACE(std::to_string(site.frequencyMHz) + " MHz on " +
                     std::to_string(site.widthM) + " by " + std::to_string(site.lengthM));
        Worksheet plain;
        const SearchOutcome outcome =
            plainSearch(site.frequencyMHz, site.widthM, site.lengthM, plain).outcome;
        // The sides are widened from the same Single values the plain search used. Writing 148.67
        // as a double here would give a slightly different site and could upset the cases that
        // meet the measure exactly.
        const SiteOutline outline(rectangleSite(static_cast<double>(site.widthM),
                                                static_cast<double>(site.lengthM), 0)
                                      .corners);
        const SiteDesign onSite = designOnSite(site.frequencyMHz, outline, {{0, 0}, 0});
        // OutsideRange counts as fitting, because it still comes with a design to compare; the
        // outcomes left over must appear as NoRoom on the site.
        const bool fits = outcome == SearchOutcome::Fitted || outcome == SearchOutcome::OutsideRange;
        EXPECT_EQ(onSite.outcome == SiteOutcome::NoRoom, !fits);
        if (!fits) continue;
        EXPECT_EQ(onSite.outcome == SiteOutcome::OutsideRange,
                  outcome == SearchOutcome::OutsideRange);
        EXPECT_EQ(onSite.sheet.quarterWaves, plain.quarterWaves);
        EXPECT_EQ(onSite.sheet.antennaLengthM, plain.antennaLengthM);
    }
}

TEST_F(DesignOnSite, TurningSiteAndAxisTogetherChangesNothingButThePlace) {
    const SiteOutline alongNorth(rectangleSite(150, 400, 0).corners);
    const SiteDesign north = designOnSite(14.2f, alongNorth, {{0, 0}, 0});
    for (const double bearingDeg : {45.0, 90.0, 200.0, 333.0}) {
        SCOPED_TRACE(bearingDeg);
        const SiteOutline turned(rectangleSite(150, 400, bearingDeg).corners);
        const SiteDesign design = designOnSite(14.2f, turned, {{bearingDeg, 0}, 0});
        EXPECT_EQ(design.sheet.quarterWaves, north.sheet.quarterWaves);
        ASSERT_TRUE(design.placement);
        EXPECT_EQ(design.placement->axisBearingDeg, bearingDeg);
        // the centre of the rectangle, to a millimetre
        const PlanPoint along = bearingDirection(bearingDeg);
        // Half the length along the bearing plus half the width to its right, where the right of
        // (x, y) is (y, -x). At bearing 90 the direction is (1, 0) and the middle lies at (200,
        // -75).
        const PlanPoint middle{along.x * 200 + along.y * 75, along.y * 200 - along.x * 75};
        EXPECT_NEAR(design.placement->centre.x, middle.x, 1e-3);
        EXPECT_NEAR(design.placement->centre.y, middle.y, 1e-3);
    }
}

TEST_F(DesignOnSite, EveryPoleKeepsTheMarginAndAWiderMarginGivesASmallerRhombus) {
    const SiteOutline outline(rectangleSite(150, 400, 45).corners);
    // One above the 55 quarter waves at which the search stops, so the first margin passes the
    // comparison whatever its count.
    Single previous = 56;
    for (const double marginM : {0.0, 10.0, 30.0}) {
        SCOPED_TRACE(marginM);
        // The axis points east while the rectangle runs north-east, so the rhombus lies aslant in
        // it and the margin bears on the poles from slanting edges.
        const SiteDesign design = designOnSite(14.2f, outline, {{90, 0}, marginM});
        ASSERT_TRUE(design.placement);
        const RhombusCorners poles = placedCorners(rhombusSize(design.sheet), *design.placement);
        EXPECT_GE(poleRoom(outline, marginM, poles), 0);
        EXPECT_TRUE(placementFits(outline, marginM, poles));
        // Equal counts pass: a wider margin may leave the design as it is but must not let it
        // grow.
        EXPECT_LE(design.sheet.quarterWaves, previous);
        previous = design.sheet.quarterWaves;
        // two more quarter waves fit nowhere
        Worksheet larger = design.sheet;
        larger.quarterWaves += 2;
        // Works the sheet out again for the raised count before its size is taken. It is a copy,
        // so the design under test stays untouched.
        computeDesign(larger);
        EXPECT_FALSE(findPlacement(outline, rhombusSize(larger), {90, 0}, marginM));
    }
    // A margin of 70 m on both sides of a 150 m width leaves the poles a strip only 10 m wide.
    EXPECT_EQ(designOnSite(14.2f, outline, {{90, 0}, 70}).outcome, SiteOutcome::NoRoom);
}

TEST_F(DesignOnSite, TheToleranceLetsTheAxisTurnWhereItMustAndNoFurther) {
    // A strip 120 m wide running north, the target 30 degrees east of it: 55 quarter waves
    // at 28.5 MHz reach 134 m along the axis, too far across the strip unless it turns.
    const SiteOutline strip(rectangleSite(120, 3000, 0).corners);
    const SiteDesign straight = designOnSite(28.5f, strip, {{30, 0}, 0});
    const SiteDesign turning = designOnSite(28.5f, strip, {{30, 10}, 0});
    ASSERT_TRUE(turning.placement);
    EXPECT_GT(turning.sheet.quarterWaves, straight.sheet.quarterWaves);
    // The strip runs at bearing 0, so a turn that helps goes below 30, and the tolerance of 10
    // degrees stops it at 20.
    EXPECT_LT(turning.placement->axisBearingDeg, 30);
    EXPECT_GE(turning.placement->axisBearingDeg, 20);
}

TEST_F(DesignOnSite, ARhombusOnAConcaveSiteKeepsItsWiresOutOfTheNotch) {
    const std::vector<PlanPoint> lShape{{0, 0},     {300, 0},   {300, 100},
                                        {100, 100}, {100, 300}, {0, 300}};
    const SiteOutline outline(lShape);
    // At 45 degrees the axis points from the outer corner at the origin straight towards the inner
    // corner at (100, 100), where the notch begins.
    const SiteDesign design = designOnSite(14.2f, outline, {{45, 0}, 5});
    ASSERT_TRUE(design.placement);
    const RhombusCorners poles = placedCorners(rhombusSize(design.sheet), *design.placement);
    // Poles alone do not settle it: on a concave site all four may stand inside while a wire
    // between two of them crosses the notch.
    EXPECT_TRUE(wiresInside(outline, poles));
    EXPECT_GE(poleRoom(outline, 5, poles), 0);
}

TEST(TriedBearings, TheAskedOneFirstThenGrowingTurns) {
    EXPECT_EQ(triedBearings({90, 0}), (std::vector<double>{90}));
    // The turns grow in steps of a quarter degree, the larger bearing first in each pair: 90.25,
    // 89.75, then 90.5, 89.5.
    EXPECT_EQ(triedBearings({90, 0.5}), (std::vector<double>{90, 90.25, 89.75, 90.5, 89.5}));
    // A tolerance smaller than the step is still used, with its own ends tried: 10.1 and 9.9.
    EXPECT_EQ(triedBearings({10, 0.1}), (std::vector<double>{10, 10.1, 9.9}));
}

}  // namespace
}  // namespace rhombic
