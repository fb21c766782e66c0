// sin and cos: the program's half angles, values next to a rounding half, the ends of the
// range and beyond, special values, and the fast evaluation against the exact one.
#include "extended/extended_trig.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "support/case_name.hpp"

namespace rhombic {
namespace {

// An Extended's bit pattern: sign and biased exponent, and the significand.
struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    friend bool operator==(const Bits&, const Bits&) = default;
};

void PrintTo(const Bits& bits, std::ostream* out) {
    *out << std::hex << bits.signExponent << ":" << bits.significand << std::dec;
}

Bits bitsOf(Extended value) { return {value.signExponent(), value.significand()}; }

Extended fromBits(Bits bits) { return Extended::fromBits(bits.signExponent, bits.significand); }

Bits negated(Bits bits) {
    return {static_cast<std::uint16_t>(bits.signExponent ^ Extended::signMask), bits.significand};
}

// An argument and its sine and cosine, rounded to 64 bits by MPFR.
struct TrigCase {
    std::string_view name;
    Bits argument;
    Bits sine;
    Bits cosine;
};

void PrintTo(const TrigCase& c, std::ostream* out) { *out << c.name; }

class ExtendedTrigTest : public testing::TestWithParam<TrigCase> {};

// The nearest Extended for the argument and for its negation: sin is odd, cos even.
TEST_P(ExtendedTrigTest, GivesTheNearestExtended) {
    const TrigCase& c = GetParam();
    EXPECT_EQ(bitsOf(sin(fromBits(c.argument))), c.sine);
    EXPECT_EQ(bitsOf(cos(fromBits(c.argument))), c.cosine);
    EXPECT_EQ(bitsOf(sin(fromBits(negated(c.argument)))), negated(c.sine));
    EXPECT_EQ(bitsOf(cos(fromBits(negated(c.argument)))), c.cosine);
}

// (3.14159 * (legAngleDeg / 2)) / 180 for each row of the design table.
INSTANTIATE_TEST_SUITE_P(HalfAnglesOfTheDesignTable, ExtendedTrigTest, testing::Values(
    TrigCase{"HalfOf104", {0x3ffe, 0xe8568961b47fb49fu}, {0x3ffe, 0xc9bb0ab493ab3178u}, {0x3ffe, 0x9d9c07b0729c8e5du}},
    TrigCase{"HalfOf94", {0x3ffe, 0xd1ff72536324a82eu}, {0x3ffe, 0xbb39f718b3387ab2u}, {0x3ffe, 0xae977a4cd50a90c5u}},
    TrigCase{"HalfOf86", {0x3ffe, 0xc0202cae554237d2u}, {0x3ffe, 0xae976a052ef8881cu}, {0x3ffe, 0xbb3a06471879cdd4u}},
    TrigCase{"HalfOf80", {0x3ffe, 0xb2b8b8728ad8638eu}, {0x3ffe, 0xa48db2fdba675a83u}, {0x3ffe, 0xc41b837274d33999u}},
    TrigCase{"HalfOf74", {0x3ffe, 0xa5514436c06e8f4au}, {0x3ffe, 0x9a108553b066a32eu}, {0x3ffe, 0xcc7365f6f8134592u}},
    TrigCase{"HalfOf70", {0x3ffe, 0x9c61a164397d571cu}, {0x3ffe, 0x92d5e0ac8fbd875bu}, {0x3ffe, 0xd1b3f7bfc6490c32u}},
    TrigCase{"HalfOf67", {0x3ffe, 0x95ade74654486cfau}, {0x3ffe, 0x8d4bb71c97d148cbu}, {0x3ffe, 0xd5798f211a45938eu}},
    TrigCase{"HalfOf64", {0x3ffe, 0x8efa2d286f1382d8u}, {0x3ffe, 0x87a8c33f2186908bu}, {0x3ffe, 0xd919b2481f0adaa7u}},
    TrigCase{"HalfOf61", {0x3ffe, 0x8846730a89de98b6u}, {0x3ffe, 0x81ee023e6d5ad29au}, {0x3ffe, 0xdc93be5d85152091u}},
    TrigCase{"HalfOf58", {0x3ffe, 0x8192b8eca4a9ae94u}, {0x3ffd, 0xf838eae38a7334adu}, {0x3ffe, 0xdfe71738ce6085d6u}},
    TrigCase{"HalfOf56", {0x3ffd, 0xfa35cf06c26224fau}, {0x3ffd, 0xf05e87666a588856u}, {0x3ffe, 0xe208ddbbba2477a2u}},
    TrigCase{"HalfOf54", {0x3ffd, 0xf1462c343b70eccdu}, {0x3ffd, 0xe8716573b08bad60u}, {0x3ffe, 0xe41903f2094f9250u}},
    TrigCase{"HalfOf52", {0x3ffd, 0xe8568961b47fb49fu}, {0x3ffd, 0xe0722346aad8304au}, {0x3ffe, 0xe61760ac5c4971efu}},
    TrigCase{"HalfOf50", {0x3ffd, 0xdf66e68f2d8e7c72u}, {0x3ffd, 0xd86160847f4901dbu}, {0x3ffe, 0xe803cc1e68137461u}},
    TrigCase{"HalfOf49", {0x3ffd, 0xdaef1525ea15e05bu}, {0x3ffd, 0xd452a12ef8988e50u}, {0x3ffe, 0xe8f33b4e578fc125u}},
    TrigCase{"HalfOf48", {0x3ffd, 0xd67743bca69d4444u}, {0x3ffd, 0xd03fbe2fb92f1911u}, {0x3ffe, 0xe9de1fe210c44232u}},
    TrigCase{"HalfOf47", {0x3ffd, 0xd1ff72536324a82eu}, {0x3ffd, 0xcc28cbdb9af3b894u}, {0x3ffe, 0xeac4754545527511u}},
    TrigCase{"HalfOf46_5", {0x3ffd, 0xcfc3899ec1685a22u}, {0x3ffd, 0xca1bd351c9817586u}, {0x3ffe, 0xeb35e8dc8d959f66u}},
    TrigCase{"HalfOf46", {0x3ffd, 0xcd87a0ea1fac0c17u}, {0x3ffd, 0xc80dde9bbae9250fu}, {0x3ffe, 0xeba636fa6814f6a8u}},
    TrigCase{"HalfOf45_5", {0x3ffd, 0xcb4bb8357defbe0bu}, {0x3ffd, 0xc5fef049ac911499u}, {0x3ffe, 0xec155f12b509fddau}},
    TrigCase{"HalfOf45", {0x3ffd, 0xc90fcf80dc337000u}, {0x3ffd, 0xc3ef0aed135029f4u}, {0x3ffe, 0xec83609ac388b4ffu}},
    TrigCase{"HalfOf44_5", {0x3ffd, 0xc6d3e6cc3a7721f5u}, {0x3ffd, 0xc1de3118983992d9u}, {0x3ffe, 0xecf03b09522ca4efu}},
    TrigCase{"HalfOf44", {0x3ffd, 0xc497fe1798bad3e9u}, {0x3ffd, 0xbfcc65601566f3f1u}, {0x3ffe, 0xed5bedd68fc4208fu}},
    TrigCase{"HalfOf43_5", {0x3ffd, 0xc25c1562f6fe85deu}, {0x3ffd, 0xbdb9aa5892c11b34u}, {0x3ffe, 0xedc6787c1bf9baa7u}}),
    caseName<TrigCase>);

// cos(2^-32 (1 + k 2^-63)) lies within 2^-126 of the half 1 - 2^-65: only the exact path
// decides. Just below 2^-32 cos is 1 and sin the argument without evaluation.
INSTANTIATE_TEST_SUITE_P(NextToAHalf, ExtendedTrigTest, testing::Values(
    TrigCase{"TwoToMinus32", {0x3fdf, 0x8000000000000000u}, {0x3fdf, 0x8000000000000000u}, {0x3fff, 0x8000000000000000u}},
    TrigCase{"OneUnitAbove", {0x3fdf, 0x8000000000000001u}, {0x3fdf, 0x8000000000000001u}, {0x3ffe, 0xffffffffffffffffu}},
    TrigCase{"TwoUnitsAbove", {0x3fdf, 0x8000000000000002u}, {0x3fdf, 0x8000000000000002u}, {0x3ffe, 0xffffffffffffffffu}},
    TrigCase{"FiveUnitsAbove", {0x3fdf, 0x8000000000000005u}, {0x3fdf, 0x8000000000000005u}, {0x3ffe, 0xffffffffffffffffu}},
    TrigCase{"OneUnitBelow", {0x3fde, 0xffffffffffffffffu}, {0x3fde, 0xffffffffffffffffu}, {0x3fff, 0x8000000000000000u}}),
    caseName<TrigCase>);

// 2, and the two Extended next to pi/2: there cos is x's distance from pi/2, about 2^-66.
INSTANTIATE_TEST_SUITE_P(EndsOfTheRange, ExtendedTrigTest, testing::Values(
    TrigCase{"Two", {0x4000, 0x8000000000000000u}, {0x3ffe, 0xe8c7b7568da22efdu}, {0xbffd, 0xd51132ba9b902522u}},
    TrigCase{"NearestHalfPi", {0x3fff, 0xc90fdaa22168c235u}, {0x3fff, 0x8000000000000000u}, {0xbfbd, 0xece675d1fc8f8cbbu}},
    TrigCase{"BelowHalfPi", {0x3fff, 0xc90fdaa22168c234u}, {0x3fff, 0x8000000000000000u}, {0x3fbf, 0xc4c6628b80dc1cd1u}}),
    caseName<TrigCase>);

// Beyond 2 the exact path alone: 355 lies 3e-5 from 113 pi; the largest Extended takes a
// reduction by pi/2 to 16500 bits.
INSTANTIATE_TEST_SUITE_P(BeyondTwo, ExtendedTrigTest, testing::Values(
    TrigCase{"Three", {0x4000, 0xc000000000000000u}, {0x3ffc, 0x9081c36db6aada79u}, {0xbffe, 0xfd7025f42f2e9308u}},
    TrigCase{"ThreeHundredFiftyFive", {0x4007, 0xb180000000000000u}, {0xbfef, 0xfcde8183e8ef14edu}, {0xbffe, 0xfffffffe0c725f3du}},
    TrigCase{"TenThousand", {0x400c, 0x9c40000000000000u}, {0xbffd, 0x9c797d3aec94464fu}, {0xbffe, 0xf3c0744762204adcu}},
    TrigCase{"TwoTo64", {0x403f, 0x8000000000000000u}, {0x3ff9, 0xc151a988c3c9e92fu}, {0xbffe, 0xffedbfd1ff1a6a7au}},
    TrigCase{"TwoTo1000", {0x43e7, 0x8000000000000000u}, {0xbffc, 0xa305c570e443726du}, {0x3ffe, 0xfcbc28b06440a8bcu}},
    TrigCase{"Largest", {0x7ffe, 0xffffffffffffffffu}, {0x3ffe, 0xfdfd9d4b6d0e5f7cu}, {0xbffc, 0x800bbd0061d4f543u}}),
    caseName<TrigCase>);

TEST(ExtendedTrig, SpecialValues) {
    const Bits positiveZero{0x0000, 0}, negativeZero{0x8000, 0};
    const Bits one{0x3fff, 0x8000000000000000u};
    const Bits smallestSubnormal{0x0000, 1};
    const Bits infinity{0x7fff, 0x8000000000000000u};
    const Bits quietNaN{0x7fff, 0xc000000000000000u};
    for (const Bits zero : {positiveZero, negativeZero, smallestSubnormal, negated(smallestSubnormal)}) {
        SCOPED_TRACE(testing::PrintToString(zero));
        EXPECT_EQ(bitsOf(sin(fromBits(zero))), zero);   // sin keeps the sign of a zero
        EXPECT_EQ(bitsOf(cos(fromBits(zero))), one);
    }
    for (const Bits notFinite : {infinity, negated(infinity), quietNaN, negated(quietNaN)}) {
        SCOPED_TRACE(testing::PrintToString(notFinite));
        EXPECT_TRUE(sin(fromBits(notFinite)).isNaN());
        EXPECT_TRUE(cos(fromBits(notFinite)).isNaN());
    }
}

// The fast evaluation covers [-2, 2] and refuses past it.
TEST(ExtendedTrig, FastEvaluationStopsAtTwo) {
    const Bits two{0x4000, 0x8000000000000000u}, aboveTwo{0x4000, 0x8000000000000001u};
    EXPECT_TRUE(trig::fastSin(fromBits(two)).has_value());
    EXPECT_TRUE(trig::fastCos(fromBits(negated(two))).has_value());
    EXPECT_FALSE(trig::fastSin(fromBits(aboveTwo)).has_value());
    EXPECT_FALSE(trig::fastCos(fromBits(negated(aboveTwo))).has_value());
}

// Next to a half the fast evaluation's bound reaches the half: it leaves the case to the exact.
TEST(ExtendedTrig, FastEvaluationLeavesNearHalvesToTheExact) {
    for (const std::uint64_t significand : {0x8000000000000000u, 0x8000000000000001u}) {
        const Extended x = fromBits({0x3fdf, significand});
        EXPECT_FALSE(trig::fastCos(x).has_value());
        EXPECT_TRUE(trig::fastSin(x).has_value());
    }
}

// Over [-2, 2] (every exponent the evaluation meets, and next to pi/4 and pi/2 where the
// reduction changes), wherever the fast evaluation decides, it gives the exact one's result.
TEST(ExtendedTrig, FastAgreesWithExactWhereItDecides) {
    std::uint64_t state = 1;
    const auto nextRandom = [&state] {   // xorshift64
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    int undecided = 0;
    constexpr int count = 1200;
    for (int at = 0; at < count; ++at) {
        const std::uint64_t random = nextRandom();
        Bits argument{};
        if (at % 3 == 0) {   // next to pi/4 or pi/2, within 2^20 units
            const std::uint64_t offset = (random >> 1) % (1u << 21);
            argument = {static_cast<std::uint16_t>(at % 2 == 0 ? 0x3ffe : 0x3fff),
                        0xc90fdaa22168c235u + offset - (1u << 20)};
        } else {   // any exponent from -32 to 0
            argument = {static_cast<std::uint16_t>(0x3fdf + (random >> 1) % 33),
                        nextRandom() | std::uint64_t{1} << 63};
        }
        if (random & 1) argument = negated(argument);
        const Extended x = fromBits(argument);
        SCOPED_TRACE(testing::PrintToString(argument));
        for (const auto& [fast, exact] : {std::pair{trig::fastSin(x), trig::exactSin(x)},
                                          std::pair{trig::fastCos(x), trig::exactCos(x)}}) {
            if (!fast) {
                ++undecided;
                continue;
            }
            EXPECT_EQ(bitsOf(*fast), bitsOf(exact));
        }
    }
    EXPECT_EQ(undecided, 0);   // about 2^-55 of the arguments each
}

}  // namespace
}  // namespace rhombic
