/*
 * Checks the ways a site's corners come in: GeoJSON polygons, CSV lines and a rectangle given by
 * its sides and bearing. Both readers return a SiteRead that holds either a site or the text of a
 * fault, so the tests look at the site before they touch its corners. GeoJSON corners are turned
 * into metres east and north of the ring's first position, which is kept as the origin. CSV
 * corners are metres already and have no origin.
 */
#include "site/site_source.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rhombic {
namespace {

// A field near Reading, 0.003 degrees of longitude by 0.002 of latitude.
constexpr std::string_view ring =
    "[[[-0.97,51.45],[-0.967,51.45],[-0.967,51.452],[-0.97,51.452],[-0.97,51.45]]]";

// Takes the coordinates as raw text, so that a test can also pass rings that are open, doubled or
// hold a string.
std::string polygon(std::string_view coordinates) {
    return "{\"type\":\"Polygon\",\"coordinates\":" + std::string(coordinates) + "}";
}

TEST(ReadGeoJsonSite, TakesThePolygonAloneInAFeatureOrInACollectionOfOne) {
    const std::string feature =
        "{\"type\":\"Feature\",\"properties\":{},\"geometry\":" + polygon(ring) + "}";
    for (const std::string& text :
         {polygon(ring), feature,
          "{\"type\":\"FeatureCollection\",\"features\":[" + feature + "]}"}) {
        SCOPED_TRACE(text);
        const SiteRead read = readGeoJsonSite(text);
        ASSERT_TRUE(read.site) << read.fault;
        ASSERT_EQ(read.site->corners.size(), 4u);   // the close dropped
        // The ring's first position is the zero of the plan, so it must come out as exactly 0, 0.
        EXPECT_EQ(read.site->corners[0].x, 0);
        EXPECT_EQ(read.site->corners[0].y, 0);
        // 0.003 degrees east at 51.45 north: 208.6 m on the parallel; 0.002 north: 222.5 m
        EXPECT_NEAR(read.site->corners[1].x, 208.6, 0.1);
        EXPECT_NEAR(read.site->corners[3].y, 222.5, 0.1);
        // A GeoJSON position gives the longitude first, so -0.97,51.45 must end up with 51.45 as
        // the latitude.
        EXPECT_EQ(read.site->origin->latitudeDeg, 51.45);
        EXPECT_EQ(read.site->origin->longitudeDeg, -0.97);
    }
}

TEST(ReadGeoJsonSite, NamesTheFault) {
    struct Case {
        std::string text;
        std::string fault;
    };
    // For the case with holes, cutting the first and last bracket off the ring text leaves a bare
    // ring, and two of those joined by a comma make a polygon of two rings. The ring at latitude
    // 91 is closed but has only two positions, and the fault expected is still the one about the
    // globe.
    const std::vector<Case> cases{
        {polygon("[[[-0.97,51.45],[-0.967,51.45],[-0.967,51.452],[-0.97,51.452]]]"),
         "the ring is not closed: its last position must repeat its first"},
        {polygon("[" + std::string(ring.substr(1, ring.size() - 2)) + "," +
                 std::string(ring.substr(1, ring.size() - 2)) + "]"),
         "the polygon has holes: the site takes one ring"},
        {polygon("[[[-0.97,\"51.45\"]]]"), "a position is not [longitude, latitude]"},
        {polygon("[[[-0.97,91],[-0.97,91]]]"), "a position lies off the globe"},
        {"{\"type\":\"Point\",\"coordinates\":[0,0]}", "is no Polygon (a Point)"},
        {"{\"type\":\"FeatureCollection\",\"features\":[]}",
         "holds 0 features, not the one polygon"},
        {"{\"type\":", "is not JSON"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.text);
        const SiteRead read = readGeoJsonSite(item.text);
        EXPECT_FALSE(read.site);
        // The whole text is compared, so a change of wording in the reader has to be made here
        // too.
        EXPECT_EQ(read.fault, item.fault);
    }
}

TEST(LocalFrame, TheMapAndTheSiteAgreeBothWays) {
    // The origin is given latitude first, the other way round from a GeoJSON position.
    const LocalFrame frame({51.45, -0.97});
    // Goes from plan to map and back, in several directions and out to 10 km on each axis, and
    // must return to within a thousandth of a millimetre.
    for (const PlanPoint point : std::vector<PlanPoint>{{0, 0}, {400, 0}, {-250, 730}, {1e4, -1e4}}) {
        const PlanPoint back = frame.toPlan(frame.toGeo(point));
        EXPECT_NEAR(back.x, point.x, 1e-6);
        EXPECT_NEAR(back.y, point.y, 1e-6);
    }
}

TEST(ReadCsvSite, PassesOverHeadsCommentsAndTheClose) {
    // One text mixes a head, a CRLF line end, a comment, a blank after a comma, an empty line and
    // a closing corner. Five number lines come in and four corners remain, as the last repeats the
    // first.
    const SiteRead read =
        readCsvSite("x_m,y_m\r\n# the corners\n0,0\n300, 0\n\n300,100\n0,100\n0,0\n");
    ASSERT_TRUE(read.site) << read.fault;
    EXPECT_EQ(read.site->corners.size(), 4u);
    EXPECT_EQ(read.site->corners[1].x, 300);
    EXPECT_FALSE(read.site->origin);
    const SiteRead broken = readCsvSite("0,0\n300,0\n300;100\n");
    EXPECT_FALSE(broken.site);
    // Lines are counted from 1, and a semicolon does not separate two numbers.
    EXPECT_EQ(broken.fault, "line 3 is not two numbers x,y");
}

// A corner's numbers are plain decimals, read whole: the forms a C library's strtod takes
// beyond them (a plus sign, a blank before, hexadecimal, out of range) are no number.
TEST(ReadCsvSite, ReadsOnlyPlainDecimals) {
    struct Case { std::string_view second; bool read; double x; };
    for (const Case& c : std::vector<Case>{{"12.5,-3", true, 12.5}, {"1e2,0", true, 100},
                                           {".5,0", true, 0.5}, {"+12,0", false, 0},
                                           {"\t12,0", false, 0}, {"0x10,0", false, 0},
                                           {"1e999,0", false, 0}, {"12m,0", false, 0}}) {
        SCOPED_TRACE(c.second);
        // The line under test stands between two good corners, so a fault can only come from it.
        // It is not put first, because a first line such as x_m,y_m is passed over as a head.
        const SiteRead read = readCsvSite("0,0\n" + std::string(c.second) + "\n300,100\n");
        EXPECT_EQ(read.site.has_value(), c.read) << read.fault;
        // Corners are looked at only when the read was expected and did succeed; a wrong result
        // has already been reported above.
        if (read.site && c.read) {
            EXPECT_EQ(read.site->corners[1].x, c.x);
        }
    }
}

// The corners run from the start along the length, across to the right and back. At bearing 0 that
// is up to (0, 400) and over to x = 150. At bearing 90 the length runs east and its right is
// south, hence y = -150 for the last corner.
TEST(RectangleSite, LaysTheLengthAlongItsBearingAndTheWidthToItsRight) {
    const SiteSource north = rectangleSite(150, 400, 0);
    EXPECT_EQ(north.corners[1].x, 0);
    EXPECT_EQ(north.corners[1].y, 400);
    EXPECT_EQ(north.corners[2].x, 150);
    const SiteSource east = rectangleSite(150, 400, 90);
    EXPECT_NEAR(east.corners[1].x, 400, 1e-12);
    EXPECT_NEAR(east.corners[3].y, -150, 1e-12);
}

}  // namespace
}  // namespace rhombic
