// Positions in every accepted form, and the forms refused with their reason.
#include "path/position.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace rhombic {
namespace {

struct GoodCase {
    std::string_view text;
    Single latitudeDeg;
    Single longitudeDeg;
};

TEST(ReadPosition, TakesEachForm) {
    // A locator's expected value is the corner of its smallest square plus half that square. For
    // JO31, J is 9 and O is 14, counting from A as 0: longitude 9 * 20 - 180 + 3 * 2 + 1 = 7,
    // latitude 14 * 10 - 90 + 1 + 0.5 = 51.5. Longer sums are worked out in double and rounded
    // once to Single.
    const GoodCase cases[] = {
        // locators: the centre of the smallest square given
        {"JO31", 51.5f, 7.0f},
        {"jo31", 51.5f, 7.0f},
        {"PM95", 35.5f, 139.0f},
        {"FN31", 41.5f, -73.0f},
        {"AA00", -89.5f, -179.0f},
        {"RR99", 89.5f, 179.0f},
        {"JO31le", 51.1875f, static_cast<Single>(6 + 11.0 / 12 + 1.0 / 24)},
        {"JO31LE12", static_cast<Single>(51 + 4.0 / 24 + 2.0 / 240 + 0.5 / 240),
         static_cast<Single>(6 + 11.0 / 12 + 1.0 / 120 + 1.0 / 240)},
        {"JO31le12ab", static_cast<Single>(51 + 4.0 / 24 + 2.0 / 240 + 1.0 / 5760 + 1.0 / 11520),
         static_cast<Single>(6 + 11.0 / 12 + 1.0 / 120 + 1.0 / 5760)},
        // decimal degrees
        {"51.5,-0.125", 51.5f, -0.125f},
        {" -33.9 , 151.2 ", -33.9f, 151.2f},
        {"90,180", 90.0f, 180.0f},
        {"-90,-180", -90.0f, -180.0f},
        // degrees, minutes and seconds
        {"51 30 N 0 7 30 W", 51.5f, static_cast<Single>(-(7.0 / 60 + 30.0 / 3600))},
        {"51\u00b030'N, 0\u00b007'30\"W", 51.5f, static_cast<Single>(-(7.0 / 60 + 30.0 / 3600))},
        {"33\u00b052.5'S 151\u00b012'E", static_cast<Single>(-(33 + 52.5 / 60)),
         static_cast<Single>(151.2)},
        {"51.5N 7e", 51.5f, 7.0f},
        {"51 30 0 n 7 0 0 e", 51.5f, 7.0f},
    };
    for (const GoodCase& good : cases) {
        SCOPED_TRACE(good.text);
        const PositionRead read = readPosition(good.text);
        ASSERT_EQ(read.problem, PositionProblem::None);
        // The comparison is exact, with no tolerance, so a change in how readPosition adds up or
        // rounds its parts can fail here even when the place is right for practical use.
        EXPECT_EQ(read.position.latitudeDeg, good.latitudeDeg);
        EXPECT_EQ(read.position.longitudeDeg, good.longitudeDeg);
    }
}

// The table also holds a few accepted texts, marked None, that sit beside a refused neighbour to
// fix where the limit runs.
struct BadCase {
    std::string_view text;
    PositionProblem problem;
};

TEST(ReadPosition, RefusesEachWrongForm) {
    // The range cases separate a well formed text from its values. The limits of 90 and 180
    // themselves are accepted, but 90 0 1 N is 90 + 1/3600 and so past the pole. Minutes and
    // seconds must stay below 60: 59.9 seconds pass, while 60 of either give MinutesRange, which
    // serves for both.
    const BadCase cases[] = {
        {"", PositionProblem::Malformed},
        {"JO", PositionProblem::Malformed},         // a field alone
        {"JO3", PositionProblem::Malformed},
        {"JO31l", PositionProblem::Malformed},      // half a pair
        {"JS31", PositionProblem::Malformed},       // fields end at R
        {"JO31ly", PositionProblem::Malformed},     // subsquares end at X
        {"JO31le12ab34", PositionProblem::Malformed},   // 12 characters
        {"JO3a", PositionProblem::Malformed},
        {"51.5", PositionProblem::Malformed},       // no longitude
        {"51.5,", PositionProblem::Malformed},
        {"51.5,7,2", PositionProblem::Malformed},
        {"51,5;7", PositionProblem::Malformed},
        {"1e1,2", PositionProblem::None},            // the program's decimals take exponents
        {"51 30 N", PositionProblem::Malformed},    // no longitude
        {"51 30 E 7 N", PositionProblem::Malformed},   // latitude first
        {"51 30 N 7 W x", PositionProblem::Malformed},
        {"51.5 30 N 7 E", PositionProblem::Malformed},   // a fraction ends the numbers
        {"-51 N 7 E", PositionProblem::Malformed},  // signs only in decimal degrees
        {"90.0001,0", PositionProblem::LatitudeRange},
        {"-91,0", PositionProblem::LatitudeRange},
        {"0,180.5", PositionProblem::LongitudeRange},
        {"0,-181", PositionProblem::LongitudeRange},
        {"91 N 0 E", PositionProblem::LatitudeRange},
        {"90 0 1 N 0 E", PositionProblem::LatitudeRange},
        {"51 60 N 0 E", PositionProblem::MinutesRange},
        {"51 30 60 N 0 E", PositionProblem::MinutesRange},
        {"51 30 59.9 N 0 E", PositionProblem::None},
    };
    // Just the problem is compared; the position that comes with a refused text is not looked at.
    for (const BadCase& bad : cases) {
        SCOPED_TRACE(bad.text);
        EXPECT_EQ(readPosition(bad.text).problem, bad.problem);
    }
}

}  // namespace
}  // namespace rhombic
