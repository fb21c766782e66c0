// The number text: worked examples, form boundaries, rounding, and generated values checked
// against the exact decimal expansion.
#include "numbers/number_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "support/exact_decimal.hpp"
#include "support/extended_values.hpp"
#include "support/x87_oracle.hpp"

namespace rhombic {
namespace {

// Pins the text that formatNumber gives for an Extended, first against fixed strings and then
// against values worked out by other means. A FormatCase pairs a value with its complete text,
// blanks included, and one parameterized test runs every table of them. The FormatAgainstOracle
// tests instead generate values, or take them from tables of near halves, and mostly pass them to
// agreesWithOracle, which compares formatNumber with expectedNumberText. It reports a mismatch and
// also returns it, so that loops can stop at the first bad value. Where the x87 oracle is
// available, the C library's own rounding, brought into shape by numberText, is a further
// reference.
struct FormatCase {
    Extended value;
    std::string_view text;
};

// GoogleTest calls this to describe a failing parameter. exactDecimal leaves out the sign, so a
// case for -0.5 prints as 0.5 and only the quoted text shows the minus; the quotes also make the
// leading and trailing blanks visible.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << exactDecimal(c.value) << " -> \"" << c.text << "\"";
}

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, GivesTheExactText) {
    // A missing text becomes "<no text>", which no case expects, so it fails with a readable
    // message and the empty optional is never dereferenced.
    EXPECT_EQ(formatNumber(GetParam().value).value_or("<no text>"), GetParam().text);
}

// The text starts with a blank or a minus and ends with a blank. A zero before the point is
// dropped, as in .5, and an exponent has at least three digits. 0.0001 lies below 0.1 and so
// becomes 1E-004, but roundTo2 turns it into 0 first.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, FormatNumberTest, testing::Values(
    FormatCase{9.0_x, " 9 "}, FormatCase{23.0_x, " 23 "}, FormatCase{55.0_x, " 55 "},
    FormatCase{104.0_x, " 104 "}, FormatCase{800.0_x, " 800 "}, FormatCase{0x1.4cccccccccccccccp+2_x, " 5.2 "},
    FormatCase{0x1.8b33333333333334p+3_x, " 12.35 "}, FormatCase{roundTo2(17.625_x), " 17.62 "},
    FormatCase{17.625_x, " 17.625 "}, FormatCase{43.5_x, " 43.5 "}, FormatCase{12.5_x, " 12.5 "},
    FormatCase{0x1.0068f5c28f5c28f6p+8_x, " 256.41 "}, FormatCase{0.5_x, " .5 "}, FormatCase{0x1.999999999999999ap-4_x, " .1 "},
    FormatCase{1234567.0_x, " 1234567 "}, FormatCase{12345678.0_x, " 12345678 "},
    FormatCase{0x1.a36e2eb1c432ca58p-14_x, " 1E-004 "}, FormatCase{0.0_x, " 0 "}, FormatCase{roundTo2(0x1.a36e2eb1c432ca58p-14_x), " 0 "},
    FormatCase{-3.0_x, "-3 "}, FormatCase{-0.5_x, "-.5 "}, FormatCase{2.5e16_x, " 2.5E+016 "}));

// A widened Single keeps its exact binary value, so its error shows within 16 digits. 0.3f is
// 0.300000011920928955078125; its first 16 digits, 3000000119209289, round up to 3000000119209290,
// and the trailing zero is dropped, which leaves .300000011920929.
INSTANTIATE_TEST_SUITE_P(SingleWidenedExactly, FormatNumberTest, testing::Values(
    FormatCase{widen(5.2f), " 5.199999809265137 "}, FormatCase{widen(12.35f), " 12.35000038146973 "},
    FormatCase{widen(256.41f), " 256.4100036621094 "}, FormatCase{widen(0.3f), " .300000011920929 "},
    FormatCase{widen(0.0001f), " 9.999999747378752E-005 "},
    FormatCase{widen(500.0f / 30.0f), " 16.66666603088379 "},
    FormatCase{widen(500.0f / 120.0f), " 4.166666507720947 "}, FormatCase{widen(17.625f), " 17.625 "},
    FormatCase{widen(12.5f), " 12.5 "}, FormatCase{widen(800.0f), " 800 "},
    FormatCase{widen(FLT_MAX), " 3.402823466385289E+038 "}));

// A negative zero must lose its sign: it gets the leading blank, not a minus.
INSTANTIATE_TEST_SUITE_P(ZeroOfEitherSign, FormatNumberTest, testing::Values(
    FormatCase{0.0_x, " 0 "}, FormatCase{-0.0_x, " 0 "}));

// Fixed form from 0.1 up to below 10^16, decided on the value before rounding.
INSTANTIATE_TEST_SUITE_P(FormBoundaries, FormatNumberTest, testing::Values(
    FormatCase{0x1.fae147ae147ae148p-1_x, " .99 "}, FormatCase{-0x1.fae147ae147ae148p-1_x, "-.99 "},
    FormatCase{nextDown(0x1.999999999999999ap-4_x), " 1E-001 "},   // below 0.1
    FormatCase{0x1.999999999999997cp-4_x, " 1E-001 "},   // 0.0999999999999999999
    FormatCase{0x1.999999999999999ap-5_x, " 5E-002 "}, FormatCase{0x1.47ae147ae147ae14p-7_x, " 1E-002 "},
    FormatCase{roundTo2(0x1.70a3d70a3d70a3d8p-4_x), " 9E-002 "},
    FormatCase{0x1.ffffffffffffffdcp-1_x, " 1 "},   // 0.999999999999999999
    FormatCase{9999999999999999.75_x, " 10000000000000000 "},
    FormatCase{-9999999999999999.75_x, "-10000000000000000 "},
    FormatCase{9999999999999998.0_x, " 9999999999999998 "},
    FormatCase{1e16_x, " 1E+016 "}, FormatCase{12345678901234567.0_x, " 1.234567890123457E+016 "},
    FormatCase{123456789012345678.0_x, " 1.234567890123457E+017 "},
    FormatCase{99999999999999999.0_x, " 1E+017 "}));

// An exact half in the 17th digit goes to the even 16th digit.
INSTANTIATE_TEST_SUITE_P(HalfwayRoundsToEven, FormatNumberTest, testing::Values(
    FormatCase{1.0_x + 0x1p-16_x, " 1.000015258789062 "},
    FormatCase{1.0_x + 3 * 0x1p-16_x, " 1.000045776367188 "},
    FormatCase{9999999999999998.5_x, " 9999999999999998 "},
    FormatCase{9999999999999999.5_x, " 10000000000000000 "},
    FormatCase{1000000000000000.5_x, " 1000000000000000 "},
    FormatCase{roundTo2(17.875_x), " 17.88 "}));

// Whole numbers below 2^52 are taken digit for digit; from there the 16 digits rule.
INSTANTIATE_TEST_SUITE_P(WholeNumbers, FormatNumberTest, testing::Values(
    FormatCase{1.0_x, " 1 "}, FormatCase{-1.0_x, "-1 "}, FormatCase{1000.0_x, " 1000 "},
    FormatCase{0x1p52_x - 1, " 4503599627370495 "}, FormatCase{0x1p52_x, " 4503599627370496 "},
    FormatCase{0x1p53_x + 1, " 9007199254740993 "}));

// Exponents of 1000 and more are written with four digits.
INSTANTIATE_TEST_SUITE_P(ExtremeMagnitudes, FormatNumberTest, testing::Values(
    FormatCase{0x1.7e43c8800759ba5ap+996_x, " 1E+300 "}, FormatCase{0x1.56e1fc2f8f358d94p-997_x, " 1E-300 "},
    FormatCase{0x1.85af832961fc467p+3318_x, " 1E+999 "}, FormatCase{0x1.e71b63f3ba7b580ap+3321_x, " 1E+1000 "},
    FormatCase{0x1.505a6bd5a58b3302p-3319_x, " 1E-999 "}, FormatCase{0x1.0d152311513c28cep-3322_x, " 1E-1000 "},
    FormatCase{largestExtended, " 1.189731495357232E+4932 "},
    FormatCase{-largestExtended, "-1.189731495357232E+4932 "},
    FormatCase{smallestNormal, " 3.362103143112094E-4932 "},
    FormatCase{smallestDenormal, " 3.645199531882475E-4951 "}));

// Values without a decimal expansion give an empty optional, whatever their sign, so callers have
// to handle the absence of a text.
TEST(FormatNumber, GivesNoTextForInfinityOrNaN) {
    EXPECT_EQ(formatNumber(infinity), std::nullopt);
    EXPECT_EQ(formatNumber(-infinity), std::nullopt);
    EXPECT_EQ(formatNumber(quietNaN), std::nullopt);
}

// Checks the helper that the failure messages and the exact-halves test rely on. It gives all
// digits without rounding and ignores the sign, as -17.625 shows.
TEST(ExactDecimal, ExpandsEveryDigit) {
    EXPECT_EQ(exactDecimal(0.0_x), "0");
    EXPECT_EQ(exactDecimal(0.125_x), "0.125");
    EXPECT_EQ(exactDecimal(-17.625_x), "17.625");
    EXPECT_EQ(exactDecimal(0x1p70_x), "1180591620717411303424");
    EXPECT_EQ(exactDecimal(widen(5.2f)), "5.19999980926513671875");
    EXPECT_EQ(exactDecimal(0x1.999999999999999ap-4_x),
              "0.1000000000000000000013552527156068805425093160010874271392822265625");
    // 2^-16445: 16445 places behind the point, 4950 zeros first, ending in 5.
    const std::string smallest = exactDecimal(smallestDenormal);
    // The 2 stands for the characters "0." in front of the 16445 places.
    EXPECT_EQ(smallest.size(), 2u + 16445u);
    EXPECT_EQ(smallest.substr(0, 2 + 4950), "0." + std::string(4950, '0'));
    // These 17 digits tie in with the formatter's table: 3645199531882474 followed by a 6 rounds
    // up to the 3.645199531882475E-4951 expected there. The 4950 zeros put the first digit at
    // place 4951, hence the exponent.
    EXPECT_EQ(smallest.substr(2 + 4950, 17), "36451995318824746");
    EXPECT_EQ(smallest.back(), '5');
}

// Checks formatNumber against the oracle on `value`; gives whether they agree.
bool agreesWithOracle(Extended value) {
    const std::string expected = expectedNumberText(value);
    const std::optional<std::string> text = formatNumber(value);
    // EXPECT_EQ does not leave the function, so the result below still reaches the caller. The
    // exact expansion, which can run to thousands of digits, is only built when the comparison
    // fails.
    EXPECT_EQ(text.value_or("<no text>"), expected) << exactDecimal(value);
    // An empty optional never equals a string, so a missing text counts as a disagreement.
    return text == expected;
}

// The binary exponents of the smallest denormal and of the largest value: 2^e <= |x|.
constexpr int lowestExponent = -16445;
constexpr int highestExponent = 16383;

class FormatAgainstOracle : public testing::Test {
protected:
    // The seed is fixed and GoogleTest builds a new fixture for each test, so each one draws the
    // same values on every run, whichever other tests run. An extra draw changes all values after
    // it in that test.
    std::mt19937_64 random{20240601};

    // A value with a random significand (leading bit set) and the given binary exponent.
    Extended withExponent(int exponent) {
        // With bit 63 set the significand lies from 2^63 up to below 2^64. Scaling it by
        // 2^(exponent - 63) therefore gives a value from 2^exponent up to below 2^(exponent + 1).
        // Under 2^-16382 the values are denormal and cannot hold all 64 bits.
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        return timesPowerOfTwo(Extended::fromUnsigned(significand), exponent - 63);
    }
};

TEST_F(FormatAgainstOracle, RandomBitPatternsOverTheWholeRange) {
    std::uniform_int_distribution<int> exponent(lowestExponent, highestExponent);
    for (int i = 0; i < 400; ++i) {
        const Extended value = withExponent(exponent(random));
        // The value is drawn in its own statement before the sign, which keeps the order of draws,
        // and so the values, the same for every compiler.
        if (!agreesWithOracle(random() % 2 == 0 ? value : -value)) break;
    }
}

TEST_F(FormatAgainstOracle, RandomValuesOfTheUsualSizes) {
    // From about 1E-6 to 2E18, so the values fall on both sides of 0.1 and 10^16, where the form
    // changes, and of 2^52, where whole numbers start to follow the 16-digit rule.
    std::uniform_int_distribution<int> exponent(-20, 60);
    for (int i = 0; i < 3000; ++i) {
        const Extended value = withExponent(exponent(random));
        if (!agreesWithOracle(value)) break;
        // The same value cut to a Single and widened again has at most 24 significant bits, the
        // kind of value that single-precision storage yields.
        if (!agreesWithOracle(widen(value.toSingle()))) break;
    }
}

TEST_F(FormatAgainstOracle, NeighboursOfPowersOfTen) {
    // The powers taken one by one include -1 and 16, so both ends of the fixed form, 0.1 and
    // 10^16, are approached from either side.
    for (int power = -4950; power <= 4932; power += (power > -40 && power < 40) ? 1 : 97) {
        SCOPED_TRACE(power);
        const Extended nearest = nearestPowerOfTen(power);
        Extended below = nearest;
        Extended above = nearest;
        for (int step = 0; step < 3; ++step) {
            // Just below a power of ten the 16 digits can round up with a carry through all of
            // them, giving the power itself. At 10^-4950, about 2.74 times the smallest denormal,
            // the nearest value is 3 times that denormal, so the third step down reaches zero.
            below = nextDown(below);
            above = nextUp(above);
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
        // Gives the whole part of 10^power * 2^(16 - decade), which turns a limit on the value
        // into a limit on m. For decade -6 the limits are 4 and 41, so m is picked from 5 to 40.
        const auto bound = [decade](int power) {
            return wholePart(timesPowerOfTwo(nearestPowerOfTen(power), 16 - decade));
        };
        std::uniform_int_distribution<std::uint64_t> pick(bound(decade) + 1, bound(decade + 1) - 1);
        for (int i = 0; i < 20; ++i) {
            // Setting the lowest bit makes m odd, which the final 5 depends on: the digits are
            // those of m * 5^(16 - decade), and an even m would end them in 0. An even pick moves
            // up by one, at most to bound(decade + 1). In decade -6, m = 5 gives 5 * 2^-22 =
            // 0.0000011920928955078125, with 17 significant digits.
            const Extended odd = Extended::fromUnsigned(pick(random) | 1u);
            const Extended value = timesPowerOfTwo(odd, decade - 16);
            std::string digits = exactDecimal(value);
            // The point is always found, because an odd m times a negative power of two is never
            // whole; erasing at npos would throw.
            digits.erase(digits.find('.'), 1);
            digits.erase(0, digits.find_first_not_of('0'));
            ASSERT_EQ(digits.size(), 17u) << exactDecimal(value);
            ASSERT_EQ(digits.back(), '5');
            if (!agreesWithOracle(value)) return;
        }
    }
}

// Values whose 16-digit scaling lies just above or just below a whole number plus one half,
// found by tests/support/near_halves.py. Beside each, its distance from the half in units of
// the 128-bit product that rounds it: first those within the product's reach of 4 units
// (the digits come from big integers), then those just beyond it (from the product alone).
constexpr std::array<Extended, 24> justAboveAHalf{
    0x1.0dbe02b39476f652p+3806_x,      // +0.030
    0x1.4a3c5bac49c5b6f4p+4806_x,      // +0.036
    0x1.3eefd1e1a145bb66p-6044_x,      // +1.112
    0x1.45ce3ae591a6b0cap+14611_x,     // +1.369
    0x1.06be3b94f4b326eap-4752_x,      // +1.596
    0x1.6a572f574db97466p-2801_x,      // +1.690
    0x1.2244bbfb79a25fdap+3129_x,      // +1.717
    0x1.c9f69fd12f08e1bcp-3353_x,      // +1.729
    0x1.704cbcea38da4ba2p+11937_x,     // +2.379
    0x1.3a36dcf2fa6d1112p+10773_x,     // +2.419
    0x1.98b07c8558a74e28p-15193_x,     // +2.658
    0x1.3a36dcf2fa6d1112p+10772_x,     // +3.023
    0x1.d213ad20b892f784p+886_x,       // +4.063
    0x1.4257cfcc7bb46b54p-5608_x,      // +4.406
    0x1.caad8912452d5d9ap-131_x,       // +4.449
    0x1.8b3ffe349db35f5cp-347_x,       // +4.567
    0x1.a1c186d990cbe5d2p-15172_x,     // +4.656
    0x1.1bcc3d518e1c826cp-2333_x,      // +5.041
    0x1.d7e543029272e612p-3270_x,      // +5.934
    0x1.9da841b994ff16b4p+13402_x,     // +6.112
    0x1.2a05526f89894010p+1408_x,      // +6.237
    0x1.d213ad20b892f784p+887_x,       // +6.501
    0x1.e89769900ef2109cp+14976_x,     // +6.903
    0x1.a806a556ad149198p+10057_x,     // +7.087
};
// The counterpart of the table above: these values must keep their 16th digit, where those above
// must raise it. A product that is slightly off, or a near half taken for a tie, can turn either
// one the wrong way.
constexpr std::array<Extended, 24> justBelowAHalf{
    0x1.91aeea3a1f1bdc2cp-9251_x,      // -0.065
    0x1.e156d2cd18d94d56p-3665_x,      // -0.394
    0x1.40e48c88bb3b88e4p-3666_x,      // -0.526
    0x1.8ccb044a5ce41222p-13222_x,     // -0.689
    0x1.7f50214e6fb3c4eap+1605_x,      // -1.403
    0x1.19db8c4083db8972p+13483_x,     // -1.490
    0x1.78eeb9d7b513ffa8p-5047_x,      // -1.580
    0x1.d24126e446f138fep-15485_x,     // -2.001
    0x1.da4756aa6dd511a2p+13898_x,     // -2.802
    0x1.c8e00f49f409df18p-15277_x,     // -3.243
    0x1.a50a6a77a8933238p+15159_x,     // -3.322
    0x1.ce0a4888c087bb0ap+12267_x,     // -3.625
    0x1.f3652c154e4af8e8p-10505_x,     // -4.037
    0x1.3c2df9fcbb8a73f2p-3882_x,      // -4.053
    0x1.58ffd41ac41a2e56p-5356_x,      // -4.319
    0x1.c4ce51036d8eedccp-12405_x,     // -4.492
    0x1.768be10ffab83aaep-10502_x,     // -4.844
    0x1.56a80b7777076752p-15275_x,     // -4.865
    0x1.2356b5b31c096640p+16083_x,     // -5.270
    0x1.746d60fa5821fd5ap+15015_x,     // -5.289
    0x1.0611bca65016714ap-10967_x,     // -5.315
    0x1.8ee1cedbb0635bdcp-630_x,       // -5.587
    0x1.ce0a4888c087bb0ap+12268_x,     // -5.800
    0x1.111050a957eb6daap+1023_x,      // -5.802
};

TEST_F(FormatAgainstOracle, ValuesNextToAHalfInTheSixteenthDigit) {
    // The braces form a single std::initializer_list, so both arrays must have the same type.
    // Changing the size of one table means changing the other too.
    for (const auto& values : {justAboveAHalf, justBelowAHalf}) {
        for (const Extended value : values) {
            if (!agreesWithOracle(value) || !agreesWithOracle(-value)) return;
        }
    }
}

// The number text from the C library's "%.15Le": the exact value rounded to 16 digits, ties
// to even. Nothing for the digits 1.000000000000000, which may come from a carry that the
// text no longer shows, while the form is decided on the value before rounding.
std::optional<std::string> textByTheCLibrary([[maybe_unused]] Extended value) {
    // Without X87_ORACLE the buffer stays empty and there is nothing to take apart below, so
    // callers have to check X87_ORACLE first, as the test does.
    std::array<char, 48> buffer{};
#if X87_ORACLE
    std::snprintf(buffer.data(), buffer.size(), "%.15Le", toHardware(value));
#endif
    std::string_view text(buffer.data());   // "-1.234567890123457e+4931"
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::string digits(text.substr(0, 1));
    // With the sign gone, the first digit is at 0, the point at 1, the other 15 digits at 2 to 16,
    // the "e" at 17 and the signed exponent from 18 on.
    digits += text.substr(2, 15);
    // 9999999999999999.75 and 1e16 both print as 1.000000000000000e+16 here, yet formatNumber
    // writes the first as 10000000000000000 and the second as 1E+016.
    if (digits == "1000000000000000") return std::nullopt;
    const int exponent = std::stoi(std::string(text.substr(18)));
    // The 16 digits are passed as a whole number, so the exponent drops by the 15 places behind
    // the point: 1.234567890123457e+4931 becomes 1234567890123457 with exponent 4916.
    return numberText(negative, digits, exponent - 15);
}

TEST_F(FormatAgainstOracle, AgreesWithTheCLibraryOverTheWholeRange) {
    // X87_ORACLE is used in an expression as well as in #if, so it has to be defined as a number,
    // 0 included, on every platform.
    if (!X87_ORACLE) GTEST_SKIP() << "the C library's long double is the x87's on x86-64 only";
    std::uniform_int_distribution<int> exponent(lowestExponent, highestExponent);
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const Extended magnitude = withExponent(exponent(random));
        const Extended value = random() % 2 == 0 ? magnitude : -magnitude;
        const std::optional<std::string> expected = textByTheCLibrary(value);
        if (!expected) {
            // The result can be ignored: a mismatch is recorded as a failure, and HasFailure ends
            // the loop.
            agreesWithOracle(value);
            continue;
        }
        EXPECT_EQ(formatNumber(value).value_or("<no text>"), *expected) << exactDecimal(value);
    }
}

}  // namespace
}  // namespace rhombic
