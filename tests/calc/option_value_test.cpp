// Option values: the program's decimal syntax only, read as a typed number is read, and
// both sides of each limit of a Single.
#include "calc/option_value.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "support/case_name.hpp"

namespace rhombic {
namespace {

// Feeds option texts to readOptionValue and checks what comes back: the problem for each row, and
// the stored Single only where the row expects no problem. One parameterised test body serves two
// tables, the first about which spellings are accepted, the second about sizes and digit counts.
// GoogleTest hands a row to the body through GetParam and shows it through PrintTo, and caseName
// is passed in to name the tests.
struct ValueCase {
    std::string_view name;
    std::string_view text;
    Single value;   // when problem is None
    ValueProblem problem;
};

// Must stay in the namespace of ValueCase, because GoogleTest finds it by argument-dependent
// lookup; without it a failure would show the row as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << "\"" << c.text << "\""; }

class ReadOptionValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ReadOptionValue, GivesTheStoredValueOrTheProblem) {
    const ValueCase& c = GetParam();
    const OptionValue read = readOptionValue(c.text);
    EXPECT_EQ(read.problem, c.problem);
    // Rows that expect a problem carry 0 as a filler, so the value is compared only where it has a
    // meaning. The comparison is exact: a Single one step away from the expected one fails.
    if (c.problem == ValueProblem::None) {
        EXPECT_EQ(read.value, c.value);
    }
}

// The text must be a number from end to end, so 14.2MHz and a trailing blank are refused although
// the number in front is good. Different spellings of one number must store the same Single:
// 142d-1 is 142 * 10^-1 and has to equal 14.2f exactly.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ReadOptionValue,
    testing::Values(ValueCase{"Whole", "14", 14.0f, ValueProblem::None},
                    ValueCase{"Point", "14.2", 14.2f, ValueProblem::None},
                    ValueCase{"PointFirst", ".5", 0.5f, ValueProblem::None},
                    ValueCase{"PointLast", "5.", 5.0f, ValueProblem::None},
                    ValueCase{"PlusSign", "+2", 2.0f, ValueProblem::None},
                    ValueCase{"ExponentE", "1.42E1", 14.2f, ValueProblem::None},
                    ValueCase{"ExponentLowerD", "142d-1", 14.2f, ValueProblem::None},
                    ValueCase{"SignedExponent", "2.5e+2", 250.0f, ValueProblem::None},
                    ValueCase{"Letters", "abc", 0, ValueProblem::NotDecimal},
                    ValueCase{"TrailingText", "14.2MHz", 0, ValueProblem::NotDecimal},
                    ValueCase{"TrailingBlank", "14.2 ", 0, ValueProblem::NotDecimal},
                    ValueCase{"TwoPoints", "1.2.3", 0, ValueProblem::NotDecimal},
                    ValueCase{"PointAlone", ".", 0, ValueProblem::NotDecimal},
                    ValueCase{"SignAlone", "-", 0, ValueProblem::NotDecimal},
                    ValueCase{"ExponentAlone", "E5", 0, ValueProblem::NotDecimal},
                    ValueCase{"SignedExponentWithoutDigits", "1E-", 0, ValueProblem::NotDecimal},
                    ValueCase{"Hexadecimal", "&H1F", 0, ValueProblem::NotDecimal},
                    ValueCase{"CLibraryHex", "0x1p4", 0, ValueProblem::NotDecimal},
                    ValueCase{"Infinity", "inf", 0, ValueProblem::NotDecimal}),
    caseName<ValueCase>);

// Some rows break two limits and fix which one is reported: -1E400 is NotPositive, not TooLarge.
// Digits are counted as written, so eighteen zeros and a 1 make 19 and are refused although the
// value is 1.
INSTANTIATE_TEST_SUITE_P(
    Limits, ReadOptionValue,
    testing::Values(
        ValueCase{"Zero", "0", 0, ValueProblem::NotPositive},
        ValueCase{"ZeroWithExponent", "0.000E5", 0, ValueProblem::NotPositive},
        ValueCase{"MinusZero", "-0", 0, ValueProblem::NotPositive},
        ValueCase{"Negative", "-14.2", 0, ValueProblem::NotPositive},
        ValueCase{"NegativeHuge", "-1E400", 0, ValueProblem::NotPositive},
        // 2^-149 is the smallest Single; half of it, 7.006E-46, rounds to even: to 0
        ValueCase{"JustBelowHalfTheSmallest", "7E-46", 0, ValueProblem::StoresAsZero},
        ValueCase{"JustAboveHalfTheSmallest", "7.1E-46", 0x1p-149f, ValueProblem::None},
        ValueCase{"BelowTheReadRange", "1E-400", 0, ValueProblem::StoresAsZero},
        ValueCase{"ManyDigitsBelowTheReadRange", "123456789012345678E-330", 0,
                  ValueProblem::StoresAsZero},
        // the largest Single is 3.40282347E38; from 3.40282357E38 on, a store overflows
        ValueCase{"LargestSingle", "3.4028235E38", 0x1.fffffep127f, ValueProblem::None},
        ValueCase{"JustBelowTheOverflow", "3.40282356E38", 0x1.fffffep127f, ValueProblem::None},
        ValueCase{"AtTheOverflow", "3.40282357E38", 0, ValueProblem::TooLarge},
        ValueCase{"AboveTheReadRange", "1E400", 0, ValueProblem::TooLarge},
        ValueCase{"FewDigitsAboveTheReadRange", "0.001E310", 0, ValueProblem::TooLarge},
        ValueCase{"EighteenDigits", "123456789012345678", 123456789012345678.0f,
                  ValueProblem::None},
        ValueCase{"NineteenDigits", "1234567890123456789", 0, ValueProblem::TooManyDigits},
        ValueCase{"NineteenWithLeadingZeros", "0000000000000000001", 0,
                  ValueProblem::TooManyDigits}),
    caseName<ValueCase>);

}  // namespace
}  // namespace rhombic
