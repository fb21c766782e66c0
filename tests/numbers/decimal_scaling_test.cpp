// Powers of ten to 128 bits: every one against the exact power, products against exact
// products.
#include "numbers/decimal_scaling.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "extended/natural.hpp"
#include "support/extended_values.hpp"

namespace rhombic {
namespace {

// floor(numerator / denominator), when that is below 2^128: two quotient digits of 64 bits.
Wide floorQuotient(const Natural& numerator, const Natural& denominator) {
    // Long division in base 2^64. The same steps in base 10 for 157 / 4: 157 / 40 gives the high
    // digit 3, 157 - 120 leaves 37, and 37 / 4 gives the low digit 9.
    Natural shifted(denominator);
    shifted.shiftLeft(64);
    Natural used(numerator);
    const std::uint64_t high = divideRounded(used, shifted).whole;
    shifted.multiply(high);
    // Starts again from numerator, so nothing depends on what divideRounded leaves in used.
    Natural remainder(numerator);
    remainder.subtract(shifted);
    const std::uint64_t low = divideRounded(remainder, denominator).whole;
    return (Wide{high} << 64) | low;
}

// floor(factor * 10^n * 2^-exponent), with tenToTheMagnitude = 10^|n|.
Wide exactlyScaled(std::uint64_t factor, int n, const Natural& tenToTheMagnitude,
                   int exponent) {
    Natural numerator(factor);
    Natural denominator(1);
    // A negative power goes into the denominator, so both sides stay whole numbers and nothing is
    // rounded before the final floor.
    if (n >= 0) {
        numerator = tenToTheMagnitude;
        numerator.multiply(factor);
    } else {
        denominator = tenToTheMagnitude;
    }
    // The factor 2^-exponent is likewise a left shift of one side or the other. For 10^-1 with
    // exponent -131 the quotient is 2^131 / 10, which lies between 2^127 and 2^128.
    if (exponent < 0) {
        numerator.shiftLeft(-exponent);
    } else {
        denominator.shiftLeft(exponent);
    }
    return floorQuotient(numerator, denominator);
}

// Calls check(n, 10^|n|) for every n of the covered range, from 0 outwards.
template <typename Check>
void forEveryPowerOfTen(Check check) {
    Natural up(1);
    // An ASSERT inside check leaves only that call, so the loop itself has to look for a failure
    // and stop.
    for (int n = 0; n <= highestPowerOfTen && !testing::Test::HasFailure(); ++n) {
        check(n, up);
        up.multiply(10);
    }
    // Starts at 10 because n = 0 was already checked on the way up.
    Natural down(10);
    for (int n = -1; n >= lowestPowerOfTen && !testing::Test::HasFailure(); --n) {
        check(n, down);
        down.multiply(10);
    }
}

TEST(PowerOfTen, EveryPowerFallsShortByLessThanThreeUnits) {
    forEveryPowerOfTen([](int n, const Natural& tenToTheMagnitude) {
        const PowerOfTen power = powerOfTen(n);
        // The top bit must be set, so that the significand uses all 128 bits and a unit is as
        // small as it can be.
        ASSERT_EQ(power.significand >> 127, 1u) << n;
        const Wide exact = exactlyScaled(1, n, tenToTheMagnitude, power.exponent);
        ASSERT_GE(exact, power.significand) << n;
        EXPECT_LT(exact - power.significand, 3u) << n;
    });
}

TEST(PowerOfTen, SmallPowersAreExact) {
    // 10^27 is 5^27 * 2^27, and 5^27 is the last power of five below 2^64, so up to here the upper
    // 64 bits hold the whole value.
    for (int n = 0; n <= 27; ++n) {
        SCOPED_TRACE(n);
        const PowerOfTen power = powerOfTen(n);
        // The upper half alone weighs 2^64 more, hence exponent + 64.
        EXPECT_EQ(timesPowerOfTwo(Extended::fromUnsigned(power.significand.high), power.exponent + 64),
                  nearestPowerOfTen(n));
        EXPECT_EQ(static_cast<std::uint64_t>(power.significand), 0u);
    }
}

// Significands from the smallest to the largest, at powers spread over the whole range.
TEST(MultiplyByPowerOfTen, FallsShortOfTheExactProductByLessThanFourUnits) {
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937_64 random(31);
    const std::uint64_t smallest = std::uint64_t{1} << 63;
    forEveryPowerOfTen([&random](int n, const Natural& tenToTheMagnitude) {
        // Skips only the comparison; the caller still steps its exact power through every n.
        if (n % 37 != 0 && n != lowestPowerOfTen && n != highestPowerOfTen) return;
        for (const std::uint64_t significand : {smallest, ~std::uint64_t{0}, random() | smallest}) {
            const ScaledProduct product = multiplyByPowerOfTen(significand, n);
            // A significand of at least 2^63 times a power of at least 2^127 is at least 2^190, so
            // the top 128 of 192 bits may start at bit 126 rather than 127.
            ASSERT_GE(product.top >> 126, 1u) << n;
            const Wide exact = exactlyScaled(significand, n, tenToTheMagnitude, product.exponent);
            ASSERT_GE(exact, product.top) << n << " " << significand;
            EXPECT_LT(exact - product.top, static_cast<Wide>(productShortfallBound))
                << n << " " << significand;
        }
    });
}

}  // namespace
}  // namespace rhombic
