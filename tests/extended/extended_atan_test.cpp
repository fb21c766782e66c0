// The arctangent's special values and symmetries; its accuracy is held against MPFR
// (tests/oracle/extended_trig_mpfr.cpp).
#include "extended/extended_atan.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace rhombic {
namespace {

TEST(ExtendedAtan, SpecialValues) {
    const Extended infinity = Extended::fromDouble(std::numeric_limits<double>::infinity());
    EXPECT_EQ(atan(infinity), extendedHalfPi);
    EXPECT_EQ(atan(-infinity), -extendedHalfPi);
    EXPECT_TRUE(atan(Extended::fromDouble(std::numeric_limits<double>::quiet_NaN())).isNaN());
    // Zeros of either sign compare equal, so only the sign bit shows that atan keeps it.
    EXPECT_FALSE(atan(Extended(0)).signBit());
    EXPECT_TRUE(atan(-Extended(0)).signBit());
    // The value is 1.5 * 2^-33: the series' next term, x^3/3, is about 2^-99, under half a unit of
    // x (2^-97), so x itself is the nearest result.
    const Extended tiny = Extended::fromBits(0x3fde, 0xc000000000000000u);   // below 2^-32
    EXPECT_EQ(atan(tiny), tiny);
}

TEST(ExtendedAtan, OddAndNearPiOverFourAtOne) {
    for (const double x : {1e-9, 0.1, 0.5, 1.0, 2.0, 10.0, 1e6, 1e30}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(atan(-Extended::fromDouble(x)), -atan(Extended::fromDouble(x)));
    }
    const Extended quarterPi = extendedPi / 4;   // exact: a power of two
    const Extended difference = atan(Extended(1)) - quarterPi;
    // Exponent field 0x3ffe stands for 2^-1, so 62 less makes the bound 2^-63.
    EXPECT_LE(abs(difference), Extended::fromBits(0x3ffe - 62, 0x8000000000000000u));  // a unit
}

TEST(ExtendedAtan, RisesToHalfPiForHugeArguments) {
    // The true result falls short of pi/2 by about 1/x: 1e-300 vanishes in rounding, 1e-3 must
    // still show.
    EXPECT_EQ(atan(Extended::fromDouble(1e300)), extendedHalfPi);
    EXPECT_LT(atan(Extended(1000)), extendedHalfPi);
}

}  // namespace
}  // namespace rhombic
