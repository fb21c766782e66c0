// Reading typed lines: the decimal and "&" forms, their limits, and correct rounding.
#include "console/number_parse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

namespace rhombic {
namespace {

// Compares the Extended that parseNumber gives for a line with an expected one, taken either from
// a table row or from strtold. The tables cover what strtold can't judge: text after the number,
// radix forms, and limits beyond which the result is 0. The strtold tests cover rounding, with
// fixed lines and with generated ones that are built to stay inside those limits. Comparisons are
// exact, with no tolerance.
struct ParseCase {
    std::string_view line;
    // An expected 0 covers both a typed zero and a line that gives no number, as parseNumber
    // returns nothing that tells them apart.
    Extended value;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << "\"" << c.line << "\""; }

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsTheValue) {
    const Extended value = parseNumber(GetParam().line);
    EXPECT_EQ(value, GetParam().value);
    // -0.0 == 0.0 holds, so the comparison above can't see the sign of a zero. The row -0 must
    // keep its minus, while a lone - must give a plain 0.
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value));
}

// Reading stops at the first character that can't continue the number, so 12.5 MHz gives 12.5 and
// 1,5 gives 1. An exponent letter without digits is different: 1E gives 0, not the 1 before it.
INSTANTIATE_TEST_SUITE_P(DecimalLines, ParseNumberTest, testing::Values(
    ParseCase{"", 0.0L}, ParseCase{"  12.5", 12.5L}, ParseCase{"12.5 MHz", 12.5L},
    ParseCase{"1,5", 1.0L}, ParseCase{"1 000", 1.0L}, ParseCase{"abc", 0.0L},
    ParseCase{"-5", -5.0L}, ParseCase{".5", 0.5L}, ParseCase{"5.", 5.0L}, ParseCase{".", 0.0L},
    ParseCase{"+", 0.0L}, ParseCase{"-", 0.0L}, ParseCase{"1E3", 1000.0L},
    ParseCase{"1e3", 1000.0L}, ParseCase{"1D3", 1000.0L}, ParseCase{"1d3", 1000.0L},
    ParseCase{"2.5d-1", 0.25L}, ParseCase{"1E", 0.0L}, ParseCase{"1E+", 0.0L},
    ParseCase{"1E5X", 100000.0L}));

// The digits fill a signed 16-bit number: &HFFFF is 65535 - 65536 = -1, and &H10000 no longer fits
// and gives 0. Without a base letter the digits are octal, so &17 is 8 + 7 = 15.
INSTANTIATE_TEST_SUITE_P(RadixLines, ParseNumberTest, testing::Values(
    ParseCase{"&H1F", 31.0L}, ParseCase{"&h1f", 31.0L}, ParseCase{"&O17", 15.0L},
    ParseCase{"&Q17", 15.0L}, ParseCase{"&17", 15.0L}, ParseCase{"&B101", 5.0L},
    ParseCase{"&H7FFF", 32767.0L}, ParseCase{"&HFFFF", -1.0L}, ParseCase{"&H10000", 0.0L},
    ParseCase{"&HG", 0.0L}, ParseCase{"&", 0.0L}));

// The 0 before the point counts as a digit, so 0.000000000000000001 has 19 and gives 0, while the
// same number without that 0 has 18 and is read in the Boundaries rows.
INSTANTIATE_TEST_SUITE_P(LimitLines, ParseNumberTest, testing::Values(
    ParseCase{"123456789012345678", 123456789012345678.0L},
    ParseCase{"1234567890123456789", 0.0L}, ParseCase{"0.000000000000000001", 0.0L},
    ParseCase{"1E306", 1e306L}, ParseCase{"1E307", 0.0L}, ParseCase{"1E400", 0.0L},
    ParseCase{"1E-306", 1e-306L}));

// Blanks, signs and points beyond the typed-line table.
INSTANTIATE_TEST_SUITE_P(DecimalForm, ParseNumberTest, testing::Values(
    ParseCase{"\t\n 7", 7.0L}, ParseCase{"+.5", 0.5L}, ParseCase{"-.5", -0.5L},
    ParseCase{"- 5", 0.0L}, ParseCase{"--5", 0.0L}, ParseCase{"+-5", 0.0L},
    ParseCase{"-0", -0.0L}, ParseCase{"1.2.3", 1.2L}, ParseCase{"5.E2", 500.0L},
    ParseCase{".E2", 0.0L}, ParseCase{"1 E5", 1.0L}, ParseCase{"1E-", 0.0L},
    ParseCase{"1Ex", 0.0L}, ParseCase{"1E+2", 100.0L}, ParseCase{"1.5e-3", 0.0015L},
    ParseCase{"1E2.5", 100.0L}, ParseCase{"007", 7.0L}, ParseCase{"x5", 0.0L},
    ParseCase{"-&H1F", 0.0L}, ParseCase{"163.73", 163.73L},
    ParseCase{"16.66666603088379", 16.66666603088379L}, ParseCase{"0.3", 0.3L}));

// Base letters in both cases, digits that end the number, and the signed 16-bit reading.
INSTANTIATE_TEST_SUITE_P(RadixForm, ParseNumberTest, testing::Values(
    ParseCase{"  &HA", 10.0L}, ParseCase{"&o17", 15.0L}, ParseCase{"&q17", 15.0L},
    ParseCase{"&b101", 5.0L}, ParseCase{"&B102", 2.0L}, ParseCase{"&18", 1.0L},
    ParseCase{"&O8", 0.0L}, ParseCase{"&Hz", 0.0L}, ParseCase{"&H8000", -32768.0L},
    ParseCase{"&177777", -1.0L}, ParseCase{"&200000", 0.0L},
    ParseCase{"&B1111111111111111", -1.0L}, ParseCase{"&B10000000000000000", 0.0L},
    ParseCase{"&H0000000000001", 1.0L}, ParseCase{"&H1F.5", 31.0L}, ParseCase{"& 5", 0.0L},
    ParseCase{"&-5", 0.0L}));

// 18 digits with leading zeros counted; the effective exponent, the written one less the
// digits behind the point, from -306 to 306.
INSTANTIATE_TEST_SUITE_P(Boundaries, ParseNumberTest, testing::Values(
    ParseCase{"000000000000000001", 1.0L}, ParseCase{"0000000000000000001", 0.0L},
    ParseCase{"999999999999999999", 999999999999999999.0L},
    ParseCase{".000000000000000001", 1e-18L},
    ParseCase{"12345678901234567.8", 12345678901234567.8L},
    ParseCase{"123456789012345678.9", 0.0L},
    ParseCase{"1234567890123456789 and more", 0.0L},
    ParseCase{"1E-306", 1e-306L}, ParseCase{"1E-307", 0.0L},
    ParseCase{"0.1E-305", 1e-306L}, ParseCase{"0.1E-306", 0.0L},
    ParseCase{"0.1E307", 1e306L}, ParseCase{"100000000000000000E290", 1e307L},
    ParseCase{"999999999999999999E306", 999999999999999999e306L},
    ParseCase{"100000000000000000E-324", 0.0L}, ParseCase{"0E307", 0.0L}));

// The exponent is read digit by digit and gives 0 once it passes 324, however long it is.
INSTANTIATE_TEST_SUITE_P(ExponentDigits, ParseNumberTest, testing::Values(
    ParseCase{"1E324", 0.0L}, ParseCase{"1E325", 0.0L}, ParseCase{"1E-324", 0.0L},
    ParseCase{"1E-325", 0.0L}, ParseCase{"0.00000000000000001E323", 1e306L},
    ParseCase{"0.00000000000000001E324", 0.0L},
    ParseCase{"1E99999999999999999999999", 0.0L},
    ParseCase{"1E00000000000000000000300", 1e300L},
    ParseCase{"1E-000000000000000000000001", 0.1L}));

// Checks parseNumber against strtold, which rounds correctly to the nearest Extended.
void expectAsStrtold(const std::string& line) {
    // strtold knows neither the D exponent nor the & forms, and has wider limits than parseNumber,
    // so callers must pass plain decimal lines within 18 digits and the exponent range.
    const Extended expected = std::strtold(line.c_str(), nullptr);
    EXPECT_EQ(parseNumber(line), expected) << line;
}

// 10^27 is the last power of ten that fits a 64-bit significand exactly, as 5^28 exceeds 2^64.
// 1E28 and 1E-28 therefore lie just past the point where one exact power is enough.
TEST(ParseNumber, RoundsCorrectlyBeyondTheExactPowers) {
    for (const char* line : {"123456789012345678E-300", "123456789012345678E288",
                             "999999999999999999E-306", "999999999999999999E288",
                             "1E28", "1E-28", "3E-28", "7E50", "0.3E-100", "25E-30",
                             "1.79769313486231570E300", "4.94065645841246544E-280",
                             "184467440737095516E2", "922337203685477580E-40"}) {
        expectAsStrtold(line);
    }
}

// Random digits, point and effective exponent; half of them within the exact powers.
TEST(ParseNumber, AgreesWithStrtoldOnGeneratedNumbers) {
    std::mt19937_64 random(4711);
    std::uniform_int_distribution<int> digitCount(1, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> wideExponent(-306, 306);
    std::uniform_int_distribution<int> narrowExponent(-30, 30);
    // Stops after the first mismatch, so one broken rule doesn't report thousands of lines.
    for (int i = 0; i < 4000 && !testing::Test::HasFailure(); ++i) {
        std::string line;
        for (int n = digitCount(random); n > 0; --n) line += static_cast<char>('0' + digit(random));
        // Runs from 0, which puts the point behind the last digit, to the full length, which puts
        // it in front of the first. 12345 with 2 fraction digits becomes 123.45.
        const int fractionDigits =
            std::uniform_int_distribution<int>(0, static_cast<int>(line.size()))(random);
        line.insert(line.size() - static_cast<std::size_t>(fractionDigits), ".");
        // Even rounds draw from the whole accepted range, odd rounds from the small exponents.
        const int effective = i % 2 == 0 ? wideExponent(random) : narrowExponent(random);
        // The digits behind the point lower the effective exponent, so they are added back: 123.45
        // with effective 10 is written 123.45E12, which is 12345 * 10^10. The written exponent is
        // at most 306 + 18 = 324, the largest that parseNumber still reads.
        expectAsStrtold(line + "E" + std::to_string(effective + fractionDigits));
    }
}

}  // namespace
}  // namespace rhombic
