// The number text, every digit exact: 16 significant digits, ties to even. No I/O.
#include "numbers/number_format.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "extended/extended.hpp"
#include "extended/natural.hpp"
#include "extended/round_half_even.hpp"
#include "extended/wide_unsigned.hpp"
#include "numbers/decimal_scaling.hpp"

namespace rhombic {
namespace {

constexpr std::array<std::uint64_t, 20> powersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;   // wraps once, after 10^19 is stored
    }
    return powers;
}();
[[maybe_unused]] constexpr std::uint64_t lowest16Digits = powersOfTen[15];   // for an assert
constexpr std::uint64_t beyond16Digits = powersOfTen[16];

// floor(power * log10(2)), exact for |power| <= 16500.
int floorLog10OfPowerOfTwo(int power) {
    return static_cast<int>((std::int64_t{power} * 330985980541) >> 40);
}

// The magnitude as digits * 10^q: 16 digits (17 after a carry to 10^16), or a whole number.
struct Decimal {
    std::uint64_t digits;
    int q;
};

// magnitude * 10^-q, its whole part and how it rounds, from 1E-004 to below 1E+016: exact in
// 128 bits. Nothing outside that range.
std::optional<RoundedQuotient> scaleIn128Bits(Unpacked magnitude, int q) {
    if (q > 0 || -q >= static_cast<int>(powersOfTen.size()) || magnitude.exponent >= 0 ||
        magnitude.exponent <= -128) {
        return std::nullopt;
    }
    const std::uint64_t scale = powersOfTen[static_cast<std::size_t>(-q)];
    const Wide product = multiplyFull(magnitude.significand, scale);
    const int shift = -magnitude.exponent;
    const Wide fraction = product & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    RoundedQuotient scaled;
    scaled.whole = static_cast<std::uint64_t>(product >> shift);
    scaled.roundUp = roundsUpToEven(fraction, half, (scaled.whole & 1u) != 0);
    return scaled;
}

// magnitude * 10^-q exactly, at any size: its whole part and how it rounds.
RoundedQuotient scaleExactly(Unpacked magnitude, int q) {
    if (const std::optional<RoundedQuotient> scaled = scaleIn128Bits(magnitude, q)) {
        return *scaled;
    }
    Natural numerator(magnitude.significand);
    Natural denominator(1);
    if (magnitude.exponent > 0) {
        numerator.shiftLeft(magnitude.exponent);
    } else {
        denominator.shiftLeft(-magnitude.exponent);
    }
    if (q < 0) {
        numerator.multiplyPowerOfTen(-q);
    } else {
        denominator.multiplyPowerOfTen(q);
    }
    return divideRounded(numerator, denominator);
}

// The rounded digits from the 128-bit product with 10^-q, when its shortfall cannot change
// them; nothing when the exact value may lie on or within 4 units of a half. Raises q by one
// when the product shows 10^16 or more. Precondition: 10^15 <= magnitude * 10^-q < 10^17.
std::optional<Decimal> roundFromProduct(Unpacked magnitude, int& q) {
    ScaledProduct scaled = multiplyByPowerOfTen(magnitude.significand, -q);
    int fractionBits = -(scaled.exponent + magnitude.exponent);
    if ((scaled.top >> fractionBits) >= beyond16Digits) {
        // the top never exceeds the exact value: one decade up for certain
        scaled = multiplyByPowerOfTen(magnitude.significand, -++q);
        fractionBits = -(scaled.exponent + magnitude.exponent);
    }
    // The top lies in [2^126, 2^128) and the whole part in [2^49, 2^54).
    assert(fractionBits > 64 && fractionBits < 128);
    const Wide one = Wide{1} << fractionBits;
    const Wide half = one >> 1;
    const auto whole = static_cast<std::uint64_t>(scaled.top >> fractionBits);
    // The exact fraction lies in [fraction, fractionCeiling); beyond `one` the whole part
    // would be one more.
    const Wide fraction = scaled.top & (one - 1);
    const Wide fractionCeiling = fraction + productShortfallBound;
    if (fractionCeiling <= half) return Decimal{whole, q};   // below the half
    if (fraction <= half) return std::nullopt;               // the half within reach?
    if (whole + 1 == beyond16Digits && fractionCeiling > one) {
        return std::nullopt;   // 10^16 within reach: the form would change
    }
    return Decimal{whole + 1, q};   // above the half: may carry to 10^16
}

Decimal toDecimal(Unpacked magnitude) {
    const int binaryDecade = magnitude.exponent + 63;   // 2^binaryDecade <= magnitude
    if (binaryDecade >= 0 && binaryDecade < 52) {
        const int shift = -magnitude.exponent;
        if ((magnitude.significand & ((std::uint64_t{1} << shift) - 1)) == 0) {
            return {magnitude.significand >> shift, 0};   // a whole number below 2^52
        }
    }
    // The decade is chosen on the exact value. 2^binaryDecade <= magnitude < 2^(binaryDecade+1)
    // puts its logarithm within 0.302 above the estimate: the estimate is at most one low.
    int q = floorLog10OfPowerOfTwo(binaryDecade) - 15;
    // First the common sizes, exact in 128 bits.
    std::optional<RoundedQuotient> exact = scaleIn128Bits(magnitude, q);
    if (exact && exact->whole >= beyond16Digits) exact = scaleIn128Bits(magnitude, ++q);
    // Any other size from the 128-bit product, unless a half is within its reach.
    if (!exact) {
        if (const std::optional<Decimal> decimal = roundFromProduct(magnitude, q)) return *decimal;
    }
    // On a half or too close to one to tell: big integers decide.
    RoundedQuotient scaled = exact ? *exact : scaleExactly(magnitude, q);
    if (scaled.whole >= beyond16Digits) scaled = scaleExactly(magnitude, ++q);
    // 10^15 <= magnitude * 10^-q < 10^16
    assert(scaled.whole >= lowest16Digits && scaled.whole < beyond16Digits);
    return {scaled.whole + (scaled.roundUp ? 1u : 0u), q};   // may carry to 10^16
}

constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[static_cast<std::size_t>(2 * n)] = static_cast<char>('0' + n / 10);
        pairs[static_cast<std::size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// Writes the decimal digits of `value` ending just before `end`; gives their first.
char* writeDigits(std::uint64_t value, char* end) {
    while (value >= 100) {
        end -= 2;
        std::memcpy(end, &digitPairs[static_cast<std::size_t>(2 * (value % 100))], 2);
        value /= 100;
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, &digitPairs[static_cast<std::size_t>(2 * value)], 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

// The end of `first`..`last` without its trailing "0" digits.
const char* withoutTrailingZeros(const char* first, const char* last) {
    while (last != first && last[-1] == '0') --last;
    return last;
}

// Appends the digit run `first`..`last` and gives the new end of the text.
char* append(char* out, const char* first, const char* last) {
    const auto count = static_cast<std::size_t>(last - first);
    std::memcpy(out, first, count);
    return out + count;
}

// Writes the number of `decimal`, without sign position or blank; gives the end.
char* writeNumber(Decimal decimal, char* out) {
    std::array<char, 20> buffer{};
    const char* const last = buffer.data() + buffer.size();
    const char* const first = writeDigits(decimal.digits, buffer.data() + buffer.size());
    const auto count = static_cast<int>(last - first);
    const int q = decimal.q;
    if (q >= -16 && q <= -1) {   // fixed form with a point
        // D=1762000000000000 q=-14 -> "17.62";  D=5000000000000000 q=-16 -> ".5"
        // D=10000000000000000 q=-16 -> "1"
        const char* const point = last + q;
        out = append(out, first, point);
        const char* const fractionEnd = withoutTrailingZeros(point, last);
        if (fractionEnd != point) {
            *out++ = '.';
            out = append(out, point, fractionEnd);
        }
        return out;
    }
    if (q == 0) {                // whole number: D=1234567 q=0 -> "1234567"
        return append(out, first, last);
    }
    // exponent: D=2500000000000000 q=1 -> "2.5E+016";  D=5000000000000000 q=-17 -> "5E-002"
    *out++ = *first;
    const char* const fractionEnd = withoutTrailingZeros(first + 1, last);
    if (fractionEnd != first + 1) {
        *out++ = '.';
        out = append(out, first + 1, fractionEnd);
    }
    const int exponent = count - 1 + q;
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    // three digits; magnitudes from 1E+1000 or below 1E-999 get a fourth
    const auto size = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    std::array<char, 4> exponentDigits{'0', '0', '0', '0'};
    char* const exponentEnd = exponentDigits.data() + exponentDigits.size();
    const char* const exponentFirst = std::min(writeDigits(size, exponentEnd), exponentEnd - 3);
    return append(out, exponentFirst, exponentEnd);
}

}  // namespace

std::optional<std::string> formatNumber(Extended value) {
    if (!value.isFinite()) return std::nullopt;
    std::array<char, 32> text{};
    char* out = text.data();
    *out++ = value < 0 ? '-' : ' ';   // a negative zero gets the blank
    if (value == 0) {
        *out++ = '0';
    } else {
        out = writeNumber(toDecimal(unpack(abs(value))), out);
    }
    *out++ = ' ';
    return std::string(text.data(), out);
}

}  // namespace rhombic
