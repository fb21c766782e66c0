// Reading typed lines: the decimal and "&" forms, their limits, and correct rounding.
#include "numbers/number_parse.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "support/extended_values.hpp"
#include "support/x87_oracle.hpp"

namespace rhombic {
namespace {

// Checks how parseNumber turns a typed line into an Extended, and what scanDecimal reports about a
// decimal's parts. Tables of ParseCase fix the accepted forms, the limits, and the lines that give
// 0, comparing both value and sign. Correct rounding is tested through expectNearest, which holds
// parseNumber against a big-integer result and, where available, strtold. Its lines are
// hand-picked, generated by randomLine inside the parser's limits, or taken from two tables of
// values lying very close to a half-way point. The last test looks at scanDecimal alone, including
// input that parseNumber turns into 0.
struct ParseCase {
    std::string_view line;
    Extended value;
};

// The quotes show where the line begins and ends, which matters for the empty line and for leading
// blanks.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << "\"" << c.line << "\""; }

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsTheValue) {
    const Extended value = parseNumber(GetParam().line);
    EXPECT_EQ(value, GetParam().value);
    // The sign is checked apart from the value because of zero: "-0" must give a negative zero,
    // but a lone "-" a positive one.
    EXPECT_EQ(value.signBit(), GetParam().value.signBit());
}

INSTANTIATE_TEST_SUITE_P(DecimalLines, ParseNumberTest, testing::Values(
    ParseCase{"", 0.0_x}, ParseCase{"  12.5", 12.5_x}, ParseCase{"12.5 MHz", 12.5_x},
    ParseCase{"1,5", 1.0_x}, ParseCase{"1 000", 1.0_x}, ParseCase{"abc", 0.0_x},
    ParseCase{"-5", -5.0_x}, ParseCase{".5", 0.5_x}, ParseCase{"5.", 5.0_x}, ParseCase{".", 0.0_x},
    ParseCase{"+", 0.0_x}, ParseCase{"-", 0.0_x}, ParseCase{"1E3", 1000.0_x},
    ParseCase{"1e3", 1000.0_x}, ParseCase{"1D3", 1000.0_x}, ParseCase{"1d3", 1000.0_x},
    ParseCase{"2.5d-1", 0.25_x}, ParseCase{"1E", 0.0_x}, ParseCase{"1E+", 0.0_x},
    ParseCase{"1E5X", 100000.0_x}));

// The digits form a 16-bit pattern that is read as signed: &HFFFF is 65535 - 65536 = -1, and
// &H10000 needs a 17th bit and gives 0. Without a base letter the digits are octal, so &17 is 8 +
// 7 = 15.
INSTANTIATE_TEST_SUITE_P(RadixLines, ParseNumberTest, testing::Values(
    ParseCase{"&H1F", 31.0_x}, ParseCase{"&h1f", 31.0_x}, ParseCase{"&O17", 15.0_x},
    ParseCase{"&Q17", 15.0_x}, ParseCase{"&17", 15.0_x}, ParseCase{"&B101", 5.0_x},
    ParseCase{"&H7FFF", 32767.0_x}, ParseCase{"&HFFFF", -1.0_x}, ParseCase{"&H10000", 0.0_x},
    ParseCase{"&HG", 0.0_x}, ParseCase{"&", 0.0_x}));

// At most 18 digits are taken, zeros included: 0.000000000000000001 has one before the point and
// 18 behind it, 19 in all, and gives 0. A line beyond a limit gives 0, not a rounded or infinite
// value.
INSTANTIATE_TEST_SUITE_P(LimitLines, ParseNumberTest, testing::Values(
    ParseCase{"123456789012345678", 123456789012345678.0_x},
    ParseCase{"1234567890123456789", 0.0_x}, ParseCase{"0.000000000000000001", 0.0_x},
    ParseCase{"1E306", 0x1.6c8e5ca239028e3cp+1016_x}, ParseCase{"1E307", 0.0_x}, ParseCase{"1E400", 0.0_x},
    ParseCase{"1E-306", 0x1.6789e3750f790d2ep-1017_x}));

// Blanks, signs and points beyond the typed-line table.
INSTANTIATE_TEST_SUITE_P(DecimalForm, ParseNumberTest, testing::Values(
    ParseCase{"\t\n 7", 7.0_x}, ParseCase{"+.5", 0.5_x}, ParseCase{"-.5", -0.5_x},
    ParseCase{"- 5", 0.0_x}, ParseCase{"--5", 0.0_x}, ParseCase{"+-5", 0.0_x},
    ParseCase{"-0", -0.0_x}, ParseCase{"1.2.3", 0x1.3333333333333334p+0_x}, ParseCase{"5.E2", 500.0_x},
    ParseCase{".E2", 0.0_x}, ParseCase{"1 E5", 1.0_x}, ParseCase{"1E-", 0.0_x},
    ParseCase{"1Ex", 0.0_x}, ParseCase{"1E+2", 100.0_x}, ParseCase{"1.5e-3", 0x1.89374bc6a7ef9db2p-10_x},
    ParseCase{"1E2.5", 100.0_x}, ParseCase{"007", 7.0_x}, ParseCase{"x5", 0.0_x},
    ParseCase{"-&H1F", 0.0_x}, ParseCase{"163.73", 0x1.4775c28f5c28f5c2p+7_x},
    ParseCase{"16.66666603088379", 0x1.0aaaaa0000000438p+4_x}, ParseCase{"0.3", 0x1.3333333333333334p-2_x}));

// Base letters in both cases, digits that end the number, and the signed 16-bit reading.
INSTANTIATE_TEST_SUITE_P(RadixForm, ParseNumberTest, testing::Values(
    ParseCase{"  &HA", 10.0_x}, ParseCase{"&o17", 15.0_x}, ParseCase{"&q17", 15.0_x},
    ParseCase{"&b101", 5.0_x}, ParseCase{"&B102", 2.0_x}, ParseCase{"&18", 1.0_x},
    ParseCase{"&O8", 0.0_x}, ParseCase{"&Hz", 0.0_x}, ParseCase{"&H8000", -32768.0_x},
    ParseCase{"&177777", -1.0_x}, ParseCase{"&200000", 0.0_x},
    ParseCase{"&B1111111111111111", -1.0_x}, ParseCase{"&B10000000000000000", 0.0_x},
    ParseCase{"&H0000000000001", 1.0_x}, ParseCase{"&H1F.5", 31.0_x}, ParseCase{"& 5", 0.0_x},
    ParseCase{"&-5", 0.0_x}));

// 18 digits with leading zeros counted; the effective exponent, the written one less the
// digits behind the point, from -306 to 306.
INSTANTIATE_TEST_SUITE_P(Boundaries, ParseNumberTest, testing::Values(
    ParseCase{"000000000000000001", 1.0_x}, ParseCase{"0000000000000000001", 0.0_x},
    ParseCase{"999999999999999999", 999999999999999999.0_x},
    ParseCase{".000000000000000001", 0x1.2725dd1d243aba0ep-60_x},
    ParseCase{"12345678901234567.8", 0x1.5ee2a2eb5a5c3e66p+53_x},
    ParseCase{"123456789012345678.9", 0.0_x},
    ParseCase{"1234567890123456789 and more", 0.0_x},
    ParseCase{"1E-306", 0x1.6789e3750f790d2ep-1017_x}, ParseCase{"1E-307", 0.0_x},
    ParseCase{"0.1E-305", 0x1.6789e3750f790d2ep-1017_x}, ParseCase{"0.1E-306", 0.0_x},
    ParseCase{"0.1E307", 0x1.6c8e5ca239028e3cp+1016_x}, ParseCase{"100000000000000000E290", 0x1.c7b1f3cac74331cap+1019_x},
    ParseCase{"999999999999999999E306", 0x1.3c33b72569c6373cp+1076_x},
    ParseCase{"100000000000000000E-324", 0.0_x}, ParseCase{"0E307", 0.0_x}));

// The exponent is read digit by digit and gives 0 once it passes 324, however long it is.
INSTANTIATE_TEST_SUITE_P(ExponentDigits, ParseNumberTest, testing::Values(
    ParseCase{"1E324", 0.0_x}, ParseCase{"1E325", 0.0_x}, ParseCase{"1E-324", 0.0_x},
    ParseCase{"1E-325", 0.0_x}, ParseCase{"0.00000000000000001E323", 0x1.6c8e5ca239028e3cp+1016_x},
    ParseCase{"0.00000000000000001E324", 0.0_x},
    ParseCase{"1E99999999999999999999999", 0.0_x},
    ParseCase{"1E00000000000000000000300", 0x1.7e43c8800759ba5ap+996_x},
    ParseCase{"1E-000000000000000000000001", 0x1.999999999999999ap-4_x}));

// Checks parseNumber against the nearest Extended worked out with big integers and, on
// x86-64, against glibc's strtold, which rounds correctly too.
void expectNearest(const std::string& line) {
    // Lines must keep to the parser's limits, 18 digits and an effective exponent from -306 to
    // 306. Past them parseNumber gives 0 by rule, which is not the nearest value. The exponent
    // letter has to be E, since strtold does not read D as one.
    const Extended expected = nearestDecimal(line);
    EXPECT_EQ(parseNumber(line), expected) << line;
#if X87_ORACLE
    // Compares strtold with the expected value, not with parseNumber, so a mistake in the
    // big-integer helper shows up as a failure of its own.
    EXPECT_EQ(fromHardware(std::strtold(line.c_str(), nullptr)), expected) << line;
#endif
}

TEST(ParseNumber, RoundsCorrectlyAtLargeAndSmallPowers) {
    // 1E28 is the first power of ten that a 64-bit significand cannot hold exactly: 5^27 fits in
    // 64 bits and 5^28 does not. The lines with a point stay within the limits too:
    // 1.79769313486231570E300 has 18 digits, 17 of them behind the point, so its effective
    // exponent is 283.
    for (const char* line : {"123456789012345678E-300", "123456789012345678E288",
                             "999999999999999999E-306", "999999999999999999E288",
                             "1E28", "1E-28", "3E-28", "7E50", "0.3E-100", "25E-30",
                             "1.79769313486231570E300", "4.94065645841246544E-280",
                             "184467440737095516E2", "922337203685477580E-40"}) {
        expectNearest(line);
    }
}

// Random digits (1 to 18 of them) with a point among them, and an exponent drawn from
// `exponents` for the value, which the line's exponent carries with the digits behind the point.
std::string randomLine(std::mt19937_64& random, std::uniform_int_distribution<int>& exponents) {
    // 18 is the most digits that parseNumber accepts; one more would give 0 and fail the
    // comparison.
    std::uniform_int_distribution<int> digitCount(1, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits;
    // The count is drawn once, in the loop's initializer. Leading zeros are possible and count as
    // digits.
    for (int n = digitCount(random); n > 0; --n) digits += static_cast<char>('0' + digit(random));
    const int fractionDigits =
        std::uniform_int_distribution<int>(0, static_cast<int>(digits.size()))(random);
    // The point may fall at either end: with no fraction digits the line reads like "123.E5", with
    // all of them behind it like ".123E5". Both are valid decimals.
    const std::size_t point = digits.size() - static_cast<std::size_t>(fractionDigits);
    std::string line = digits.substr(0, point);
    line += '.';
    line.append(digits, point);
    line += 'E';
    // Adding the fraction digits cancels what the parser subtracts, so the effective exponent is
    // exactly the one drawn. With 306 drawn and two digits behind the point the line says E308 and
    // is still in range. The largest exponent written is 306 + 18 = 324, the last one the parser
    // reads before giving 0.
    line += std::to_string(exponents(random) + fractionDigits);
    return line;
}

// Half of them with exponents up to 30, the sizes people type.
TEST(ParseNumber, AgreesWithStrtoldOnGeneratedNumbers) {
    // The fixed seed repeats the same lines on every run, so a failing line can be found again.
    std::mt19937_64 random(4711);
    std::uniform_int_distribution<int> wideExponent(-306, 306);
    std::uniform_int_distribution<int> narrowExponent(-30, 30);
    // expectNearest returns nothing, so the loop asks GoogleTest for recorded failures and stops
    // after the first bad line.
    for (int i = 0; i < 4000 && !testing::Test::HasFailure(); ++i) {
        // Even turns draw from the wide range and odd turns from the narrow one. Where X87_ORACLE
        // is 0, the lines are compared with the big-integer result only.
        expectNearest(randomLine(random, i % 2 == 0 ? wideExponent : narrowExponent));
    }
}

TEST(ParseNumber, AgreesWithStrtoldOverTheWholeRange) {
    std::mt19937_64 random(1806);
    // 613 exponents share 100000 lines, about 163 each, so every effective exponent in the range
    // can be expected to appear many times.
    std::uniform_int_distribution<int> exponent(-306, 306);
    for (int i = 0; i < 100000 && !testing::Test::HasFailure(); ++i) {
        const std::string line = randomLine(random, exponent);
        // Every second line is negated. Rounding to nearest is symmetric, so the sign must not
        // change the magnitude.
        expectNearest(i % 2 == 0 ? line : "-" + line);
    }
}

// 18-digit lines whose value lies just above or just below the half-way point between two
// neighbouring Extended values, found by tests/support/near_halves.py. Beside each, its
// distance from that point in units of the 128-bit product that rounds it: first those
// within the product's reach of 4 units (big integers round them), then those just beyond.
constexpr std::array<std::string_view, 24> justAboveAHalf{
    "138970962314917196E167",         // +0.376
    "779903783093111433E90",          // +0.420
    "522979681603962823E247",         // +0.443
    "260697810155464791E-155",        // +0.538
    "215657066561298441E-243",        // +0.720
    "964863784759916137E99",          // +0.781
    "384277814197717647E124",         // +0.928
    "802817194393251681E-275",        // +1.131
    "255704294127264597E-94",         // +1.205
    "159928323217079309E186",         // +1.370
    "899099965333388707E66",          // +1.423
    "298548679861317427E80",          // +1.469
    "470552872145920281E243",         // +4.012
    "352811249539858333E131",         // +4.056
    "594636001675003129E-194",        // +4.076
    "104912812089486735E-206",        // +4.204
    "373192960505323573E-127",        // +4.213
    "795720563744524543E261",         // +4.228
    "164728948437278129E84",          // +4.308
    "963232267681165953E-260",        // +4.388
    "720089646760917831E-91",         // +4.421
    "265527726438702509E-151",        // +4.446
    "557434775971732937E-139",        // +4.563
    "644036322013919341E254",         // +4.565
};
// These must round to the neighbour nearer zero, those above to the one farther from it. All have
// 18 digits and no point, so the written exponent is also the effective one. A new entry must keep
// its exponent from -306 to 306, or the parser gives 0.
constexpr std::array<std::string_view, 24> justBelowAHalf{
    "681608180475778561E-51",         // -0.041
    "898047831793433643E-249",        // -0.060
    "516132363334013459E-224",        // -0.111
    "528273152244053761E163",         // -0.132
    "180338448669218113E-96",         // -0.355
    "316478396589039333E284",         // -0.383
    "306759453314165231E116",         // -0.452
    "156495568350002039E-182",        // -0.466
    "697536586329508593E87",          // -0.467
    "852544716624954947E87",          // -0.571
    "898178778854797631E62",          // -0.690
    "129793572884985158E229",         // -0.806
    "243410636760533233E222",         // -4.038
    "874601204392060289E-229",        // -4.051
    "703985000567575657E305",         // -4.201
    "906336121210110273E-62",         // -4.214
    "725596697365143077E169",         // -4.283
    "129251213581381548E-120",        // -4.423
    "148257773645304434E278",         // -4.739
    "520714155390500363E-76",         // -4.820
    "753286767203847823E-230",        // -4.901
    "450697936065257103E133",         // -4.938
    "510877873225187261E205",         // -5.072
    "891829986892542157E-275",        // -5.116
};

TEST(ParseNumber, RoundsLinesNextToAHalfBetweenNeighbours) {
    // Both tables must have the same size, because the braces deduce one element type for the two
    // arrays.
    for (const auto& lines : {justAboveAHalf, justBelowAHalf}) {
        for (const std::string_view line : lines) {
            expectNearest(std::string(line));
            // append takes a string_view directly, whereas + between a string and a string_view is
            // not available in older C++ standards.
            expectNearest(std::string("-").append(line));
        }
    }
}

// Where a decimal ends and what it holds, as the command line's values are checked.
TEST(ScanDecimal, TellsWhereTheDecimalEndsAndWhatItHolds) {
    struct ScanCase {
        std::string_view text;
        // Counts the characters that belong to the decimal, sign and exponent included. Text
        // without a digit, such as "E5" or "-.", has length 0, even if it starts with a sign or a
        // point.
        std::size_t length;
        int digitCount;
        int fractionDigits;
        int exponent;
        // Set when an exponent letter has no digits after it. The letter and any sign still count
        // in the length, so "2.5d+" has length 5 with exponent 0.
        bool exponentDigitsMissing;
    };
    // The scan reports what is there and leaves the limits to its caller: 20 digits come back as a
    // count of 20, although parseNumber takes no more than 18. In "+007D-2" the leading zeros
    // count as digits, and the D works like an E.
    const ScanCase cases[] = {
        {"14.2", 4, 3, 1, 0, false},       {"-1.5E3 MHz", 6, 2, 1, 3, false},
        {"2.5d+", 5, 2, 1, 0, true},       {"7e", 2, 1, 0, 0, true},
        {".5", 2, 1, 1, 0, false},         {"5.", 2, 1, 0, 0, false},
        {"1.2.3", 3, 2, 1, 0, false},      {"+007D-2", 7, 3, 0, -2, false},
        {"E5", 0, 0, 0, 0, false},         {"-.", 0, 0, 0, 0, false},
        {"", 0, 0, 0, 0, false},           {"12345678901234567890", 20, 20, 0, 0, false},
    };
    for (const ScanCase& c : cases) {
        // Names the text in each failure, since the comparisons below show only numbers and flags.
        SCOPED_TRACE(c.text);
        const DecimalForm form = scanDecimal(c.text);
        EXPECT_EQ(form.length, c.length);
        EXPECT_EQ(form.digitCount, c.digitCount);
        EXPECT_EQ(form.fractionDigits, c.fractionDigits);
        EXPECT_EQ(form.exponent, c.exponent);
        EXPECT_EQ(form.exponentDigitsMissing, c.exponentDigitsMissing);
    }
    EXPECT_EQ(scanDecimal("-1.5E3").negative, true);
    // The digits come back as one whole number, without the point or the exponent.
    EXPECT_EQ(scanDecimal("1234").digits, 1234u);
    EXPECT_GT(scanDecimal("1E99999999999").exponent, 324);    // past the limit, not wrapped
    // The sign must survive an exponent too long to hold: a wrapped value could land inside the
    // range and be taken for a valid exponent.
    EXPECT_LT(scanDecimal("1E-99999999999").exponent, -324);
}

}  // namespace
}  // namespace rhombic
