// The number text: worked examples, form boundaries, rounding, and generated values checked
// against the exact decimal expansion.
#include "console/number_format.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "support/exact_decimal.hpp"

namespace rhombic {
namespace {

// Checks formatNumber in two ways: tables of values with their literal text, and generated values
// compared with expectedNumberText. The generated tests all go through agreesWithOracle, whose
// result lets a loop stop at the first mismatch instead of flooding the log. exactDecimal backs
// the failure messages and the check of the exact halves, so it has a test of its own against
// known expansions. The random tests draw from the generator held in their fixture.
struct FormatCase {
    Extended value;
    std::string_view text;
};

// exactDecimal gives the digits without a sign, so a negative value is recognised here by the
// minus in the expected text.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << exactDecimal(c.value) << " -> \"" << c.text << "\"";
}

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, GivesTheExactText) {
    // The fallback text matches no row, so a missing result fails with a readable message instead
    // of an exception from an empty optional.
    EXPECT_EQ(formatNumber(GetParam().value).value_or("<no text>"), GetParam().text);
}

// A text starts with a minus or a blank and ends with a blank. 17.625 is exact in binary, so
// roundTo2 meets a true half there and goes to the even 17.62.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, FormatNumberTest, testing::Values(
    FormatCase{9.0L, " 9 "}, FormatCase{23.0L, " 23 "}, FormatCase{55.0L, " 55 "},
    FormatCase{104.0L, " 104 "}, FormatCase{800.0L, " 800 "}, FormatCase{5.2L, " 5.2 "},
    FormatCase{12.35L, " 12.35 "}, FormatCase{roundTo2(17.625L), " 17.62 "},
    FormatCase{17.625L, " 17.625 "}, FormatCase{43.5L, " 43.5 "}, FormatCase{12.5L, " 12.5 "},
    FormatCase{256.41L, " 256.41 "}, FormatCase{0.5L, " .5 "}, FormatCase{0.1L, " .1 "},
    FormatCase{1234567.0L, " 1234567 "}, FormatCase{12345678.0L, " 12345678 "},
    FormatCase{0.0001L, " 1E-004 "}, FormatCase{0.0L, " 0 "}, FormatCase{roundTo2(0.0001L), " 0 "},
    FormatCase{-3.0L, "-3 "}, FormatCase{-0.5L, "-.5 "}, FormatCase{2.5e16L, " 2.5E+016 "}));

// A Single keeps its binary error when widened: 5.2f is 5.19999980926513671875, which 16 digits
// show as 5.199999809265137. Values such as 12.5 and 17.625 are exact in binary and stay short.
INSTANTIATE_TEST_SUITE_P(SingleWidenedExactly, FormatNumberTest, testing::Values(
    FormatCase{5.2f, " 5.199999809265137 "}, FormatCase{12.35f, " 12.35000038146973 "},
    FormatCase{256.41f, " 256.4100036621094 "}, FormatCase{0.3f, " .300000011920929 "},
    FormatCase{0.0001f, " 9.999999747378752E-005 "},
    FormatCase{500.0f / 30.0f, " 16.66666603088379 "},
    FormatCase{500.0f / 120.0f, " 4.166666507720947 "}, FormatCase{17.625f, " 17.625 "},
    FormatCase{12.5f, " 12.5 "}, FormatCase{800.0f, " 800 "},
    FormatCase{FLT_MAX, " 3.402823466385289E+038 "}));

// -0.0 compares equal to 0.0 but has its sign bit set; the sign place must still be a blank.
INSTANTIATE_TEST_SUITE_P(ZeroOfEitherSign, FormatNumberTest, testing::Values(
    FormatCase{0.0L, " 0 "}, FormatCase{-0.0L, " 0 "}));

// Fixed form from 0.1 up to below 10^16, decided on the value before rounding.
INSTANTIATE_TEST_SUITE_P(FormBoundaries, FormatNumberTest, testing::Values(
    FormatCase{0.99L, " .99 "}, FormatCase{-0.99L, "-.99 "},
    FormatCase{std::nextafter(0.1L, 0.0L), " 1E-001 "},
    FormatCase{0.0999999999999999999L, " 1E-001 "},
    FormatCase{0.05L, " 5E-002 "}, FormatCase{0.01L, " 1E-002 "},
    FormatCase{roundTo2(0.09L), " 9E-002 "},
    FormatCase{0.999999999999999999L, " 1 "},
    FormatCase{9999999999999999.75L, " 10000000000000000 "},
    FormatCase{-9999999999999999.75L, "-10000000000000000 "},
    FormatCase{9999999999999998.0L, " 9999999999999998 "},
    FormatCase{1e16L, " 1E+016 "}, FormatCase{12345678901234567.0L, " 1.234567890123457E+016 "},
    FormatCase{123456789012345678.0L, " 1.234567890123457E+017 "},
    FormatCase{99999999999999999.0L, " 1E+017 "}));

// An exact half in the 17th digit goes to the even 16th digit.
INSTANTIATE_TEST_SUITE_P(HalfwayRoundsToEven, FormatNumberTest, testing::Values(
    FormatCase{1.0L + 0x1p-16L, " 1.000015258789062 "},
    FormatCase{1.0L + 3 * 0x1p-16L, " 1.000045776367188 "},
    FormatCase{9999999999999998.5L, " 9999999999999998 "},
    FormatCase{9999999999999999.5L, " 10000000000000000 "},
    FormatCase{1000000000000000.5L, " 1000000000000000 "},
    FormatCase{roundTo2(17.875L), " 17.88 "}));

// Whole numbers below 2^52 are taken digit for digit; from there the 16 digits rule.
INSTANTIATE_TEST_SUITE_P(WholeNumbers, FormatNumberTest, testing::Values(
    FormatCase{1.0L, " 1 "}, FormatCase{-1.0L, "-1 "}, FormatCase{1000.0L, " 1000 "},
    FormatCase{0x1p52L - 1, " 4503599627370495 "}, FormatCase{0x1p52L, " 4503599627370496 "},
    FormatCase{0x1p53L + 1, " 9007199254740993 "}));

// Exponents of 1000 and more are written with four digits.
INSTANTIATE_TEST_SUITE_P(ExtremeMagnitudes, FormatNumberTest, testing::Values(
    FormatCase{1e300L, " 1E+300 "}, FormatCase{1e-300L, " 1E-300 "},
    FormatCase{1e999L, " 1E+999 "}, FormatCase{1e1000L, " 1E+1000 "},
    FormatCase{1e-999L, " 1E-999 "}, FormatCase{1e-1000L, " 1E-1000 "},
    FormatCase{LDBL_MAX, " 1.189731495357232E+4932 "},
    FormatCase{-LDBL_MAX, "-1.189731495357232E+4932 "},
    FormatCase{LDBL_MIN, " 3.362103143112094E-4932 "},
    FormatCase{LDBL_TRUE_MIN, " 3.645199531882475E-4951 "}));

TEST(FormatNumber, GivesNoTextForInfinityOrNaN) {
    EXPECT_EQ(formatNumber(std::numeric_limits<Extended>::infinity()), std::nullopt);
    EXPECT_EQ(formatNumber(-std::numeric_limits<Extended>::infinity()), std::nullopt);
    EXPECT_EQ(formatNumber(std::numeric_limits<Extended>::quiet_NaN()), std::nullopt);
}

TEST(ExactDecimal, ExpandsEveryDigit) {
    EXPECT_EQ(exactDecimal(0.0L), "0");
    EXPECT_EQ(exactDecimal(0.125L), "0.125");
    EXPECT_EQ(exactDecimal(-17.625L), "17.625");
    EXPECT_EQ(exactDecimal(0x1p70L), "1180591620717411303424");
    EXPECT_EQ(exactDecimal(5.2f), "5.19999980926513671875");
    // The nearest Extended lies slightly above 0.1, which is why 0.1L is written in fixed form
    // while its lower neighbour becomes 1E-001.
    EXPECT_EQ(exactDecimal(0.1L),
              "0.1000000000000000000013552527156068805425093160010874271392822265625");
    // 2^-16445: 16445 places behind the point, 4950 zeros first, ending in 5.
    const std::string smallest = exactDecimal(LDBL_TRUE_MIN);
    EXPECT_EQ(smallest.size(), 2u + 16445u);
    EXPECT_EQ(smallest.substr(0, 2 + 4950), "0." + std::string(4950, '0'));
    // The 17th digit is a 6, so 16 digits round up to 3.645199531882475, the text expected for
    // LDBL_TRUE_MIN above.
    EXPECT_EQ(smallest.substr(2 + 4950, 17), "36451995318824746");
    EXPECT_EQ(smallest.back(), '5');
}

// Checks formatNumber against the oracle on `value`; gives whether they agree.
bool agreesWithOracle(Extended value) {
    const std::string expected = expectedNumberText(value);
    const std::optional<std::string> text = formatNumber(value);
    EXPECT_EQ(text.value_or("<no text>"), expected) << exactDecimal(value);
    // An empty optional never equals a string, so a missing text counts as a disagreement too.
    return text == expected;
}

class FormatAgainstOracle : public testing::Test {
protected:
    // The seed is fixed and GoogleTest builds a new fixture for each test, so a test draws the
    // same numbers whichever tests ran before it.
    std::mt19937_64 random{20240601};

    // A value with a random significand (leading bit set) and the given binary exponent.
    Extended withExponent(int exponent) {
        // Setting bit 63 puts the significand between 2^63 and 2^64 - 1; scaling by exponent - 63
        // then gives a value from 2^exponent up to 2^(exponent + 1). With exponent 0 and no other
        // bit set, that is 1.
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        return std::ldexp(static_cast<Extended>(significand), exponent - 63);
    }
};

TEST_F(FormatAgainstOracle, RandomBitPatternsOverTheWholeRange) {
    // The lower bound reaches 64 binary places below LDBL_MIN, into the subnormal values, down to
    // 2^-16445. The upper bound is the largest exponent that stays finite.
    std::uniform_int_distribution<int> exponent(LDBL_MIN_EXP - 64, LDBL_MAX_EXP - 1);
    for (int i = 0; i < 400; ++i) {
        const Extended value = withExponent(exponent(random));
        if (!agreesWithOracle(random() % 2 == 0 ? value : -value)) break;
    }
}

TEST_F(FormatAgainstOracle, RandomValuesOfTheUsualSizes) {
    // From about 1E-6 to 2E18, so the draws fall on both sides of 0.1 and of 10^16, where the form
    // changes.
    std::uniform_int_distribution<int> exponent(-20, 60);
    for (int i = 0; i < 3000; ++i) {
        const Extended value = withExponent(exponent(random));
        if (!agreesWithOracle(value)) break;
        // Rounding to a Single and widening it again gives a value with at most 24 significant
        // bits, a different kind of input from the full 64.
        if (!agreesWithOracle(static_cast<Single>(value))) break;
    }
}

TEST_F(FormatAgainstOracle, NeighboursOfPowersOfTen) {
    for (int power = -4950; power <= 4932; power += (power > -40 && power < 40) ? 1 : 97) {
        SCOPED_TRACE(power);
        const Extended nearest = std::pow(10.0L, static_cast<Extended>(power));
        Extended below = nearest;
        Extended above = nearest;
        for (int step = 0; step < 3; ++step) {
            // Stepping towards 0 and towards LDBL_MAX keeps the neighbours from turning negative
            // or infinite. At 10^-4950, less than three times the smallest Extended, the walk down
            // ends at 0.
            below = std::nextafter(below, 0.0L);
            above = std::nextafter(above, LDBL_MAX);
            if (!agreesWithOracle(below) || !agreesWithOracle(above)) return;
        }
        if (!agreesWithOracle(nearest)) return;
    }
}

// m * 2^-(16 - d) with m odd, between 10^d and 10^(d+1), has exactly 17 significant digits,
// the last a 5: an exact half in the 16th digit.
TEST_F(FormatAgainstOracle, ExactHalvesInTheSixteenthDigit) {
    for (int decade = -6; decade <= 15; ++decade) {
        SCOPED_TRACE(decade);
        // Gives 10^power * 2^(16 - decade) cut to a whole number, the limit for m. For decade 0
        // the limits are 65536 and 655360, and m = 65537 gives 1.0000152587890625.
        const auto bound = [decade](int power) {
            return static_cast<std::uint64_t>(
                std::ldexp(std::pow(10.0L, static_cast<Extended>(power)), 16 - decade));
        };
        std::uniform_int_distribution<std::uint64_t> pick(bound(decade) + 1, bound(decade + 1) - 1);
        for (int i = 0; i < 20; ++i) {
            // An even m would cancel against the power of two and leave fewer than 17 digits, so
            // the lowest bit is forced on.
            const auto odd = static_cast<Extended>(pick(random) | 1u);
            const Extended value = std::ldexp(odd, decade - 16);
            std::string digits = exactDecimal(value);
            // Only significant digits may be counted, so the point goes first and then the zeros
            // that lead a value below 1.
            digits.erase(digits.find('.'), 1);
            digits.erase(0, digits.find_first_not_of('0'));
            // These two checks are about the test's own input: unless the value is an exact half,
            // agreement would say nothing about rounding to even.
            ASSERT_EQ(digits.size(), 17u) << exactDecimal(value);
            ASSERT_EQ(digits.back(), '5');
            if (!agreesWithOracle(value)) return;
        }
    }
}

}  // namespace
}  // namespace rhombic
