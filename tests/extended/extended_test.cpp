// The hard cases of Extended's arithmetic and conversions, each with the bits the x87 gives
// (tests/oracle runs the random millions against the hardware itself): ties, carries,
// cancellations, the ends of the range, signed zeros, NaNs and the patterns the x87 refuses.
#include "extended/extended.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <compare>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "support/extended_values.hpp"

namespace rhombic {
namespace {

constexpr Extended x(std::uint16_t signExponent, std::uint64_t significand) {
    return Extended::fromBits(signExponent, significand);
}

::testing::AssertionResult sameBits(Extended actual, Extended expected) {
    if (actual.signExponent() == expected.signExponent() &&
        actual.significand() == expected.significand()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << testing::PrintToString(actual) << ", expected "
                                         << testing::PrintToString(expected);
}

struct ArithmeticCase {
    char operation;
    Extended a;
    Extended b;
    Extended result;
};

void PrintTo(const ArithmeticCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.a) << " " << c.operation << " "
         << testing::PrintToString(c.b);
}

Extended apply(char operation, Extended a, Extended b) {
    switch (operation) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
    }
}

class ExtendedArithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(ExtendedArithmetic, GivesTheBitsOfTheX87) {
    const ArithmeticCase& c = GetParam();
    EXPECT_TRUE(sameBits(apply(c.operation, c.a, c.b), c.result));
}

INSTANTIATE_TEST_SUITE_P(TiesCarriesAndCancellation, ExtendedArithmetic, testing::Values(
    ArithmeticCase{'+', x(0x3fff, 0x8000000000000000), x(0x3fbf, 0x8000000000000000), x(0x3fff, 0x8000000000000000)},   // a tie: down to the even 1
    ArithmeticCase{'+', x(0x3fff, 0x8000000000000001), x(0x3fbf, 0x8000000000000000), x(0x3fff, 0x8000000000000002)},   // a tie: up to the even neighbour
    ArithmeticCase{'+', x(0x3fff, 0x8000000000000000), x(0x3fbf, 0x8000000000000001), x(0x3fff, 0x8000000000000001)},   // just past the tie: up
    ArithmeticCase{'-', x(0x3fff, 0x8000000000000000), x(0x3fbe, 0x8000000000000000), x(0x3fff, 0x8000000000000000)},   // a tie below 1, where the spacing halves
    ArithmeticCase{'-', x(0x3fff, 0x8000000000000000), x(0x3fbe, 0x8000000000000001), x(0x3ffe, 0xffffffffffffffff)},   // just past it: down to 1 - 2^-64
    ArithmeticCase{'-', x(0x3fff, 0x8000000000000001), x(0x3fff, 0x8000000000000000), x(0x3fc0, 0x8000000000000000)},   // cancellation, exact
    ArithmeticCase{'+', x(0x3fff, 0x8000000000000000), x(0xbffe, 0xffffffffffffffff), x(0x3fbf, 0x8000000000000000)},   // cancellation to 2^-64
    ArithmeticCase{'-', x(0x3fff, 0x8000000000000000), x(0x3f37, 0x8000000000000000), x(0x3fff, 0x8000000000000000)},   // far below: 1 stays
    ArithmeticCase{'+', x(0x3fff, 0xffffffffffffffff), x(0x3fbf, 0x8000000000000000), x(0x4000, 0x8000000000000000)},   // a carry into the next binade
    ArithmeticCase{'*', x(0x3fff, 0x8000000080000000), x(0x3fff, 0x8000000080000000), x(0x3fff, 0x8000000100000000)},   // 1 + 2^-31 + 2^-64: a tie, to even
    ArithmeticCase{'*', x(0x3fff, 0x8000000080000001), x(0x3fff, 0x8000000080000000), x(0x3fff, 0x8000000100000002)},   // past the tie: up
    ArithmeticCase{'*', x(0x3fff, 0xc000000000000001), x(0x3fff, 0xaaaaaaaaaaaaaaab), x(0x4000, 0x8000000000000001)},   // a product just past 2
    ArithmeticCase{'/', x(0x3fff, 0x8000000000000000), x(0x4000, 0xc000000000000000), x(0x3ffd, 0xaaaaaaaaaaaaaaab)},   // 1/3
    ArithmeticCase{'/', x(0x4000, 0x8000000000000000), x(0x4000, 0xc000000000000000), x(0x3ffe, 0xaaaaaaaaaaaaaaab)},   // 2/3
    ArithmeticCase{'/', x(0x3fff, 0xffffffffffffffff), x(0x3fff, 0xfffffffffffffffe), x(0x3fff, 0x8000000000000001)}));  // just above 1

INSTANTIATE_TEST_SUITE_P(DenormalsAndOverflow, ExtendedArithmetic, testing::Values(
    ArithmeticCase{'+', x(0x7ffe, 0xffffffffffffffff), x(0x7fbe, 0x8000000000000000), x(0x7fff, 0x8000000000000000)},   // a tie at the largest value: to infinity
    ArithmeticCase{'+', x(0x7ffe, 0xffffffffffffffff), x(0x7fbd, 0xffffffffffffffff), x(0x7ffe, 0xffffffffffffffff)},   // just below that tie: the largest stays
    ArithmeticCase{'-', x(0x0001, 0x8000000000000000), x(0x0000, 0x0000000000000001), x(0x0000, 0x7fffffffffffffff)},   // the largest denormal
    ArithmeticCase{'+', x(0x0000, 0x4000000000000000), x(0x0000, 0x4000000000000000), x(0x0001, 0x8000000000000000)},   // two denormals make the smallest normal
    ArithmeticCase{'*', x(0x0001, 0x8000000000000000), x(0x3ffe, 0x8000000000000000), x(0x0000, 0x4000000000000000)},   // the smallest normal halved
    ArithmeticCase{'*', x(0x0000, 0x0000000000000001), x(0x3ffe, 0x8000000000000000), x(0x0000, 0x0000000000000000)},   // half the smallest denormal: a tie, to 0
    ArithmeticCase{'*', x(0x0000, 0x0000000000000001), x(0x3ffe, 0xc000000000000000), x(0x0000, 0x0000000000000001)},   // three quarters of it: up
    ArithmeticCase{'*', x(0x0000, 0x0000000000000003), x(0x3ffe, 0x8000000000000000), x(0x0000, 0x0000000000000002)},   // 1.5 smallest denormals: a tie, to 2
    ArithmeticCase{'*', x(0x0000, 0x7fffffffffffffff), x(0x3fff, 0x8000000000000001), x(0x0001, 0x8000000000000000)},   // the largest denormal rounded up to a normal
    ArithmeticCase{'*', x(0x0001, 0x8000000000000000), x(0x0001, 0x8000000000000000), x(0x0000, 0x0000000000000000)},   // far below the denormals: +0
    ArithmeticCase{'*', x(0x7ffe, 0xffffffffffffffff), x(0x3fff, 0x8000000000000001), x(0x7fff, 0x8000000000000000)},   // overflow to infinity
    ArithmeticCase{'*', x(0xfffe, 0xffffffffffffffff), x(0x4000, 0x8000000000000000), x(0xffff, 0x8000000000000000)},   // overflow to -infinity
    ArithmeticCase{'/', x(0x0000, 0x0000000000000001), x(0x4000, 0x8000000000000000), x(0x0000, 0x0000000000000000)},   // a tie below the smallest denormal
    ArithmeticCase{'/', x(0x0000, 0x0000000000000003), x(0x4000, 0x8000000000000000), x(0x0000, 0x0000000000000002)},   // 1.5 smallest denormals: to 2
    ArithmeticCase{'/', x(0x7ffe, 0xffffffffffffffff), x(0x3ffe, 0x8000000000000000), x(0x7fff, 0x8000000000000000)},   // overflow
    ArithmeticCase{'+', x(0x0000, 0x8000000000000001), x(0x0000, 0x0000000000000000), x(0x0001, 0x8000000000000001)},   // a pseudo-denormal comes out normal
    ArithmeticCase{'*', x(0x0000, 0x8000000000000001), x(0x3fff, 0x8000000000000000), x(0x0001, 0x8000000000000001)}));  // likewise times 1

INSTANTIATE_TEST_SUITE_P(ZerosAndInfinities, ExtendedArithmetic, testing::Values(
    ArithmeticCase{'-', x(0x4001, 0xa000000000000000), x(0x4001, 0xa000000000000000), x(0x0000, 0x0000000000000000)},   // x - x is +0
    ArithmeticCase{'+', x(0x8000, 0x0000000000000000), x(0x8000, 0x0000000000000000), x(0x8000, 0x0000000000000000)},   // -0 + -0 is -0
    ArithmeticCase{'+', x(0x8000, 0x0000000000000000), x(0x0000, 0x0000000000000000), x(0x0000, 0x0000000000000000)},   // -0 + +0 is +0
    ArithmeticCase{'-', x(0x8000, 0x0000000000000000), x(0x0000, 0x0000000000000000), x(0x8000, 0x0000000000000000)},   // -0 - +0 is -0
    ArithmeticCase{'*', x(0x8000, 0x0000000000000000), x(0x4001, 0xa000000000000000), x(0x8000, 0x0000000000000000)},   // -0 * 5 is -0
    ArithmeticCase{'+', x(0x7fff, 0x8000000000000000), x(0xfffe, 0xffffffffffffffff), x(0x7fff, 0x8000000000000000)},   // inf + finite
    ArithmeticCase{'/', x(0x3fff, 0x8000000000000000), x(0x0000, 0x0000000000000000), x(0x7fff, 0x8000000000000000)},   // 1/0 is +inf
    ArithmeticCase{'/', x(0xbfff, 0x8000000000000000), x(0x0000, 0x0000000000000000), x(0xffff, 0x8000000000000000)},   // -1/0 is -inf
    ArithmeticCase{'/', x(0x3fff, 0x8000000000000000), x(0x8000, 0x0000000000000000), x(0xffff, 0x8000000000000000)},   // 1/-0 is -inf
    ArithmeticCase{'/', x(0xbfff, 0x8000000000000000), x(0x7fff, 0x8000000000000000), x(0x8000, 0x0000000000000000)}));  // -1/inf is -0

INSTANTIATE_TEST_SUITE_P(NaNs, ExtendedArithmetic, testing::Values(
    ArithmeticCase{'-', x(0x7fff, 0x8000000000000000), x(0x7fff, 0x8000000000000000), x(0xffff, 0xc000000000000000)},   // inf - inf: the default NaN
    ArithmeticCase{'*', x(0x0000, 0x0000000000000000), x(0x7fff, 0x8000000000000000), x(0xffff, 0xc000000000000000)},   // 0 * inf
    ArithmeticCase{'/', x(0x0000, 0x0000000000000000), x(0x0000, 0x0000000000000000), x(0xffff, 0xc000000000000000)},   // 0/0
    ArithmeticCase{'/', x(0x7fff, 0x8000000000000000), x(0x7fff, 0x8000000000000000), x(0xffff, 0xc000000000000000)},   // inf/inf
    ArithmeticCase{'+', x(0x7fff, 0xc000000000000001), x(0x3fff, 0x8000000000000000), x(0x7fff, 0xc000000000000001)},   // a quiet NaN passes through
    ArithmeticCase{'+', x(0x3fff, 0x8000000000000000), x(0x7fff, 0x8000000000000001), x(0x7fff, 0xc000000000000001)},   // a signalling NaN comes out quiet
    ArithmeticCase{'+', x(0x7fff, 0xc000000000000001), x(0xffff, 0xc000000000000002), x(0xffff, 0xc000000000000002)},   // two quiet NaNs: the larger significand
    ArithmeticCase{'*', x(0x7fff, 0x8000000000000001), x(0xffff, 0xc000000000000002), x(0xffff, 0xc000000000000002)},   // quiet before signalling
    ArithmeticCase{'-', x(0x7fff, 0xc000000000000001), x(0xffff, 0xc000000000000001), x(0x7fff, 0xc000000000000001)},   // equal significands: the positive one
    ArithmeticCase{'-', x(0x3fff, 0x8000000000000000), x(0xffff, 0xc000000000000001), x(0xffff, 0xc000000000000001)},   // subtracting a NaN keeps its sign
    ArithmeticCase{'+', x(0x3fff, 0x4000000000000000), x(0x7fff, 0xc000000000000001), x(0xffff, 0xc000000000000000)},   // an unnormal: the default NaN
    ArithmeticCase{'/', x(0x7fff, 0x0000000000000000), x(0x3fff, 0x8000000000000000), x(0xffff, 0xc000000000000000)}));  // a pseudo-infinity likewise

struct NarrowingCase {
    Extended value;
    std::uint64_t bits;   // of the Single or the double
};

void PrintTo(const NarrowingCase& c, std::ostream* out) { *out << testing::PrintToString(c.value); }

class ToSingle : public testing::TestWithParam<NarrowingCase> {};
TEST_P(ToSingle, GivesTheNearestSingle) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(GetParam().value.toSingle()), GetParam().bits);
}
INSTANTIATE_TEST_SUITE_P(HardCases, ToSingle, testing::Values(
    NarrowingCase{x(0x3fff, 0x8000008000000000), 0x3f800000},   // a tie: down to the even 1
    NarrowingCase{x(0x3fff, 0x8000018000000000), 0x3f800002},   // a tie: up to the even neighbour
    NarrowingCase{x(0x3fff, 0x8000008000000001), 0x3f800001},   // just past a tie: up
    NarrowingCase{x(0x407e, 0xffffff8000000000), 0x7f800000},   // singleOverflowAt: a tie, up to infinity
    NarrowingCase{x(0x407e, 0xffffff7fffffffff), 0x7f7fffff},   // just below it: the largest Single
    NarrowingCase{x(0x3f69, 0x8000000000000000), 0x00000000},   // half the smallest denormal: to 0
    NarrowingCase{x(0x3f69, 0x8000000000002000), 0x00000001},   // just past it: the smallest denormal
    NarrowingCase{x(0x3f6a, 0xc000000000000000), 0x00000002},   // a tie between denormals: up to even
    NarrowingCase{x(0x3f80, 0xffffffffffffffff), 0x00800000},   // the largest denormal rounded up
    NarrowingCase{x(0xbc17, 0x8000000000000000), 0x80000000},   // far below: -0
    NarrowingCase{x(0xffff, 0xc123456789abcdef), 0xffc12345},   // a NaN keeps sign and top payload
    NarrowingCase{x(0x7fff, 0x8000000000000001), 0x7fc00000},   // a signalling NaN comes out quiet
    NarrowingCase{x(0x3fff, 0x4000000000000000), 0xffc00000}));  // an unnormal: the default NaN

class ToDouble : public testing::TestWithParam<NarrowingCase> {};
TEST_P(ToDouble, GivesTheNearestDouble) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(GetParam().value.toDouble()), GetParam().bits);
}
INSTANTIATE_TEST_SUITE_P(HardCases, ToDouble, testing::Values(
    NarrowingCase{x(0x3fff, 0x8000000000000400), 0x3ff0000000000000},   // a tie: down to the even 1
    NarrowingCase{x(0x3fff, 0x8000000000000c00), 0x3ff0000000000002},   // a tie: up
    NarrowingCase{x(0x43fe, 0xfffffffffffffc00), 0x7ff0000000000000},   // a tie past the largest: inf
    NarrowingCase{x(0x43fe, 0xfffffffffffffbff), 0x7fefffffffffffff},   // just below: the largest
    NarrowingCase{x(0x3bcc, 0x8000000000000000), 0x0000000000000000},   // half the smallest denormal
    NarrowingCase{x(0x3bcd, 0xc000000000000000), 0x0000000000000002},   // a tie between denormals
    NarrowingCase{x(0x3c00, 0xfffffffffffff800), 0x0010000000000000},   // the largest denormal rounded up
    NarrowingCase{x(0x7fff, 0xc000000000000801), 0x7ff8000000000001}));  // a NaN's top payload bits

struct UnaryCase {
    Extended value;
    Extended result;
};

void PrintTo(const UnaryCase& c, std::ostream* out) { *out << testing::PrintToString(c.value); }

class RoundToInteger : public testing::TestWithParam<UnaryCase> {};
TEST_P(RoundToInteger, GivesTheNearestIntegerTiesToEven) {
    EXPECT_TRUE(sameBits(roundToInteger(GetParam().value), GetParam().result));
}
INSTANTIATE_TEST_SUITE_P(HardCases, RoundToInteger, testing::Values(
    UnaryCase{x(0x3ffe, 0x8000000000000000), x(0x0000, 0x0000000000000000)},   // 0.5: down to 0
    UnaryCase{x(0x3fff, 0xc000000000000000), x(0x4000, 0x8000000000000000)},   // 1.5: up to 2
    UnaryCase{x(0x4000, 0xa000000000000000), x(0x4000, 0x8000000000000000)},   // 2.5: down to 2
    UnaryCase{x(0xbffe, 0x8000000000000000), x(0x8000, 0x0000000000000000)},   // -0.5 gives -0
    UnaryCase{x(0xbffd, 0x8000000000000000), x(0x8000, 0x0000000000000000)},   // -0.25 gives -0
    UnaryCase{x(0x3ffe, 0xffffffffffffffff), x(0x3fff, 0x8000000000000000)},   // just below 1
    UnaryCase{x(0x403d, 0x8000000000000001), x(0x403d, 0x8000000000000000)},   // 2^62 + 0.5: to even
    UnaryCase{x(0x403d, 0xffffffffffffffff), x(0x403e, 0x8000000000000000)},   // 2^63 - 0.5: up
    UnaryCase{x(0x0000, 0x0000000000000001), x(0x0000, 0x0000000000000000)},   // the smallest denormal
    UnaryCase{x(0xc062, 0xc9f2c9cd04674edf), x(0xc062, 0xc9f2c9cd04674edf)},   // -1e30: whole already
    UnaryCase{x(0x7fff, 0x8000000000000001), x(0x7fff, 0xc000000000000001)}));  // a NaN comes out quiet

// Loading is exact; a signalling NaN comes in quiet, as the x87 loads it.
TEST(ExtendedLoading, TakesSinglesDoublesAndIntegersExactly) {
    EXPECT_TRUE(sameBits(Extended::fromDouble(0.1), x(0x3ffb, 0xccccccccccccd000)));
    EXPECT_TRUE(sameBits(Extended::fromDouble(-0.0), x(0x8000, 0)));
    EXPECT_TRUE(sameBits(Extended::fromDouble(std::numeric_limits<double>::denorm_min()),
                         x(0x3bcd, 0x8000000000000000)));
    EXPECT_TRUE(sameBits(Extended::fromDouble(std::numeric_limits<double>::infinity()),
                         x(0x7fff, 0x8000000000000000)));
    EXPECT_TRUE(sameBits(Extended::fromDouble(std::bit_cast<double>(0xfff0000000000001)),
                         x(0xffff, 0xc000000000000800)));
    EXPECT_TRUE(sameBits(Extended::fromSingle(5.2f), x(0x4001, 0xa666660000000000)));
    EXPECT_TRUE(sameBits(Extended::fromSingle(std::numeric_limits<float>::denorm_min()),
                         x(0x3f6a, 0x8000000000000000)));
    EXPECT_TRUE(sameBits(Extended::fromSingle(std::bit_cast<float>(0x7f800001u)),
                         x(0x7fff, 0xc000010000000000)));
    EXPECT_TRUE(sameBits(Extended(0), x(0, 0)));
    EXPECT_TRUE(sameBits(Extended(-300), x(0xc007, 0x9600000000000000)));
    EXPECT_TRUE(sameBits(Extended(std::numeric_limits<int>::min()), x(0xc01e, 0x8000000000000000)));
    EXPECT_TRUE(sameBits(Extended::fromUnsigned(~std::uint64_t{0}), x(0x403e, 0xffffffffffffffff)));
}

// Comparisons are exact: -0 == +0, NaNs and unsupported patterns unordered, a pseudo-denormal
// equal to the normal of the same value.
TEST(ExtendedComparison, OrdersAsTheValuesDo) {
    const Extended nan = x(0x7fff, 0xc000000000000000);
    const Extended unnormal = x(0x3fff, 0x4000000000000000);
    EXPECT_TRUE(x(0x8000, 0) == x(0, 0));
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(nan <=> Extended(1), std::partial_ordering::unordered);
    EXPECT_EQ(unnormal <=> unnormal, std::partial_ordering::unordered);
    EXPECT_TRUE(x(0x0000, 0x8000000000000001) == x(0x0001, 0x8000000000000001));
    EXPECT_TRUE(x(0x0000, 0x7fffffffffffffff) < x(0x0001, 0x8000000000000000));
    EXPECT_TRUE(x(0x8000, 0x0000000000000001) < x(0x0000, 0));
    EXPECT_TRUE(Extended(-2) < Extended(-1));
    EXPECT_TRUE(x(0xffff, 0x8000000000000000) < x(0xfffe, 0xffffffffffffffff));
    EXPECT_TRUE(Extended(1) < x(0x7fff, 0x8000000000000000));
}

// What the program's constants need at compile time.
static_assert(Extended(1) < Extended::fromDouble(1.5) && Extended::fromSingle(2.0f) == Extended(2));
static_assert(-Extended(3) == Extended(-3) && abs(Extended(-3)) == Extended(3));
static_assert(Extended::fromUnsigned(std::uint64_t{1} << 63).signExponent() == 0x403e);
static_assert(Extended::fromDouble(3.14159).isFinite() && !Extended::fromDouble(3.14159).isNaN());
static_assert(std::numeric_limits<Extended>::infinity().isInfinite() &&
              std::numeric_limits<Extended>::quiet_NaN().isNaN() &&
              std::numeric_limits<Extended>::max() < std::numeric_limits<Extended>::infinity() &&
              std::numeric_limits<Extended>::denorm_min() < std::numeric_limits<Extended>::min());

TEST(ExtendedLayout, TakesApartAndPutsTogetherExactly) {
    for (const Extended value : {1.0_x, nearestPowerOfTen(-1), 3.0_x, largestExtended, smallestNormal,
                                 nearestPowerOfTen(-300), nearestPowerOfTen(4000)}) {
        SCOPED_TRACE(value.toDouble());
        const Unpacked binary = unpack(value);
        EXPECT_EQ(binary.significand >> 63, 1u);
        EXPECT_EQ(timesPowerOfTwo(Extended::fromUnsigned(binary.significand), binary.exponent), value);
        EXPECT_EQ(pack(binary), value);
        EXPECT_FALSE(binary.negative);
        EXPECT_TRUE(unpack(-value).negative);
        EXPECT_TRUE(sameBits(pack(unpack(-value)), -value));
    }
}

TEST(ExtendedLayout, DenormalsComeApartWithTheTopBitSet) {
    const Unpacked smallest = unpack(smallestDenormal);
    EXPECT_EQ(smallest.significand, std::uint64_t{1} << 63);
    EXPECT_EQ(smallest.exponent, -16445 - 63);
    const Unpacked largest = unpack(smallestNormal - smallestDenormal);
    EXPECT_EQ(largest.significand, ~std::uint64_t{0} << 1);
    EXPECT_EQ(largest.exponent, -16382 - 64);
}

}  // namespace
}  // namespace rhombic
