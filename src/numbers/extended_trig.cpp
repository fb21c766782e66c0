// Sine and cosine in 128-bit binary fixed point: the argument reduced by pi/2 to
// |r| <= pi/4, then the Taylor series in r^2 by Horner's rule. Every step truncates; the
// result carries some 120 good bits and is rounded to nearest once. Temporary (see the header).
#include "numbers/extended_trig.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/wide_unsigned.hpp"

namespace rhombic {
namespace {

// Fixed point: a Wide counts units of 2^-127, so 1 is 2^127 and every value lies below 2.
constexpr int fractionBits = 127;
constexpr Wide one = Wide{1} << fractionBits;

// The top 128 of the 256 bits of a * b.
constexpr Wide multiplyHigh(Wide a, Wide b) {
    const Wide highHigh = multiplyFull(a.high, b.high);
    const Wide highLow = multiplyFull(a.high, b.low);
    const Wide lowHigh = multiplyFull(a.low, b.high);
    const Wide lowLow = multiplyFull(a.low, b.low);
    const Wide middle = Wide{highLow.low} + Wide{lowHigh.low} + Wide{lowLow.high};
    return highHigh + Wide{highLow.high} + Wide{lowHigh.high} + Wide{middle.high};
}

// a * b in fixed point, cut off below the last unit.
constexpr Wide multiplyFixed(Wide a, Wide b) { return multiplyHigh(a, b) << (128 - fractionBits); }

constexpr Wide dividedBy(Wide value, std::uint64_t divisor) {
    const WideQuotient high = divide(Wide{value.high}, divisor);
    return {high.quotient, divide(Wide{high.remainder, value.low}, divisor).quotient};
}

// 1/n! for n = 0 to 33: the series in r^2 <= (pi/4)^2 need terms to 1/33! for 128 bits.
constexpr int termCount = 34;
constexpr std::array<Wide, termCount> inverseFactorials = [] {
    std::array<Wide, termCount> terms{};
    Wide term = one;
    for (std::size_t n = 0; n < terms.size(); ++n) {
        if (n > 1) term = dividedBy(term, n);
        terms[n] = term;
    }
    return terms;
}();

// pi/2 to 127 fraction bits, cut off: 1.1001001000011111101101010100010001000010110100011...
constexpr Wide halfPi{0xc90fdaa22168c234, 0xc4c6628b80dc1cd1};   // units of 2^-127

// The series in t = r^2 from the term 1/first! on, in steps of two: first 1 gives
// sin(r)/r = 1 - t/3! + t^2/5! - ..., first 0 gives cos(r) = 1 - t/2! + t^2/4! - ...
// Every partial sum stays positive, since each term is at least 2 times the next.
Wide series(Wide t, int first) {
    std::size_t n = termCount - 1;
    if ((n & 1) != static_cast<std::size_t>(first)) --n;
    Wide sum = inverseFactorials[n];
    for (n -= 2;; n -= 2) {
        sum = inverseFactorials[n] - multiplyFixed(t, sum);
        if (n < 2) return sum;
    }
}

// sign * value, value in fixed point, rounded to the nearest Extended.
Extended fromFixed(bool negative, Wide value) {
    if (value == Wide{}) return negative ? -Extended() : Extended();
    const int leadingZeros = countlZero(value);
    const Wide top = value << leadingZeros;
    std::uint64_t significand = top.high;
    // top.high weighs 2^(64 - fractionBits - leadingZeros) units of its last bit
    int field = Extended::exponentBias + 127 - fractionBits - leadingZeros;
    if (top.low > Extended::integerBit ||
        (top.low == Extended::integerBit && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = Extended::integerBit;
            ++field;
        }
    }
    const auto sign = static_cast<std::uint16_t>(negative ? Extended::signMask : 0);
    return Extended::fromBits(static_cast<std::uint16_t>(sign | field), significand);
}

enum class Function { Sine, Cosine };

Extended evaluate(Extended value, Function function) {
    const std::uint16_t field = value.signExponent() & Extended::maxExponentField;
    if (!value.isFinite()) return value - value;   // NaN for an infinity, a NaN stays one
    const bool negative = value.signBit();
    // Below 2^-33, sin x rounds to x and cos x to 1.
    if (field < Extended::exponentBias - 33) return function == Function::Sine ? value : 1;
    if (field >= Extended::exponentBias + 30) return Extended(0) / 0;   // beyond this version
    // |x| = m * 2^(field - 16446) as a fixed-point number with `integerBits` bits before the
    // point that are not counted by the format: units of 2^-(127 - integerBits).
    const int unbiased = field - Extended::exponentBias;   // 2^unbiased <= |x|
    const int integerBits = unbiased >= 0 ? unbiased + 1 : 0;
    const Wide magnitude = Wide{value.significand()} << (unbiased + 64 - integerBits);
    const Wide period = halfPi >> integerBits;
    // k = |x| / (pi/2) to the nearest integer, then r = |x| - k * pi/2 exactly in fixed point.
    const Extended quotient = roundToInteger(abs(value) / Extended::fromDouble(1.5707963267948966));
    auto k = static_cast<std::uint64_t>(quotient.toDouble());
    const auto reduce = [&](std::uint64_t count, Wide& r) {
        const Wide whole = period * Wide{count};
        const bool below = magnitude < whole;
        r = below ? whole - magnitude : magnitude - whole;
        return below;
    };
    Wide r;
    bool rNegative = reduce(k, r);
    if (Wide{r.high, r.low} > (period >> 1)) {   // the estimate was one off
        k = rNegative ? k - 1 : k + 1;
        rNegative = reduce(k, r);
    }
    r <<= integerBits;   // back to units of 2^-127
    const Wide t = multiplyFixed(r, r);
    const Wide sine = multiplyFixed(r, series(t, 1));
    const Wide cosine = series(t, 0);
    // x = k * pi/2 + r: sin x and cos x by the quadrant k mod 4.
    const unsigned quadrant = static_cast<unsigned>(k & 3) + (function == Function::Cosine ? 1u : 0u);
    const bool useSine = (quadrant & 1) == 0;
    bool resultNegative = (quadrant & 2) != 0;
    if (useSine && rNegative) resultNegative = !resultNegative;
    if (function == Function::Sine && negative) resultNegative = !resultNegative;
    return fromFixed(resultNegative, useSine ? sine : cosine);
}

}  // namespace

Extended sin(Extended value) { return evaluate(value, Function::Sine); }

Extended cos(Extended value) { return evaluate(value, Function::Cosine); }

}  // namespace rhombic
