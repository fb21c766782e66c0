// Sine and cosine in binary fixed point on 64-bit limbs: pi/2 and the series coefficients are
// built here by integer division; no floating point, no tables typed in.
//
// The argument x = m * 2^(e-63) is reduced exactly to r = x - q*pi/2 with |r| <= pi/4, and
// sin r = r * (1 - T), cos r = 1 - T', with T and T' from the Taylor series in u = r^2 by
// Horner's rule. Every step truncates, and each step's error is bounded in units of the last
// bit; the sum of the bounds gives an interval around the result. Where both ends of that
// interval round to the same Extended, that is the correctly rounded result; where they do
// not (the value lies too close to a rounding half), the same evaluation runs again at twice
// the precision. The fast evaluation carries 128 bits, and so decides unless the value lies
// within about 2^-58 units of the last place of a half. The derivation of every bound, and of
// the fast evaluation's margin, is in src/extended/README.md.
//
// One file past 400 lines: the reduction, the series and the bounds on their errors are one
// argument, each step's bound beside the step.
#include "extended/extended_trig.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "extended/natural.hpp"
#include "extended/round_half_even.hpp"
#include "extended/wide_unsigned.hpp"

namespace rhombic {
namespace {

// atan(1/a) * 2^(64 f), truncated, from its series, into `sum` (f + 1 limbs); `power` and
// `term` are room of the same size. Gives the count of terms.
constexpr Limb arctanOfReciprocal(std::uint32_t a, LimbSpan sum, LimbSpan power, LimbSpan term) {
    std::fill(sum.begin(), sum.end(), Limb{0});
    std::fill(power.begin(), power.end(), Limb{0});
    power.back() = 1;   // then a^-(2k+1), truncated
    divideByLimb(power, a);
    Limb terms = 0;
    for (std::uint32_t k = 0; !isZero(power); ++k, ++terms) {
        shiftInto(power, 0, term);
        divideByLimb(term, 2 * k + 1);
        if (k % 2 == 0) {
            add(sum, term);
        } else {
            subtract(sum, term);
        }
        divideByLimb(power, a * a);
    }
    return terms;
}

// pi/2 into `value` (f limbs of fraction and one whole limb) from pi/2 = 8 atan(1/5) -
// 2 atan(1/239); `room` holds four times as many limbs. Gives the bound on its error in units
// of its last bit: each truncated power of 1/a is less than 1.05 units off, so each term less
// than 2.05, and each arctangent less than 3 units a term and 3 for the terms left off.
constexpr Limb halfPiInto(LimbSpan value, LimbSpan room) {
    const std::size_t size = value.size();
    const LimbSpan fifth = room.subspan(0, size);
    const LimbSpan twoHundredThirtyNinth = room.subspan(size, size);
    const LimbSpan power = room.subspan(2 * size, size);
    const LimbSpan term = room.subspan(3 * size, size);
    const Limb termsOfFifth = arctanOfReciprocal(5, fifth, power, term);
    const Limb termsOf239th = arctanOfReciprocal(239, twoHundredThirtyNinth, power, term);
    shiftInto(fifth, 3, value);
    shiftInto(twoHundredThirtyNinth, 1, twoHundredThirtyNinth);
    subtract(value, twoHundredThirtyNinth);
    return 8 * (3 * termsOfFifth + 3) + 2 * (3 * termsOf239th + 3);
}

enum class Function { Sine, Cosine };

// The Taylor coefficients 1/(2k+1)! (sine) or 1/(2k)! (cosine) for k = 1, 2, ..., fractions
// of n limbs each, down to the last that is not zero, so the terms left off weigh less than
// a unit: as many as `out` holds go there. Gives how many there are. `room` holds n + 1 limbs.
// Each is the one before divided and truncated: less than 1.2 units off.
constexpr std::size_t seriesInto(Function function, std::size_t n, LimbSpan room, LimbSpan out) {
    std::fill(room.begin(), room.end(), Limb{0});
    room[n] = 1;   // 1, then each coefficient in turn
    for (std::uint32_t k = 1;; ++k) {
        const std::uint32_t lastFactor = function == Function::Sine ? 2 * k + 1 : 2 * k;
        assert(lastFactor < 1u << 16);   // the product of two factors fits 32 bits
        divideByLimb(room, lastFactor * (lastFactor - 1));
        if (isZero(room)) return k - 1;
        if (k * n <= out.size()) std::copy_n(room.begin(), n, out.subspan((k - 1) * n).begin());
    }
}

// The coefficients of a series as the evaluation reads them: fractions of `limbs` limbs each.
struct SeriesView {
    ConstLimbSpan coefficients;
    std::size_t limbs;

    constexpr std::size_t count() const { return coefficients.size() / limbs; }
    // 1/(2k+1)! or 1/(2k)! for k = at + 1.
    constexpr ConstLimbSpan operator[](std::size_t at) const {
        return coefficients.subspan(at * limbs, limbs);
    }
};

// What one precision needs: pi/2 for the reduction, and the two series; views all.
struct Precision {
    std::size_t limbs;            // n: the evaluation carries 64 n bits
    std::size_t reductionLimbs;   // W: pi/2 and the reduced argument carry 64 W bits
    ConstLimbSpan halfPi;           // W limbs of fraction and one whole limb
    Limb halfPiError;             // in units of its last bit
    SeriesView sine;
    SeriesView cosine;
};

// The tables of one precision of the exact evaluation, built as it reaches it.
class PrecisionTables {
public:
    PrecisionTables(std::size_t limbs, std::size_t reductionLimbs)
        : limbs_(limbs),
          reductionLimbs_(reductionLimbs),
          halfPi_(Natural::withLimbs(reductionLimbs + 1)) {
        Natural room = Natural::withLimbs(4 * halfPi_.size());
        halfPiError_ = halfPiInto(halfPi_, room);
        fill(Function::Sine, sine_);
        fill(Function::Cosine, cosine_);
    }

    Precision precision() const {
        return {limbs_, reductionLimbs_, halfPi_, halfPiError_, {sine_, limbs_},
                {cosine_, limbs_}};
    }

private:
    void fill(Function function, std::vector<Limb>& coefficients) const {
        Natural room = Natural::withLimbs(limbs_ + 1);
        coefficients.resize(seriesInto(function, limbs_, room, {}) * limbs_);
        seriesInto(function, limbs_, room, coefficients);
    }

    std::size_t limbs_;
    std::size_t reductionLimbs_;
    Natural halfPi_;
    Limb halfPiError_ = 0;
    std::vector<Limb> sine_;
    std::vector<Limb> cosine_;
};

// The fast evaluation's count of limbs, fixed at compile time; std::dynamic_extent for the
// exact one's, which grows.
constexpr std::size_t fastLimbs = 2;
constexpr std::size_t twice(std::size_t n) { return n == std::dynamic_extent ? n : 2 * n; }
// pi/2 to 256 bits: enough for |x| <= 2.
constexpr std::size_t fastReductionLimbs = 4;

constexpr std::size_t fastSeriesLimbs(Function function) {
    std::array<Limb, fastLimbs + 1> room{};
    return seriesInto(function, fastLimbs, room, {}) * fastLimbs;
}

// The fast evaluation's tables, built by the compiler with the same code.
struct FastTables {
    std::array<Limb, fastReductionLimbs + 1> halfPi;
    Limb halfPiError;
    std::array<Limb, fastSeriesLimbs(Function::Sine)> sine;
    std::array<Limb, fastSeriesLimbs(Function::Cosine)> cosine;
};

constexpr FastTables fastTables = [] {
    FastTables tables{};
    std::array<Limb, 4 * (fastReductionLimbs + 1)> piRoom{};
    tables.halfPiError = halfPiInto(tables.halfPi, piRoom);
    std::array<Limb, fastLimbs + 1> seriesRoom{};
    seriesInto(Function::Sine, fastLimbs, seriesRoom, tables.sine);
    seriesInto(Function::Cosine, fastLimbs, seriesRoom, tables.cosine);
    return tables;
}();
// 1/33! and 1/34! are the last terms that 128 bits hold
static_assert(fastTables.sine.size() == 16 * fastLimbs);
static_assert(fastTables.cosine.size() == 17 * fastLimbs);

constexpr Precision fastPrecision{fastLimbs,           fastReductionLimbs,
                                  fastTables.halfPi,   fastTables.halfPiError,
                                  {fastTables.sine, fastLimbs}, {fastTables.cosine, fastLimbs}};

// The power of two of x's leading bit: 2^p <= |x| < 2^(p+1).
constexpr int leadingPower(const Unpacked& x) { return x.exponent + extendedFractionBits; }

// sin x = x and cos x = 1, correctly rounded, below 2^-32: there x^3/6 is less than a sixth
// of a unit of x's last place (2^(e-63)) while the nearest half lies a quarter unit away or
// more, and x^2/2 is less than 2^-65, the half below 1.
constexpr int smallestEvaluatedExponent = -32;

// NaN for an infinity or a NaN (as the arithmetic gives it), and the small arguments' results;
// nothing for an argument to evaluate, which is left in `argument`.
std::optional<Extended> resultWithoutEvaluation(Function function, Extended value,
                                                Unpacked& argument) {
    if (!value.isFinite()) {
        // inf - inf is the arithmetic's own NaN; a NaN goes through quieted, and a pattern the
        // arithmetic does not accept gives the NaN any operation gives for it
        return value.isNaN() ? value + value : value - value;
    }
    if (value.significand() == 0 || leadingPower(unpack(value)) < smallestEvaluatedExponent) {
        return function == Function::Sine ? value : Extended(1);
    }
    argument = unpack(value);
    return std::nullopt;
}

// The reduced argument |r| = (significand / 2^(64 n)) * 2^exponent, significand normalized,
// off from the exact |x - q pi/2| by less than relativeError units of 2^(-64 n) relative.
struct Reduced {
    Natural significand;
    int exponent;
    Limb relativeError;
    bool negative;
    unsigned quadrant;   // q mod 4
};

// Beyond this relative error of r a round gives up: the next precision does better.
constexpr Limb largestRelativeError = Limb{1} << 40;

// Whether r is x itself: |x| below pi/4. (The top 64 bits of pi/4 from those of pi/2; off by
// a unit at most, and the series' bounds hold up to 0.787 anyway.)
bool belowQuarterPi(const Unpacked& x, const Precision& at) {
    const int power = leadingPower(x);
    const Limb quarterPi = (Limb{1} << 63) | (at.halfPi[at.reductionLimbs - 1] >> 1);
    return power < -1 || (power == -1 && x.significand < quarterPi);
}

// What is known of q, the nearest integer to x/(pi/2), once it is taken off.
struct Quotient {
    unsigned quadrant;   // q mod 4
    bool zero;           // q = 0: nothing of pi/2's error in r
    bool negative;       // r < 0
};

// Divides `remainder`, x, by pi/2 (`halfPi`, in the same units) to the nearest quotient,
// leaving |r| in `remainder`; `divisor` is room of the remainder's size.
Quotient takeOffHalfPi(Natural& remainder, Natural& divisor, ConstLimbSpan halfPi) {
    // Long division by pi/2, one bit of q at a time; only q mod 4 is kept.
    const int quotientBits = std::max(bitLength(remainder) - bitLength(halfPi) + 1, 0);
    Quotient q{0, true, false};
    shiftInto(halfPi, quotientBits - 1, divisor);
    for (int bit = quotientBits - 1; bit >= 0; --bit) {
        if (compare(remainder, divisor) != std::strong_ordering::less) {
            subtract(remainder, divisor);
            q.zero = false;
            if (bit < 2) q.quadrant |= 1u << bit;
        }
        shiftInto(divisor, -1, divisor);
    }
    // Over pi/4: one more pi/2, and r becomes negative.
    Natural& rest = divisor;
    shiftInto(halfPi, 0, rest);
    subtract(rest, remainder);
    q.negative = compare(remainder, rest) == std::strong_ordering::greater;
    if (q.negative) {
        std::swap(remainder, rest);
        q.zero = false;
        q.quadrant = (q.quadrant + 1) % 4;
    }
    return q;
}

// The error of r (`length` bits) relative to it, in units of 2^(-64 n): the truncation's, and
// that of each pi/2 taken off an x of leading power `power`. Nothing beyond largestRelativeError.
std::optional<Limb> relativeErrorOf(int length, int power, const Quotient& q, const Precision& at) {
    const int n = static_cast<int>(at.limbs);
    // Truncation to n limbs costs less than 2 units relative.
    Limb relativeError = length > n * limbBits ? 2 : 0;
    if (!q.zero) {
        // Each pi/2 taken off brings its error: q * errorBound units of 2^(-64 W), with
        // q <= 2^max(e+1, 0), against a remainder of at least 2^(length - 1) units.
        const int errorExponent = bitWidth(at.halfPiError) + std::max(power + 1, 0) -
                                  (length - 1) + n * limbBits;
        if (errorExponent > bitWidth(largestRelativeError) - 1) return std::nullopt;
        relativeError += errorExponent <= 0 ? 1 : Limb{1} << errorExponent;
    }
    return relativeError;
}

// x - q pi/2 with q the nearest integer to x/(pi/2), for x > 0. Nothing when r is too close to
// zero for this precision to know it well.
std::optional<Reduced> reduce(const Unpacked& x, const Precision& at) {
    const int power = leadingPower(x);
    if (belowQuarterPi(x, at)) {
        Reduced reduced{Natural::withLimbs(at.limbs), power + 1, 0, false, 0};
        reduced.significand[at.limbs - 1] = x.significand;
        return reduced;
    }
    const int fractionBits = static_cast<int>(at.reductionLimbs) * limbBits;
    // x exactly, in units 2^(-64 W): m * 2^(e - 63 + 64 W)
    const int xBits = power + 1 + fractionBits;
    const std::size_t xLimbs =
        std::max(static_cast<std::size_t>(xBits / limbBits + 1), at.halfPi.size() + 1);
    Natural remainder = Natural::withLimbs(xLimbs);
    shiftInto(ConstLimbSpan(&x.significand, 1), xBits - limbBits, remainder);
    Natural divisor = Natural::withLimbs(xLimbs);
    const Quotient q = takeOffHalfPi(remainder, divisor, at.halfPi);

    const int length = bitLength(remainder);
    if (length == 0) return std::nullopt;
    const std::optional<Limb> relativeError = relativeErrorOf(length, power, q, at);
    if (!relativeError) return std::nullopt;
    const int n = static_cast<int>(at.limbs);
    Reduced reduced{Natural::withLimbs(at.limbs), length - fractionBits, *relativeError, q.negative,
                    q.quadrant};
    shiftInto(remainder, n * limbBits - length, reduced.significand);
    return reduced;
}

// t = u (c1 - u (c2 - ... u cK)), every product truncated; product is room for 2n limbs. With
// u <= 0.62 and each coefficient at most a twelfth of the one before, no bracket goes below
// zero, and each is at most (2.2 + first * uError) / 0.37 units off, `first` the bound on the
// bracket's leading coefficient (1/120 for the sine's inner brackets, 1/24 for the cosine's):
// of the 2.2, 1.2 is for the coefficient and 1 for the product; the rest is carried in from
// the inner bracket.
template <std::size_t n>
void horner(std::span<const Limb, n> u, const SeriesView& series, std::span<Limb, n> t,
            std::span<Limb, twice(n)> product) {
    const auto productHigh = std::span<const Limb, n>(product.data() + u.size(), u.size());
    const auto coefficient = [&](std::size_t at) {
        return std::span<const Limb, n>(series[at].data(), u.size());
    };
    std::copy_n(coefficient(series.count() - 1).begin(), u.size(), t.begin());
    for (std::size_t k = series.count() - 1; k-- > 0;) {
        multiplyInto<n, n, twice(n)>(t, u, product);
        std::copy_n(coefficient(k).begin(), u.size(), t.begin());
        subtractLimbs<n, n>(t, productHigh);
    }
    multiplyInto<n, n, twice(n)>(t, u, product);
    std::copy_n(productHigh.begin(), u.size(), t.begin());
}

// A positive value `value` * 2^exponent, known to within `bound` units of its last bit.
struct Estimate {
    Natural value;
    int exponent;
    Limb bound;
};

// sin r or cos r for the reduced r, without its sign.
//   u = r^2 is off by less than 2 + 1.25 relativeError(r) units.
//   sine: T (u/6 and on) is off by less than 4.8 + 0.19 uError units, so r (1 - T) by less
//     than 6.2 + 1.3 relativeError(r) units of its last bit;
//   cosine: T' (u/2 and on) by less than 4.8 + 0.58 uError, so 1 - T' by less than
//     6 + 0.73 relativeError(r) units.
// Both bounds are taken as 16 + 2 relativeError(r).
template <std::size_t n>
Estimate evaluateReduced(Function function, const Reduced& r, const Precision& at) {
    const int fractionBits = static_cast<int>(at.limbs) * limbBits;
    Natural productStorage = Natural::withLimbs(2 * at.limbs);
    const auto product = productStorage.span<twice(n)>();
    const auto productHigh = std::span<const Limb, n>(product.data() + at.limbs, at.limbs);
    const auto significand = r.significand.span<n>();
    Natural u = Natural::withLimbs(at.limbs);
    multiplyInto<n, n, twice(n)>(significand, significand, product);
    shiftInto(productHigh, 2 * r.exponent, u);
    Natural tStorage = Natural::withLimbs(at.limbs);
    const auto t = tStorage.span<n>();
    const Limb bound = 16 + 2 * r.relativeError;
    if (function == Function::Sine) {
        horner<n>(u.span<n>(), at.sine, t, product);
        Estimate sine{r.significand, r.exponent - fractionBits, bound};
        multiplyInto<n, n, twice(n)>(significand, t, product);
        subtractLimbs<n, n>(sine.value.span<n>(), productHigh);
        return sine;
    }
    horner<n>(u.span<n>(), at.cosine, t, product);
    Estimate cosine{Natural::withLimbs(at.limbs + 1), -fractionBits, bound};
    cosine.value[at.limbs] = 1;
    subtract(cosine.value, tStorage);
    return cosine;
}

// The nearest significand * 2^exponent to value * 2^exponent, ties to even; top bit set.
struct Rounded {
    std::uint64_t significand;
    int exponent;
    friend bool operator==(const Rounded&, const Rounded&) = default;
};

// Precondition: value > 0.
Rounded roundToSignificand(ConstLimbSpan value, int exponent) {
    const int length = bitLength(value);
    assert(length > 0);
    if (length <= limbBits) {
        return {value[0] << (limbBits - length), exponent + length - limbBits};
    }
    const int lowest = length - limbBits;
    std::uint64_t significand = 0;
    shiftInto(value, -lowest, LimbSpan(&significand, 1));
    const std::strong_ordering cutAgainstHalf = !bitAt(value, lowest - 1) ? std::strong_ordering::less
                                                : anyBitBelow(value, lowest - 1)
                                                    ? std::strong_ordering::greater
                                                    : std::strong_ordering::equal;
    if (roundsUpToEven(cutAgainstHalf, (significand & 1u) != 0)) {
        if (++significand == 0) {   // carried out: 2^64
            return {Limb{1} << 63, exponent + lowest + 1};
        }
    }
    return {significand, exponent + lowest};
}

// The rounding of every value within the estimate's bound, if that is one and the same.
std::optional<Extended> decide(const Estimate& estimate, bool negative) {
    const ConstLimbSpan bound(&estimate.bound, 1);
    if (compare(estimate.value, bound) != std::strong_ordering::greater) return std::nullopt;
    Natural low = estimate.value;
    subtract(low, bound);
    Natural high = Natural::withLimbs(estimate.value.size() + 1);
    shiftInto(estimate.value, 0, high);
    add(high, bound);
    const Rounded lowRounded = roundToSignificand(low, estimate.exponent);
    if (!(roundToSignificand(high, estimate.exponent) == lowRounded)) return std::nullopt;
    // sin and cos of an Extended from 2^-32 up lie far above the denormals
    return pack({negative, lowRounded.exponent, lowRounded.significand});
}

template <std::size_t n>
std::optional<Extended> evaluate(Function function, const Unpacked& x, const Precision& at) {
    const std::optional<Reduced> r = reduce(x, at);
    if (!r) return std::nullopt;
    // sin(q pi/2 + r) is sin r, cos r, -sin r, -cos r for q mod 4 = 0..3; cos(...) is
    // cos r, -sin r, -cos r, sin r.
    const unsigned turn = (r->quadrant + (function == Function::Cosine ? 1 : 0)) % 4;
    const bool takeSine = turn % 2 == 0;
    bool negative = turn >= 2;
    if (takeSine && r->negative) negative = !negative;
    if (function == Function::Sine && x.negative) negative = !negative;   // sin(-x) = -sin x
    return decide(evaluateReduced<n>(takeSine ? Function::Sine : Function::Cosine, *r, at),
                  negative);
}

// Arguments up to 2 in magnitude: q is at most 1, and 256 bits of pi/2 leave r known to
// 2^-170 relative and better (the Extended nearest pi/2 is 2^-65 away from it).
constexpr int largestFastExponent = 1;

std::optional<Extended> fast(Function function, Extended value) {
    Unpacked x{};
    if (const std::optional<Extended> result = resultWithoutEvaluation(function, value, x)) {
        return result;
    }
    const int power = leadingPower(x);
    const bool inRange = power < largestFastExponent ||
                         (power == largestFastExponent && x.significand == Limb{1} << 63);
    if (!inRange) return std::nullopt;
    return evaluate<fastLimbs>(function, x, fastPrecision);
}

Extended exact(Function function, Extended value) {
    Unpacked x{};
    if (const std::optional<Extended> result = resultWithoutEvaluation(function, value, x)) {
        return *result;
    }
    // The reduction carries the argument's whole bits besides the evaluation's and two limbs.
    const auto wholeLimbs = static_cast<std::size_t>(std::max(leadingPower(x) + 1, 0) + limbBits - 1) /
                            limbBits;
    for (std::size_t limbs = 4;; limbs *= 2) {
        // never a rounding half, so some precision decides
        assert(limbs <= 1u << 16);
        if (const std::optional<Extended> result =
                evaluate<std::dynamic_extent>(
                    function, x, PrecisionTables(limbs, limbs + 2 + wholeLimbs).precision())) {
            return *result;
        }
    }
}

}  // namespace

Extended sin(Extended value) {
    const std::optional<Extended> result = fast(Function::Sine, value);
    return result ? *result : exact(Function::Sine, value);
}

Extended cos(Extended value) {
    const std::optional<Extended> result = fast(Function::Cosine, value);
    return result ? *result : exact(Function::Cosine, value);
}

namespace trig {

std::optional<Extended> fastSin(Extended value) { return fast(Function::Sine, value); }
std::optional<Extended> fastCos(Extended value) { return fast(Function::Cosine, value); }
Extended exactSin(Extended value) { return exact(Function::Sine, value); }
Extended exactCos(Extended value) { return exact(Function::Cosine, value); }

}  // namespace trig
}  // namespace rhombic
