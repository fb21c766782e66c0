// The x87 extended arithmetic from integers: each result formed exactly (or with a sticky
// bit for what lies below) in 128 bits, then rounded once to nearest even. Pure.
#include "extended/extended.hpp"

#include <bit>
#include <cstdint>

#include "extended/round_half_even.hpp"
#include "extended/wide_unsigned.hpp"

namespace rhombic {
namespace {

constexpr int significandBits = 64;
// A finite value is significand * 2^(exponent field - exponentOffset), the field 0 read as 1.
constexpr int exponentOffset = Extended::exponentBias + significandBits - 1;
constexpr std::uint64_t defaultNaNSignificand = Extended::integerBit | Extended::quietBit;

enum class Kind { Zero, Finite, Infinite, QuietNaN, SignallingNaN, Unsupported };

Kind kindOf(Extended value) {
    const int field = value.signExponent() & Extended::maxExponentField;
    const std::uint64_t significand = value.significand();
    const bool integerBit = (significand & Extended::integerBit) != 0;
    if (field == 0) return significand == 0 ? Kind::Zero : Kind::Finite;
    if (!integerBit) return Kind::Unsupported;   // unnormal, pseudo-infinity, pseudo-NaN
    if (field != Extended::maxExponentField) return Kind::Finite;
    if (significand == Extended::integerBit) return Kind::Infinite;
    return (significand & Extended::quietBit) != 0 ? Kind::QuietNaN : Kind::SignallingNaN;
}

bool isNaNKind(Kind kind) {
    return kind == Kind::QuietNaN || kind == Kind::SignallingNaN || kind == Kind::Unsupported;
}

std::uint16_t signOf(bool negative) { return negative ? Extended::signMask : 0; }

Extended defaultNaN() {
    return Extended::fromBits(Extended::signMask | Extended::maxExponentField,
                              defaultNaNSignificand);
}

Extended infinity(bool negative) {
    return Extended::fromBits(signOf(negative) | Extended::maxExponentField, Extended::integerBit);
}

Extended zero(bool negative) { return Extended::fromBits(signOf(negative), 0); }

Extended quieted(Extended nan) {
    return Extended::fromBits(nan.signExponent(), nan.significand() | Extended::quietBit);
}

// The result of an operation with a NaN operand: an unsupported operand gives the default
// NaN; else of two NaNs the quiet one, then the larger significand, then the positive one.
Extended propagateNaN(Extended a, Kind kindA, Extended b, Kind kindB) {
    if (kindA == Kind::Unsupported || kindB == Kind::Unsupported) return defaultNaN();
    if (!isNaNKind(kindB)) return quieted(a);
    if (!isNaNKind(kindA)) return quieted(b);
    if (kindA != kindB) return quieted(kindA == Kind::QuietNaN ? a : b);
    if (a.significand() != b.significand()) {
        return quieted(a.significand() > b.significand() ? a : b);
    }
    return quieted(a.signBit() ? b : a);
}

// value >> bits, with a 1 in bit 0 when any bit that was shifted out was 1. Below the
// rounding position such a bit stands for "something more", which is all rounding needs.
Wide shiftRightSticky(Wide value, int bits) {
    if (bits == 0) return value;
    if (bits >= 128) return Wide{value == Wide{} ? 0u : 1u};
    const Wide kept = value >> bits;
    const bool lost = (kept << bits) != value;
    return kept | Wide{lost ? 1u : 0u};
}

// significand * 2^exponent, the significand's top bit set (and its bit 0 perhaps standing for
// more below, see shiftRightSticky), rounded to nearest even into the format: to an infinity
// above the largest value, to a denormal below the smallest normal, rounding only once.
Extended roundAndPack(bool negative, int exponent, Wide significand) {
    // The top 64 bits weigh 2^(exponent + 64), which sets the exponent field of a normal result.
    int field = exponent + significandBits + exponentOffset;
    if (field >= Extended::maxExponentField) return infinity(negative);
    if (field >= 1) {   // normal: the top half is the significand, the bottom half rounds it
        const bool up = roundsUpToEven(significand.low, Extended::integerBit,
                                       (significand.high & 1) != 0);
        std::uint64_t result = significand.high + (up ? 1u : 0u);
        if (result == 0) {   // 2^64 - 1 rounded up: 2^63 of the next binade
            result = Extended::integerBit;
            if (++field == Extended::maxExponentField) return infinity(negative);
        }
        return Extended::fromBits(static_cast<std::uint16_t>(signOf(negative) | field), result);
    }
    // A denormal: the significand moves down, the field reads as 1.
    const int shift = significandBits + 1 - field;
    field = 0;
    if (shift > 128) return zero(negative);   // below half the smallest denormal
    const Wide kept = shift == 128 ? Wide{} : significand >> shift;
    const Wide dropped = shift == 128 ? significand : significand - (kept << shift);
    const Wide half = Wide{1} << (shift - 1);
    auto result = static_cast<std::uint64_t>(kept);   // below 2^63
    if (roundsUpToEven(dropped, half, (result & 1) != 0)) ++result;
    if ((result & Extended::integerBit) != 0) field = 1;   // rounded up to the smallest normal
    return Extended::fromBits(static_cast<std::uint16_t>(signOf(negative) | field), result);
}

// A value of 127 or 128 bits with its top bit moved to bit 127, and how far it moved. Without
// a branch on the data: whether a product or a sum carries is random.
struct TopBitSet {
    Wide value;
    int shift;
};

TopBitSet withTopBitSet(Wide value) {
    const std::uint64_t shift = 1 - (value.high >> 63);
    return {{(value.high << shift) | ((value.low >> 63) & shift), value.low << shift},
            static_cast<int>(shift)};
}

// The value itself in the form the x87 writes it: a pseudo-denormal becomes normal.
Extended canonical(Unpacked x) {
    return roundAndPack(x.negative, x.exponent - significandBits, Wide{x.significand, 0});
}

// The sum of two finite non-zero values, |a| >= |b|.
Extended addMagnitudes(Unpacked a, Unpacked b) {
    // Both in 128 bits with the top bit at 126: a carry has room, and b's alignment loses
    // nothing unless it moves 64 places or more.
    const Wide wideA = Wide{a.significand} << 63;
    const Wide wideB = shiftRightSticky(Wide{b.significand} << 63, a.exponent - b.exponent);
    const int exponent = a.exponent - 63;
    if (a.negative == b.negative) {
        const TopBitSet sum = withTopBitSet(wideA + wideB);
        return roundAndPack(a.negative, exponent - sum.shift, sum.value);
    }
    const Wide difference = wideA - wideB;
    if (difference == Wide{}) return zero(false);   // x - x is +0 when rounding to nearest
    const int shift = countlZero(difference);
    return roundAndPack(a.negative, exponent - shift, difference << shift);
}

// The frame of the arithmetic: an operation with a NaN operand gives its NaN; one with an
// infinity or a zero gives special(a, kindA, b, kindB); two finite non-zero values give
// finite(x, y), taken apart. (The operands go to `special` as arguments, not captured: in
// registers, not in memory, on the common path.)
template <typename Special, typename Finite>
Extended withOperands(Extended a, Extended b, Special special, Finite finite) {
    const Kind kindA = kindOf(a);
    const Kind kindB = kindOf(b);
    if (isNaNKind(kindA) || isNaNKind(kindB)) return propagateNaN(a, kindA, b, kindB);
    if (kindA != Kind::Finite || kindB != Kind::Finite) return special(a, kindA, b, kindB);
    return finite(unpack(a), unpack(b));
}

Extended add(Extended a, Extended b, bool negateB) {
    const bool negativeB = b.signBit() != negateB;
    const auto special = [negativeB](Extended augend, Kind kindA, Extended addend, Kind kindB) {
        if (kindA == Kind::Infinite || kindB == Kind::Infinite) {
            if (kindA != Kind::Infinite) return infinity(negativeB);
            if (kindB == Kind::Infinite && negativeB != augend.signBit()) return defaultNaN();
            return infinity(augend.signBit());
        }
        if (kindA == Kind::Zero && kindB == Kind::Zero) {
            return zero(augend.signBit() && negativeB);   // -0 only from -0 + -0
        }
        // A zero operand gives the other one, in the form the x87 writes it.
        if (kindB == Kind::Zero) return canonical(unpack(augend));
        Unpacked unpackedB = unpack(addend);
        unpackedB.negative = negativeB;
        return canonical(unpackedB);
    };
    const auto finite = [negativeB](Unpacked x, Unpacked y) {
        y.negative = negativeB;
        const bool xIsLarger = x.exponent != y.exponent ? x.exponent > y.exponent
                                                        : x.significand >= y.significand;
        return xIsLarger ? addMagnitudes(x, y) : addMagnitudes(y, x);
    };
    return withOperands(a, b, special, finite);
}

}  // namespace

Extended operator+(Extended a, Extended b) { return add(a, b, false); }

Extended operator-(Extended a, Extended b) { return add(a, b, true); }

Extended operator*(Extended a, Extended b) {
    const bool negative = a.signBit() != b.signBit();
    const auto special = [negative](Extended, Kind kindA, Extended, Kind kindB) {
        if (kindA == Kind::Infinite || kindB == Kind::Infinite) {
            if (kindA == Kind::Zero || kindB == Kind::Zero) return defaultNaN();
            return infinity(negative);
        }
        return zero(negative);
    };
    const auto finite = [negative](Unpacked x, Unpacked y) {
        const TopBitSet product = withTopBitSet(multiplyFull(x.significand, y.significand));
        return roundAndPack(negative, x.exponent + y.exponent - product.shift, product.value);
    };
    return withOperands(a, b, special, finite);
}

Extended operator/(Extended a, Extended b) {
    const bool negative = a.signBit() != b.signBit();
    const auto special = [negative](Extended, Kind kindA, Extended, Kind kindB) {
        if (kindA == Kind::Infinite) {
            return kindB == Kind::Infinite ? defaultNaN() : infinity(negative);
        }
        if (kindB == Kind::Infinite) return zero(negative);
        if (kindB == Kind::Zero) return kindA == Kind::Zero ? defaultNaN() : infinity(negative);
        return zero(negative);
    };
    const auto finite = [negative](Unpacked x, Unpacked y) {
        // A 64-bit quotient with its top bit set: x * 2^64 / y when x < y, else x * 2^63 / y.
        const int scale = x.significand < y.significand ? 64 : 63;
        const Wide numerator = Wide{x.significand, 0} >> (64 - scale);
        const WideQuotient division = divide(numerator, y.significand);
        // The remainder against half the divisor gives the next bit and whether more follow.
        const std::uint64_t r = division.remainder;
        const bool halfOrMore = r >= y.significand - r;
        const bool more = r != 0 && r != y.significand - r;
        const Wide quotient{division.quotient,
                            (halfOrMore ? Extended::integerBit : 0) | (more ? 1u : 0u)};
        return roundAndPack(negative, x.exponent - y.exponent - scale - 64, quotient);
    };
    return withOperands(a, b, special, finite);
}

namespace {

// The nearest value of the IEEE interchange format with `fractionBits` and `exponentBits`, as
// its bit pattern: ties to even, an infinity past the largest, denormals and zero below the
// smallest normal. A NaN keeps its sign and its top fraction bits, as the x87 stores it.
std::uint64_t narrowed(Extended value, int fractionBits, int exponentBits) {
    const int signPosition = fractionBits + exponentBits;
    const std::uint64_t sign = std::uint64_t{value.signBit() ? 1u : 0u} << signPosition;
    const int exponentMax = (1 << exponentBits) - 1;
    const std::uint64_t infinityBits = std::uint64_t{static_cast<unsigned>(exponentMax)}
                                       << fractionBits;
    const std::uint64_t quiet = std::uint64_t{1} << (fractionBits - 1);
    const int dropBits = significandBits - 1 - fractionBits;   // of a normal significand
    switch (kindOf(value)) {
    case Kind::Unsupported: return (std::uint64_t{1} << signPosition) | infinityBits | quiet;
    case Kind::QuietNaN:
    case Kind::SignallingNaN:
        return sign | infinityBits | quiet | ((value.significand() >> dropBits) & (2 * quiet - 1));
    case Kind::Infinite: return sign | infinityBits;
    case Kind::Zero: return sign;
    case Kind::Finite: break;
    }
    const Unpacked x = unpack(value);
    // The top fractionBits + 1 bits weigh 2^(exponent + dropBits), which sets the field.
    int field = x.exponent + significandBits - 1 + (exponentMax >> 1);
    if (field >= exponentMax) return sign | infinityBits;
    int shift = dropBits;
    if (field < 1) {   // a denormal of the format: the field reads as 1
        shift += 1 - field;
        field = 0;
    }
    if (shift > 64) return sign;   // below half the smallest denormal
    std::uint64_t kept = shift == 64 ? 0 : x.significand >> shift;
    const std::uint64_t dropped = shift == 64 ? x.significand : x.significand - (kept << shift);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (roundsUpToEven(dropped, half, (kept & 1) != 0)) ++kept;
    // With the leading bit in `kept`, adding it to field - 1 gives the field: a carry out of
    // the fraction, or out of a denormal, moves into the exponent by itself.
    const std::uint64_t base =
        field == 0 ? 0 : std::uint64_t{static_cast<unsigned>(field - 1)} << fractionBits;
    const std::uint64_t bits = base + kept;
    return sign | (bits >= infinityBits ? infinityBits : bits);
}

}  // namespace

float Extended::toSingle() const {
    return bitCast<float>(static_cast<std::uint32_t>(narrowed(*this, 23, 8)));
}

double Extended::toDouble() const { return bitCast<double>(narrowed(*this, 52, 11)); }

Extended roundToInteger(Extended value) {
    const Kind kind = kindOf(value);
    if (kind == Kind::Unsupported) return defaultNaN();
    if (isNaNKind(kind)) return quieted(value);
    if (kind == Kind::Zero || kind == Kind::Infinite) return value;
    const Unpacked x = unpack(value);
    if (x.exponent >= 0) return value;                 // whole already, and normal
    if (x.exponent < -64) return zero(x.negative);     // below one half
    const int shift = -x.exponent;                     // 1 to 64 fraction bits
    std::uint64_t whole = shift == 64 ? 0 : x.significand >> shift;
    const std::uint64_t dropped = shift == 64 ? x.significand : x.significand - (whole << shift);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (roundsUpToEven(dropped, half, (whole & 1) != 0)) ++whole;
    if (whole == 0) return zero(x.negative);
    const Extended magnitude = Extended::fromUnsigned(whole);
    return x.negative ? -magnitude : magnitude;
}

}  // namespace rhombic
