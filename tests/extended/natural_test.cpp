// Natural numbers: each operation against 128-bit arithmetic, and rounded quotients of large ones.
#include "extended/natural.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <utility>

namespace rhombic {

__extension__ using Native128 = unsigned __int128;

// Readable failures: the length and the lowest 64 bits.
void PrintTo(const Natural& number, std::ostream* out) {
    *out << number.bitLength() << " bits";
    if (number.bitLength() <= 64) *out << ", " << number.low64();
}

namespace {

Native128 low128(const Natural& number) {
    return (Native128{number.bits64From(64)} << 64) | number.bits64From(0);
}

// A random value below 2^128 built as (a * factor) << shift, both as big and as Native128.
struct Operand {
    Natural big;
    Native128 wide;
};

Operand randomOperand(std::mt19937_64& random) {
    const auto lengthA = static_cast<int>(random() % 65);
    const auto lengthFactor = static_cast<int>(random() % 65);
    const std::uint64_t a = lengthA == 0 ? 0 : random() >> (64 - lengthA);
    const std::uint64_t factor = lengthFactor == 0 ? 0 : random() >> (64 - lengthFactor);
    const auto room = static_cast<unsigned>(129 - lengthA - lengthFactor);   // up to 2^128
    const auto shift = static_cast<int>(random() % room);
    Operand operand{Natural(a), (Native128{a} * factor) << shift};
    operand.big.multiply(factor);
    operand.big.shiftLeft(shift);
    return operand;
}

TEST(Natural, MatchesWideArithmeticOnRandomValues) {
    std::mt19937_64 random(99);
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        Operand a = randomOperand(random);
        Operand b = randomOperand(random);
        ASSERT_EQ(low128(a.big), a.wide);
        int expectedLength = 0;
        for (Native128 rest = a.wide; rest != 0; rest >>= 1) ++expectedLength;
        EXPECT_EQ(a.big.bitLength(), expectedLength);
        EXPECT_EQ(a.big.isZero(), a.wide == 0);
        if (expectedLength <= 64) {
            EXPECT_EQ(a.big.low64(), static_cast<std::uint64_t>(a.wide));
        }
        EXPECT_EQ(a.big < b.big, a.wide < b.wide);
        EXPECT_EQ(a.big == b.big, a.wide == b.wide);
        if (a.wide < b.wide) std::swap(a, b);
        a.big.subtract(b.big);
        EXPECT_EQ(low128(a.big), a.wide - b.wide);
    }
}

// As wide as the exact number text needs: every Extended scaled to 16 digits, any typed number.
constexpr int widestBits = 16896;

TEST(Natural, ShiftsAcrossLimbsAsFarAsTheNumberTextNeeds) {
    for (const int shift : {0, 1, 31, 32, 33, 64, 1000, widestBits - 64,
                            widestBits - 1}) {
        SCOPED_TRACE(shift);
        if (shift + 64 <= widestBits) {
            Natural ends(0x8000000000000001u);   // both end bits set
            ends.shiftLeft(shift);
            EXPECT_EQ(ends.bitLength(), shift + 64);
            EXPECT_EQ(ends.bits64From(shift), 0x8000000000000001u);
            EXPECT_EQ(ends.bits64From(shift + 1), 0x4000000000000000u);
        }
        Natural one(1);
        one.shiftLeft(shift);
        EXPECT_EQ(one.bitLength(), shift + 1);
        EXPECT_EQ(one.bits64From(shift), 1u);
        EXPECT_EQ(one.bits64From(shift > 0 ? shift - 1 : 0), shift > 0 ? 2u : 1u);
    }
    Natural zero;
    zero.shiftLeft(100);
    zero.multiplyPowerOfTen(50);
    EXPECT_TRUE(zero.isZero());
    EXPECT_EQ(zero.bitLength(), 0);
}

TEST(Natural, PowersOfTenAreExact) {
    Natural power(1);
    power.multiplyPowerOfTen(19);
    EXPECT_EQ(power.low64(), 10000000000000000000u);
    Natural stepwise(1);
    for (int n = 0; n < 400; ++n) stepwise.multiply(10);
    Natural atOnce(1);
    atOnce.multiplyPowerOfTen(400);
    EXPECT_EQ(atOnce, stepwise);
    Natural unchanged(12345);
    unchanged.multiplyPowerOfTen(0);
    EXPECT_EQ(unchanged, Natural(12345));
}

// Past six limbs a number moves to the heap; shrunk, it comes back in place with its value
// and grows from there again.
TEST(Natural, KeepsItsValueBetweenTheHeapAndInPlace) {
    Natural large(1);
    large.shiftLeft(640);               // eleven limbs, on the heap
    Natural belowIt(large);
    belowIt.subtract(Natural(1));       // 2^640 - 1: ten full limbs
    large.subtract(belowIt);
    EXPECT_EQ(large.bitLength(), 1);
    large.multiply(9);                  // back in place
    EXPECT_EQ(large, Natural(9));
    EXPECT_EQ(large.low64(), 9u);
    large.multiplyPowerOfTen(400);      // and out again
    Natural stepwise(9);
    for (int n = 0; n < 400; ++n) stepwise.multiply(10);
    EXPECT_EQ(large, stepwise);
}

// A natural number holding `value`; precondition: value < 2^127.
Natural fromWide(Native128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const auto low = static_cast<std::uint64_t>(value);
    if (low == 0) {
        Natural number(high);
        number.shiftLeft(64);
        return number;
    }
    // (high + 1) * 2^64 - (2^64 - low), as there is no addition
    Natural number(high + 1);
    number.shiftLeft(64);
    number.subtract(Natural(0 - low));
    return number;
}

struct QuotientCase {
    Native128 numerator;   // over 10, then both scaled by 10^389
    std::uint64_t whole;
    bool roundUp;
};

// Below, at and above the half, with an even and an odd whole part, up to 2^64 - 1.
TEST(DivideRounded, RoundsToNearestWithTiesToEven) {
    const Native128 maximum = UINT64_MAX;
    for (const QuotientCase c : {
             QuotientCase{100000000000, 10000000000, false},
             QuotientCase{100000000004, 10000000000, false},
             QuotientCase{100000000005, 10000000000, false},   // tie, even: stays
             QuotientCase{100000000015, 10000000001, true},    // tie, odd: up
             QuotientCase{100000000006, 10000000000, true},
             QuotientCase{maximum * 10 + 4, UINT64_MAX, false},
             QuotientCase{maximum * 10 + 5, UINT64_MAX, true},
             QuotientCase{maximum * 10 + 9, UINT64_MAX, true},
             QuotientCase{5, 0, false},
             QuotientCase{6, 0, true},
             QuotientCase{0, 0, false},
         }) {
        SCOPED_TRACE(testing::Message() << c.whole << (c.roundUp ? " up" : " down"));
        Natural numerator = fromWide(c.numerator);
        numerator.multiplyPowerOfTen(389);
        Natural denominator(1);
        denominator.multiplyPowerOfTen(390);
        const RoundedQuotient quotient = divideRounded(numerator, denominator);
        EXPECT_EQ(quotient.whole, c.whole);
        EXPECT_EQ(quotient.roundUp, c.roundUp);
    }
}

// (q * d + r) / d with both sides scaled by 10^300: whole part q, rounding from 2r against d.
TEST(DivideRounded, MatchesWideArithmeticOnRandomQuotients) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 300 && !HasFailure(); ++i) {
        const std::uint64_t q = random() >> (1 + random() % 63);
        const std::uint64_t d = (random() >> (random() % 64)) | 1u;
        const std::uint64_t r = i % 3 == 0 ? d / 2 : random() % d;   // d odd: d / 2 is no tie
        SCOPED_TRACE(testing::Message() << q << " * " << d << " + " << r);
        Natural numerator = fromWide(Native128{q} * d + r);
        Natural denominator(d);
        const int scale = i % 2 == 0 ? 300 : 0;
        numerator.multiplyPowerOfTen(scale);
        denominator.multiplyPowerOfTen(scale);
        const RoundedQuotient quotient = divideRounded(numerator, denominator);
        EXPECT_EQ(quotient.whole, q);
        EXPECT_EQ(quotient.roundUp, Native128{r} * 2 > d);
    }
    // An even denominator has exact halves.
    for (const std::uint64_t q : {std::uint64_t{6}, std::uint64_t{7}}) {
        Natural numerator = fromWide(Native128{q} * 1000 + 500);
        const RoundedQuotient quotient = divideRounded(numerator, Natural(1000));
        EXPECT_EQ(quotient.whole, q);
        EXPECT_EQ(quotient.roundUp, q == 7);
    }
}

}  // namespace
}  // namespace rhombic
