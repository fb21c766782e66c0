// Neighbours, powers of two and the nearest powers of ten, for building test values.
#include "support/extended_values.hpp"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "extended/natural.hpp"

namespace rhombic {
namespace {

// The neighbour of a finite magnitude away from zero, as a bit pattern of the same sign.
Extended awayFromZero(Extended value) {
    const auto sign = static_cast<std::uint16_t>(value.signExponent() & Extended::signMask);
    const int field = value.signExponent() & Extended::maxExponentField;
    std::uint64_t significand = value.significand() + 1;
    int nextField = field;
    if (significand == 0) {   // past 2^64 - 1: the next binade
        significand = Extended::integerBit;
        ++nextField;
    } else if (field == 0 && significand == Extended::integerBit) {   // the smallest normal
        nextField = 1;
    }
    return Extended::fromBits(static_cast<std::uint16_t>(sign | nextField), significand);
}

// The neighbour of a finite non-zero magnitude towards zero.
Extended towardsZero(Extended value) {
    const auto sign = static_cast<std::uint16_t>(value.signExponent() & Extended::signMask);
    int field = value.signExponent() & Extended::maxExponentField;
    std::uint64_t significand = value.significand() - 1;
    if (field > 0 && significand == Extended::integerBit - 1) {   // below 2^63: a binade down
        --field;
        if (field > 0) significand = ~std::uint64_t{0};
    }
    return Extended::fromBits(static_cast<std::uint16_t>(sign | field), significand);
}

bool isZero(Extended value) { return value == Extended(); }

}  // namespace

void PrintTo(const Extended& value, std::ostream* out) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", value.signExponent(),
                  static_cast<unsigned long long>(value.significand()));
    *out << text;
}

Extended nextUp(Extended value) {
    // a finite value
    assert(value.isFinite());
    if (isZero(value)) return smallestDenormal;
    return value.signBit() ? towardsZero(value) : awayFromZero(value);
}

Extended nextDown(Extended value) { return -nextUp(-value); }

std::uint64_t wholePart(Extended value) {
    // a value in [0, 2^64)
    assert(!value.signBit() && value < Extended::fromUnsigned(~std::uint64_t{0}) + 1);
    const int exponent = (value.signExponent() & Extended::maxExponentField) - Extended::exponentBias;
    if (exponent < 0) return 0;
    return value.significand() >> (63 - exponent);
}

Extended timesPowerOfTwo(Extended value, int power) {
    // In steps that keep each factor a normal power of two.
    constexpr int step = 16000;
    for (; power > step; power -= step) value = timesPowerOfTwo(value, step);
    for (; power < -step; power += step) value = timesPowerOfTwo(value, -step);
    return value * Extended::fromBits(static_cast<std::uint16_t>(Extended::exponentBias + power),
                                      Extended::integerBit);
}

Extended nearestQuotient(Natural numerator, Natural denominator) {
    // The quotient taken to 64 bits with the binary scale `shift`, or to fewer where it lies
    // among the denormals.
    if (numerator.isZero()) return Extended();
    int shift = 64 - (numerator.bitLength() - denominator.bitLength());
    constexpr int denormalShift = Extended::exponentBias + 62;   // the last bit weighs 2^-16445
    if (shift > denormalShift) shift = denormalShift;
    if (shift > 0) numerator.shiftLeft(shift);
    if (shift < 0) denominator.shiftLeft(-shift);
    Natural limit(denominator);
    limit.shiftLeft(64);
    if (numerator >= limit) {   // one bit too many
        denominator.shiftLeft(1);
        --shift;
    }
    const RoundedQuotient quotient = divideRounded(numerator, denominator);
    const Wide rounded = Wide{quotient.whole} + Wide{quotient.roundUp ? 1u : 0u};
    // rounded * 2^-shift, exact: rounded has at most 64 bits, or is 2^64 after a carry
    if (rounded.high != 0) {
        return timesPowerOfTwo(Extended::fromUnsigned(Extended::integerBit), 1 - shift);
    }
    if (shift == denormalShift && rounded.low < Extended::integerBit) {
        return Extended::fromBits(0, rounded.low);
    }
    return timesPowerOfTwo(Extended::fromUnsigned(rounded.low), -shift);
}

Extended nearestPowerOfTen(int power) {
    Natural numerator(1);
    Natural denominator(1);
    if (power >= 0) {
        numerator.multiplyPowerOfTen(power);
    } else {
        denominator.multiplyPowerOfTen(-power);
    }
    return nearestQuotient(numerator, denominator);
}

Extended nearestDecimal(std::string_view text) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++at;
    std::uint64_t whole = 0;
    [[maybe_unused]] int digitCount = 0;
    int exponent = 0;
    bool point = false;
    for (; at < text.size() && text[at] != 'E' && text[at] != 'e'; ++at) {
        if (text[at] == '.') {
            point = true;
            continue;
        }
        // at most 19 decimal digits
        assert(text[at] >= '0' && text[at] <= '9' && ++digitCount <= 19);
        whole = whole * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (point) --exponent;
    }
    if (at < text.size()) exponent += std::stoi(std::string(text.substr(at + 1)));
    Natural digits(whole);
    Natural denominator(1);
    if (exponent >= 0) {
        digits.multiplyPowerOfTen(exponent);
    } else {
        denominator.multiplyPowerOfTen(-exponent);
    }
    const Extended magnitude = nearestQuotient(digits, denominator);
    return negative ? -magnitude : magnitude;
}

}  // namespace rhombic
