#include "site/site_outline.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rhombic {
namespace {

// An L: 300 m by 100 m along the south, 100 m by 300 m up the west.
const std::vector<PlanPoint> lShape{{0, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 300}, {0, 300}};
// A U opening north: two arms 100 m wide with a 100 m channel between them.
const std::vector<PlanPoint> uShape{{0, 0},     {300, 0},   {300, 300}, {200, 300},
                                    {200, 100}, {100, 100}, {100, 300}, {0, 300}};

struct FaultCase {
    std::string name;
    std::vector<PlanPoint> corners;
    std::optional<OutlineFault> fault;
};

TEST(OutlineFault, NamesWhatMakesCornersNoOutline) {
    const std::vector<FaultCase> cases{
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, std::nullopt},
        {"concave L", lShape, std::nullopt},
        {"concave U", uShape, std::nullopt},
        {"three corners on a line, straight on", {{0, 0}, {5, 0}, {10, 0}, {5, 5}}, std::nullopt},
        {"two corners", {{0, 0}, {10, 0}}, OutlineFault::TooFewCorners},
        {"none", {}, OutlineFault::TooFewCorners},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, OutlineFault::CrossesItself},
        {"a corner twice in a row", {{0, 0}, {10, 0}, {10, 0}, {0, 10}},
         OutlineFault::CrossesItself},
        {"an edge back along the one before", {{0, 0}, {10, 0}, {5, 0}, {5, 5}},
         OutlineFault::CrossesItself},
        {"all on a line", {{0, 0}, {10, 0}, {20, 0}}, OutlineFault::CrossesItself},
        {"a corner touching an edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}},
         OutlineFault::CrossesItself},
        {"a corner that comes back", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}},
         OutlineFault::CrossesItself},
    };
    for (const FaultCase& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(outlineFault(item.corners), item.fault);
    }
}

TEST(SiteOutline, HoldsTheInsideAndTheEdgesOfAConcaveOutline) {
    const SiteOutline outline(lShape);
    EXPECT_TRUE(outline.holds({50, 50}));
    EXPECT_TRUE(outline.holds({250, 50}));
    EXPECT_TRUE(outline.holds({50, 250}));
    EXPECT_FALSE(outline.holds({200, 200}));   // in the notch
    EXPECT_FALSE(outline.holds({-1, 50}));
    EXPECT_TRUE(outline.holds({300, 50}));     // on an edge
    EXPECT_TRUE(outline.holds({100, 100}));    // at the inner corner
    EXPECT_TRUE(outline.holds({0, 0}));
    EXPECT_EQ(outline.edgeDistance({50, 50}), 50);
    EXPECT_EQ(outline.edgeDistance({150, 150}), 50);   // from the notch to either inner edge
}

TEST(SiteOutline, HoldsASegmentOnlyWhenNoPartOfItLeaves) {
    const SiteOutline lOutline(lShape);
    EXPECT_TRUE(lOutline.holdsSegment({10, 10}, {290, 90}));
    EXPECT_FALSE(lOutline.holdsSegment({250, 50}, {50, 250}));     // across the notch
    EXPECT_TRUE(lOutline.holdsSegment({0, 0}, {300, 0}));         // along an edge
    EXPECT_TRUE(lOutline.holdsSegment({100, 300}, {100, 100}));   // along an inner edge
    EXPECT_TRUE(lOutline.holdsSegment({50, 150}, {150, 50}));     // through the inner corner
    EXPECT_FALSE(lOutline.holdsSegment({50, 150}, {160, 60}));    // just past it, into the notch
    // Both ends in the arms, no corner of the U inside the segment: only the crossings
    // show that it spans the channel.
    const SiteOutline uOutline(uShape);
    EXPECT_FALSE(uOutline.holdsSegment({50, 200}, {250, 200}));
    EXPECT_TRUE(uOutline.holdsSegment({50, 50}, {250, 50}));
}

}  // namespace
}  // namespace rhombic
