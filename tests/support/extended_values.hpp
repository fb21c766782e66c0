// Extended values as tests write them: exact literals, the ends of the format, neighbours,
// powers of two and of ten. Exact by construction, on every machine.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "extended/extended.hpp"
#include "extended/wide_unsigned.hpp"

namespace rhombic {

namespace literal {

inline void notExact() {}   // not constexpr: reaching it stops the compile

constexpr int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// significand * 2^exponent, which must fit the format exactly (denormals included).
consteval Extended exactly(Wide significand, int exponent) {
    if (significand == Wide{}) return Extended();
    const int shift = 64 - countlZero(significand);   // bits beyond the top 64, or fewer
    if (shift > 0) {
        if (((significand >> shift) << shift) != significand) notExact();
        significand >>= shift;
        exponent += shift;
    }
    int leadingZeros = countlZero(significand) - 64;
    std::uint64_t bits = significand.low << leadingZeros;
    exponent -= leadingZeros;
    int field = exponent + Extended::exponentBias + 63;
    if (field >= Extended::maxExponentField) notExact();
    if (field < 1) {   // a denormal: its bits must survive the shift down
        const int down = 1 - field;
        if (down > 63 || ((bits >> down) << down) != bits) notExact();
        bits >>= down;
        field = 0;
    }
    return Extended::fromBits(static_cast<std::uint16_t>(field), bits);
}

}  // namespace literal

// 12.5_x, 1e25_x, 0x1.0dbe02b39476f652p+3806_x: the Extended the literal names, exactly.
// A literal whose value is not an Extended (5.2, 0.1) does not compile: write the nearest
// one in hexadecimal, with the decimal beside it.
consteval Extended operator""_x(const char* text) {
    using literal::digitValue;
    Wide significand;
    int exponent = 0;
    int at = 0;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const int base = hex ? 16 : 10;
    if (hex) at = 2;
    bool point = false;
    int fractionDigits = 0;
    for (; text[at] != 0; ++at) {
        if (text[at] == '\'') continue;
        if (text[at] == '.') {
            point = true;
            continue;
        }
        const int digit = digitValue(text[at]);
        if (digit < 0 || digit >= base) break;
        if (countlZero(significand) < 5) literal::notExact();
        significand = significand * Wide{static_cast<std::uint64_t>(base)} +
                      Wide{static_cast<std::uint64_t>(digit)};
        if (point) ++fractionDigits;
    }
    if (text[at] != 0) {   // the exponent: p for powers of two, e for powers of ten
        ++at;
        const bool negative = text[at] == '-';
        if (text[at] == '-' || text[at] == '+') ++at;
        for (; text[at] != 0; ++at) exponent = exponent * 10 + (text[at] - '0');
        if (negative) exponent = -exponent;
    }
    if (hex) return literal::exactly(significand, exponent - 4 * fractionDigits);
    // digits * 10^t = digits * 5^t * 2^t: the fives must go into or out of the digits
    const int tens = exponent - fractionDigits;
    for (int n = tens; n > 0; --n) {
        if (countlZero(significand) < 3) literal::notExact();
        significand = significand * Wide{5};
    }
    for (int n = tens; n < 0; ++n) {
        const WideQuotient high = divide(Wide{significand.high}, 5);
        const WideQuotient low = divide(Wide{high.remainder, significand.low}, 5);
        if (low.remainder != 0) literal::notExact();
        significand = Wide{high.quotient, low.quotient};
    }
    return literal::exactly(significand, tens);
}

inline constexpr Extended largestExtended = Extended::fromBits(0x7ffe, ~std::uint64_t{0});
inline constexpr Extended smallestNormal = Extended::fromBits(0x0001, Extended::integerBit);
inline constexpr Extended smallestDenormal = Extended::fromBits(0x0000, 1);
inline constexpr Extended infinity = Extended::fromBits(0x7fff, Extended::integerBit);
inline constexpr Extended quietNaN =
    Extended::fromBits(0x7fff, Extended::integerBit | Extended::quietBit);

// The neighbour of a finite value towards +infinity (nextUp) or -infinity (nextDown).
Extended nextUp(Extended value);
Extended nextDown(Extended value);

// The whole part of a value in [0, 2^64).
std::uint64_t wholePart(Extended value);

// value * 2^power, rounded as a multiplication rounds (exact unless it falls among the
// denormals or beyond the largest value).
Extended timesPowerOfTwo(Extended value, int power);

class Natural;

// The Extended nearest numerator / denominator, ties to even, denormals included. Precondition:
// the quotient lies below the largest Extended, and the denominator is not zero.
Extended nearestQuotient(Natural numerator, Natural denominator);

// The Extended nearest 10^power; power from -4951 to 4932.
Extended nearestPowerOfTen(int power);

// The Extended nearest the decimal "[-]digits[.digits][E[-+]digits]", of at most 19 digits.
Extended nearestDecimal(std::string_view text);

// Failures show the bits, "4001:a666666666666666".
void PrintTo(const Extended& value, std::ostream* out);

}  // namespace rhombic
