// Reading the number at the start of a typed line, correctly rounded to Extended. No I/O.
#include "numbers/number_parse.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "extended/extended.hpp"
#include "extended/natural.hpp"
#include "extended/wide_unsigned.hpp"
#include "numbers/decimal_scaling.hpp"

namespace rhombic {
namespace {

constexpr int exponentReadLimit = 324;       // an exponent read beyond this gives 0
constexpr int effectiveExponentLimit = 306;  // digits * 10^e with |e| beyond this give 0

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// digits * 10^exponent rounded to 64 bits from the 128-bit product, when the product's
// shortfall cannot change the rounding; nothing when the exact value may lie on or within
// 4 units of a half. Precondition: digits > 0, |exponent| <= 306.
std::optional<Extended> nearestFromProduct(std::uint64_t digits, int exponent) {
    const int leadingZeros = std::countl_zero(digits);
    const ScaledProduct scaled = multiplyByPowerOfTen(digits << leadingZeros, exponent);
    // The top 64 of the 127 or 128 bits are the significand; the bits below round it.
    const int roundingBits = (scaled.top >> 127) != 0 ? 64 : 63;
    const Wide rest = scaled.top & ((Wide{1} << roundingBits) - 1);
    const Wide half = Wide{1} << (roundingBits - 1);
    Unpacked nearest{false, scaled.exponent + roundingBits - leadingZeros,
                     static_cast<std::uint64_t>(scaled.top >> roundingBits)};
    if (rest + productShortfallBound <= half) return pack(nearest);   // below the half
    if (rest <= half) return std::nullopt;                                // within reach?
    // Above the half, since the exact value is never below the product: one up.
    if (++nearest.significand == 0) {   // up from 2^64 - 1: 2^63 of the next binade
        nearest = {false, nearest.exponent + 1, std::uint64_t{1} << 63};
    }
    return pack(nearest);
}

// digits * 10^exponent rounded to the nearest Extended, ties to even: from the 128-bit
// product, or where that cannot decide, exactly with big integers.
Extended scaleByPowerOfTen(std::uint64_t digits, int exponent) {
    if (digits == 0) return Extended();
    if (const std::optional<Extended> nearest = nearestFromProduct(digits, exponent)) {
        return *nearest;
    }
    // Close to a half: the quotient numerator * 2^shift / denominator, brought to 64 bits
    // and rounded exactly.
    Natural numerator(digits);
    Natural denominator(1);
    if (exponent > 0) {
        numerator.multiplyPowerOfTen(exponent);
    } else {
        denominator.multiplyPowerOfTen(-exponent);
    }
    int shift = 63 - (numerator.bitLength() - denominator.bitLength());
    if (shift > 0) {
        numerator.shiftLeft(shift);
    } else {
        denominator.shiftLeft(-shift);
    }
    // The quotient lies in (2^62, 2^64); below 2^63 it needs one bit more.
    Natural lowest(denominator);
    lowest.shiftLeft(63);
    if (numerator < lowest) {
        numerator.shiftLeft(1);
        ++shift;
    }
    const RoundedQuotient quotient = divideRounded(numerator, denominator);
    if (quotient.roundUp && quotient.whole == UINT64_MAX) {   // the rounding carried into a new bit
        return pack({false, 1 - shift, std::uint64_t{1} << 63});
    }
    const std::uint64_t nearest = quotient.whole + (quotient.roundUp ? 1u : 0u);
    return pack({false, -shift, nearest});
}

// The decimal's value, or 0 where the program reads none: no digits, 19 digits or more, a
// letter without digits, an exponent past the limits. The blanks already skipped.
Extended readDecimal(std::string_view text) {
    const DecimalForm form = scanDecimal(text);
    if (form.length == 0 || form.digitCount > maximumDecimalDigits ||
        form.exponentDigitsMissing || form.exponent > exponentReadLimit ||
        form.exponent < -exponentReadLimit) {
        return Extended{};
    }
    const int effective = form.exponent - form.fractionDigits;
    if (effective < -effectiveExponentLimit || effective > effectiveExponentLimit) {
        return Extended{};
    }
    const Extended value = scaleByPowerOfTen(form.digits, effective);
    return form.negative ? -value : value;
}

// The worth of a radix digit, "0"-"9" then "A"/"a" on from 10; -1 for anything else.
int digitWorth(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

// "&H", "&O", "&Q", "&B" or "&" alone (octal) and digits; `text` starts behind the "&".
Extended readRadix(std::string_view text) {
    constexpr std::uint32_t largest = 0xffff;   // the digits form an unsigned 16-bit number
    std::size_t at = 0;
    int base = 8;   // any other character is read again as a digit
    if (at < text.size()) {
        switch (text[at]) {
            case 'H': case 'h': base = 16; ++at; break;
            case 'O': case 'o': case 'Q': case 'q': base = 8; ++at; break;
            case 'B': case 'b': base = 2; ++at; break;
            default: break;
        }
    }
    std::uint32_t value = 0;
    for (; at < text.size(); ++at) {
        const int worth = digitWorth(text[at]);
        if (worth < 0 || worth >= base) break;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(worth);
        if (value > largest) return Extended();
    }
    // The 16-bit pattern read as signed: 7FFF gives 32767, FFFF gives -1.
    const auto pattern = static_cast<std::int32_t>(value);
    return Extended(pattern > 0x7fff ? pattern - 0x10000 : pattern);
}

}  // namespace

DecimalForm scanDecimal(std::string_view text) {
    DecimalForm form;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        form.negative = text[at] == '-';
        ++at;
    }
    bool seenPoint = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (isDigit(c)) {
            if (++form.digitCount <= maximumDecimalDigits) {   // beyond, only counted
                form.digits = form.digits * 10 + static_cast<std::uint64_t>(c - '0');
            }
            if (seenPoint) ++form.fractionDigits;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (form.digitCount == 0) return DecimalForm{};   // "", "-", ".", "E5"
    if (at < text.size() &&
        (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
        std::size_t next = at + 1;
        bool negativeExponent = false;
        if (next < text.size() && (text[next] == '+' || text[next] == '-')) {
            negativeExponent = text[next] == '-';
            ++next;
        }
        if (next == text.size() || !isDigit(text[next])) {   // a letter without digits
            form.exponentDigitsMissing = true;
            form.length = next;
            return form;
        }
        for (; next < text.size() && isDigit(text[next]); ++next) {
            if (form.exponent <= exponentReadLimit) {   // past the limit, it stays past it
                form.exponent = form.exponent * 10 + (text[next] - '0');
            }
        }
        if (negativeExponent) form.exponent = -form.exponent;
        at = next;
    }
    form.length = at;
    return form;
}

Extended parseNumber(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\n')) ++at;
    line.remove_prefix(at);
    if (!line.empty() && line.front() == '&') return readRadix(line.substr(1));
    return readDecimal(line);
}

}  // namespace rhombic
