// Extended: the values of the x87 80-bit extended format and its arithmetic under round to
// nearest even, from integer operations alone, so that every compiler and processor gives the
// same bits. No FPU state, no hardware long double. Pure.
#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>
#include <limits>

namespace rhombic {

// The bits of `from` as a `To` of the same size, as std::bit_cast gives them, through the
// builtin that std::bit_cast is made of: emscripten's C++ library (libc++ 13) has no
// std::bit_cast yet, and the program builds there too.
template <typename To, typename From>
constexpr To bitCast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

// A sign bit, a 15-bit exponent biased by 16383 and a 64-bit significand with its integer bit
// explicit, read and written exactly as the x87 FPU does:
// - exponent 0 holds zero and the denormals, value significand * 2^-16445 (a significand
//   with its integer bit set there, a pseudo-denormal, reads the same way);
// - exponent 1 to 32766 with the integer bit set: significand * 2^(exponent - 16446);
// - exponent 32767: infinity (significand 2^63) or a NaN, quiet with bit 62 set;
// - any other pattern (integer bit clear above exponent 0) is unsupported: it compares
//   unordered and every operation on it gives the default NaN, as on the x87.
// Results are always in the form the x87 writes: normal, denormal, zero, infinity or NaN.
class Extended {
public:
    constexpr Extended() = default;   // +0
    // Exact; implicit, so that 300 / widen(x) and 2 * side read as they should.
    constexpr Extended(int value)   // NOLINT(google-explicit-constructor)
        : Extended(value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value)) {}
    // Nothing else converts by itself: a float, double or long double would go through int.
    template <typename Other>
    Extended(Other) = delete;
    // Exact, as the x87 loads them: a signalling NaN comes in quiet.
    static constexpr Extended fromDouble(double value) {
        return fromNarrow(bitCast<std::uint64_t>(value), 52, 11);
    }
    static constexpr Extended fromSingle(float value) {
        return fromNarrow(bitCast<std::uint32_t>(value), 23, 8);
    }
    // Exact: every 64-bit integer fits the significand.
    static constexpr Extended fromUnsigned(std::uint64_t value) { return Extended(false, value); }
    // The x87 bit pattern, taken as it is.
    static constexpr Extended fromBits(std::uint16_t signExponent, std::uint64_t significand) {
        Extended value;
        value.signExponent_ = signExponent;
        value.significand_ = significand;
        return value;
    }
    constexpr std::uint16_t signExponent() const { return signExponent_; }
    constexpr std::uint64_t significand() const { return significand_; }

    // Correctly rounded, to nearest with ties to even; overflow gives an infinity and tiny
    // results a denormal or zero. NaNs as the x87 gives them: an operation with a NaN operand
    // gives that NaN made quiet (of two, a quiet one before a signalling one, then the larger
    // significand, then the positive one), an invalid operation (inf - inf, 0 * inf, 0 / 0,
    // inf / inf, an unsupported operand) the default NaN, negative with significand 0xC0...0.
    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    // The sign bit flipped, NaNs included, as the x87's FCHS does.
    constexpr Extended operator-() const {
        return fromBits(static_cast<std::uint16_t>(signExponent_ ^ signMask), significand_);
    }
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // Exact IEEE comparisons: NaNs (and unsupported patterns) unordered, -0 == +0.
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) {
        if (a.isNaN() || b.isNaN()) return std::partial_ordering::unordered;
        if (a.isZero() && b.isZero()) return std::partial_ordering::equivalent;
        if (a.signBit() != b.signBit()) {
            return a.signBit() ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        const std::strong_ordering magnitudes = a.magnitudeKey() <=> b.magnitudeKey();
        if (magnitudes == std::strong_ordering::equal) return std::partial_ordering::equivalent;
        return (magnitudes == std::strong_ordering::less) != a.signBit()
                   ? std::partial_ordering::less
                   : std::partial_ordering::greater;
    }
    friend constexpr bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

    // Nearest Single and nearest double, ties to even; overflow to an infinity, tiny values to
    // a denormal or zero; a NaN keeps its sign and top significand bits and becomes quiet.
    float toSingle() const;
    double toDouble() const;

    constexpr bool signBit() const { return (signExponent_ & signMask) != 0; }
    constexpr bool isInfinite() const {
        return exponentField() == maxExponentField && significand_ == integerBit;
    }
    // A NaN, or a pattern the arithmetic does not accept.
    constexpr bool isNaN() const { return !isFinite() && !isInfinite(); }
    constexpr bool isFinite() const {
        return exponentField() == 0 || (exponentField() != maxExponentField && hasIntegerBit());
    }

    static constexpr int exponentBias = 16383;
    static constexpr std::uint16_t maxExponentField = 0x7fff;
    static constexpr std::uint16_t signMask = 0x8000;
    static constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t quietBit = std::uint64_t{1} << 62;

private:
    // sign * magnitude, exactly; the magnitude shifted up until its top bit is set.
    constexpr Extended(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0) {
            signExponent_ = negative ? signMask : 0;
            return;
        }
        const int leadingZeros = std::countl_zero(magnitude);
        signExponent_ = static_cast<std::uint16_t>((negative ? signMask : 0) |
                                                   (exponentBias + 63 - leadingZeros));
        significand_ = magnitude << leadingZeros;
    }

    // An IEEE binary interchange pattern (sign, exponent, fraction) loaded exactly.
    static constexpr Extended fromNarrow(std::uint64_t bits, int fractionBits, int exponentBits) {
        const bool negative = ((bits >> (fractionBits + exponentBits)) & 1) != 0;
        const int exponentMax = (1 << exponentBits) - 1;
        const int exponent = static_cast<int>(bits >> fractionBits) & exponentMax;
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1);
        const std::uint16_t sign = negative ? signMask : 0;
        const int fractionShift = 63 - fractionBits;
        if (exponent == exponentMax) {
            const std::uint64_t nan = fraction == 0 ? 0 : quietBit;   // quiet, as loaded
            return fromBits(sign | maxExponentField, integerBit | nan | (fraction << fractionShift));
        }
        if (exponent == 0 && fraction == 0) return fromBits(sign, 0);
        const int bias = exponentMax >> 1;
        if (exponent == 0) {   // a denormal: fraction * 2^(1 - bias - fractionBits)
            const int leadingZeros = std::countl_zero(fraction);
            return fromBits(static_cast<std::uint16_t>(
                                sign | (exponentBias + 1 - bias - fractionBits + 63 - leadingZeros)),
                            fraction << leadingZeros);
        }
        return fromBits(static_cast<std::uint16_t>(sign | (exponent - bias + exponentBias)),
                        integerBit | (fraction << fractionShift));
    }

    constexpr int exponentField() const { return signExponent_ & maxExponentField; }
    constexpr bool hasIntegerBit() const { return (significand_ & integerBit) != 0; }
    constexpr bool isZero() const { return exponentField() == 0 && significand_ == 0; }
    // For finite values and infinities: orders magnitudes as the values they stand for.
    struct MagnitudeKey {
        int exponent;
        std::uint64_t significand;
        friend constexpr std::strong_ordering operator<=>(MagnitudeKey, MagnitudeKey) = default;
    };
    constexpr MagnitudeKey magnitudeKey() const {
        return {exponentField() == 0 ? 1 : exponentField(), significand_};
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

// A finite non-zero value taken apart: (-1)^negative * significand * 2^exponent, the
// significand's top bit set (a denormal's too, with the exponent to match).
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

// Behind the explicit leading bit of an Extended's significand.
inline constexpr int extendedFractionBits = 63;

// Precondition: value is finite and not zero.
constexpr Unpacked unpack(Extended value) {
    const int field = value.signExponent() & Extended::maxExponentField;
    // a denormal has the exponent of the smallest normal and leading zero bits
    const int leadingZeros = std::countl_zero(value.significand());
    return {value.signBit(),
            (field == 0 ? 1 : field) - Extended::exponentBias - extendedFractionBits - leadingZeros,
            value.significand() << leadingZeros};
}

// The value put together, exactly. Precondition: the top bit is set and the value is a normal
// Extended (asserted).
constexpr Extended pack(Unpacked value) {
    const int field = value.exponent + extendedFractionBits + Extended::exponentBias;
    // the top bit is set and the value is a normal Extended
    assert((value.significand >> 63) != 0 && field >= 1 && field < Extended::maxExponentField);
    return Extended::fromBits(
        static_cast<std::uint16_t>((value.negative ? Extended::signMask : 0) | field),
        value.significand);
}

// The magnitude: the sign bit cleared, NaNs included (the x87's FABS).
constexpr Extended abs(Extended value) {
    return Extended::fromBits(static_cast<std::uint16_t>(value.signExponent() & ~Extended::signMask),
                              value.significand());
}

// The nearest integer, ties to even, at any magnitude; keeps the sign of a zero result
// (-0.25 gives -0). Infinities stay, NaNs become quiet.
Extended roundToInteger(Extended value);

}  // namespace rhombic

// The format's limits, as for any floating-point type: std::numeric_limits<Extended>::infinity().
template <>
class std::numeric_limits<rhombic::Extended> {
    using Extended = rhombic::Extended;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr bool is_iec559 = false;   // an extended format, not an interchange one
    static constexpr bool is_bounded = true;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int min_exponent = -16381;   // 2^(min_exponent - 1): the smallest normal
    static constexpr int max_exponent = 16384;
    static constexpr Extended min() noexcept { return Extended::fromBits(1, Extended::integerBit); }
    static constexpr Extended max() noexcept { return Extended::fromBits(0x7ffe, ~std::uint64_t{0}); }
    static constexpr Extended lowest() noexcept { return -max(); }
    static constexpr Extended denorm_min() noexcept { return Extended::fromBits(0, 1); }
    static constexpr Extended epsilon() noexcept {   // 2^-63
        return Extended::fromBits(Extended::exponentBias - 63, Extended::integerBit);
    }
    static constexpr Extended infinity() noexcept {
        return Extended::fromBits(Extended::maxExponentField, Extended::integerBit);
    }
    static constexpr Extended quiet_NaN() noexcept {
        return Extended::fromBits(Extended::maxExponentField, Extended::integerBit | Extended::quietBit);
    }
    static constexpr Extended signaling_NaN() noexcept {
        return Extended::fromBits(Extended::maxExponentField, Extended::integerBit | 1);
    }
};
