// sin and cos against MPFR at 256 bits rounded to 64, to nearest with ties to even, and atan
// within its 2 units of the last place (on each argument and on the argument with its
// exponent negated, so from 2^-34 to 2^34): one slice of the argument set per run, so CTest
// can spread the slices over the cores.
//   rhombic_trig_mpfr SLICE SLICES COUNT   the slice SLICE (0-based) of COUNT arguments
// Prints what it compared and the first ten differences; exits 1 on any difference, 2 on
// wrong use.
#include <bit>
#include <cstdint>   // before mpfr.h, which then declares its intmax_t functions
#include <mpfr.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "extended/extended_atan.hpp"
#include "extended/extended_trig.hpp"
#include "numbers/numbers.hpp"
#include "design/design_table.hpp"

namespace rhombic {
namespace {

struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    bool operator==(const Bits&) const = default;
};

Bits bitsOf(Extended value) { return {value.signExponent(), value.significand()}; }

Extended fromBits(Bits bits) { return Extended::fromBits(bits.signExponent, bits.significand); }

// A normal Extended as MPFR holds it, exactly.
void toMpfr(mpfr_t target, Bits bits) {
    const int exponent = (bits.signExponent & 0x7fff) - 16383 - 63;
    mpfr_set_uj_2exp(target, bits.significand, exponent, MPFR_RNDN);   // 64 bits: exact
    if (bits.signExponent & 0x8000) mpfr_neg(target, target, MPFR_RNDN);
}

// A non-zero MPFR value of at most 64 bits, in the Extended layout.
Bits fromMpfr(const mpfr_t value) {
    mpfr_t magnitude;
    mpfr_init2(magnitude, 64);
    mpfr_abs(magnitude, value, MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    // magnitude = significand * 2^(exponent - 64), significand in [2^63, 2^64)
    mpfr_t scaled;
    mpfr_init2(scaled, 64);
    exponent = mpfr_get_exp(magnitude);
    mpfr_mul_2si(scaled, magnitude, 64 - exponent, MPFR_RNDN);
    const std::uint64_t significand = mpfr_get_uj(scaled, MPFR_RNDN);
    mpfr_clears(magnitude, scaled, nullptr);
    const auto biased = static_cast<std::uint16_t>(exponent - 1 + 16383);
    return {static_cast<std::uint16_t>((mpfr_signbit(value) ? 0x8000 : 0) | biased), significand};
}

// The oracle: the function at 256 bits, then rounded to 64, ties to even. Where the 256-bit
// value is itself a 64-bit half the double rounding could mislead; MPFR rounds directly then.
Bits oracle(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), Bits argument,
            long& directlyRounded) {
    mpfr_t x, wide, narrow;
    mpfr_inits2(256, x, wide, nullptr);
    mpfr_init2(narrow, 64);
    toMpfr(x, argument);
    function(wide, x, MPFR_RNDN);
    if (mpfr_min_prec(wide) == 65) {   // exactly between two 64-bit values?
        ++directlyRounded;
        function(narrow, x, MPFR_RNDN);
    } else {
        mpfr_set(narrow, wide, MPFR_RNDN);
    }
    const Bits result = fromMpfr(narrow);
    mpfr_clears(x, wide, narrow, nullptr);
    return result;
}

std::uint64_t nextRandom(std::uint64_t& state) {   // splitmix64
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// The argument numbered `index`: in turns, uniform over [-2, 2]; any exponent from -32 to 0
// (and 2); next to pi/2, pi/4, 1 and 2^-32 within a few thousand units of the last place.
Bits argumentAt(std::uint64_t index) {
    std::uint64_t state = index * 0x2545f4914f6cdd1du + 12345;
    const std::uint64_t random = nextRandom(state);
    const std::uint64_t bits = nextRandom(state);
    const auto sign = static_cast<std::uint16_t>((random & 1) << 15);
    switch (index % 4) {
    case 0: {   // uniform: a 62-bit fraction of 2 in value
        const std::uint64_t fixed = bits >> 1;   // x = fixed * 2^-62, below 2
        if (fixed == 0) return {0x3fff, std::uint64_t{1} << 63};
        const int leading = std::countl_zero(fixed);
        return {static_cast<std::uint16_t>(sign | (16383 + 63 - leading - 62)), fixed << leading};
    }
    case 1: {   // any exponent of the evaluated range
        const int exponent = -32 + static_cast<int>((random >> 1) % 33);
        return {static_cast<std::uint16_t>(sign | (16383 + exponent)), bits | std::uint64_t{1} << 63};
    }
    default: {   // near a point where the value or the reduction is delicate
        static const Bits centres[] = {
            {0x3fff, 0xc90fdaa22168c235u},   // pi/2
            {0x3ffe, 0xc90fdaa22168c235u},   // pi/4
            {0x3fff, 0x8000000000000000u},   // 1
            {0x3fdf, 0x8000000000000000u},   // 2^-32
            {0x3fdf, 0xb504f333f9de6484u},   // 2^-32 sqrt 2
            {0x3fdf, 0xddb3d742c265539du},   // 2^-32 sqrt 3
        };
        const Bits centre = centres[(random >> 1) % std::size(centres)];
        const auto offset = static_cast<std::int64_t>(bits % 8192) - 4096;
        Bits near{static_cast<std::uint16_t>(sign | centre.signExponent),
                  centre.significand + static_cast<std::uint64_t>(offset)};
        if (near.significand < (std::uint64_t{1} << 63)) near.significand |= std::uint64_t{1} << 63;
        return near;
    }
    }
}

// The half angle as the design forms it: degrees to radians with the double 3.14159, halved.
Extended halfAngleRad(Single legAngleDeg) {
    constexpr double piApprox = 3.14159;   // the double itself, not pi
    return (Extended::fromDouble(piApprox) * (widen(legAngleDeg) / 2)) / 180;
}

struct Tally {
    long compared = 0;
    long atanCompared = 0;
    long atanNotNearest = 0;    // faithful but not the nearest
    long atanFarOff = 0;        // more than 2 units of the last place away
    long differences = 0;
    long directlyRounded = 0;
    long exactPath = 0;   // results the fast evaluation left to the exact one
};

// Whether two normal values lie within 2 units of the last place of each other, across a
// power of two as well (there a unit of the larger is two of the smaller).
bool withinTwoUnits(Bits a, Bits b) {
    if ((a.signExponent & 0x8000) != (b.signExponent & 0x8000)) return false;
    if (a.signExponent < b.signExponent) std::swap(a, b);
    if (a.signExponent == b.signExponent) return a.significand - b.significand <= 2 ||
                                                 b.significand - a.significand <= 2;
    if (a.signExponent != b.signExponent + 1) return false;
    const std::uint64_t above = a.significand - (std::uint64_t{1} << 63);   // a's units
    const std::uint64_t below = 0 - b.significand;                          // b's units
    return above <= 1 && below <= 2 && 2 * above + below <= 2;
}

// atan of `argument`, a non-zero normal value, against MPFR: at most 2 units of the last
// place away; how often it is not the nearest is counted.
void checkAtan(Bits argument, Tally& tally) {
    const Bits got = bitsOf(atan(fromBits(argument)));
    const Bits expected = oracle(mpfr_atan, argument, tally.directlyRounded);
    ++tally.atanCompared;
    if (got == expected) return;
    ++tally.atanNotNearest;
    if (withinTwoUnits(got, expected)) return;
    if (++tally.atanFarOff <= 10) {
        std::printf("atan of %04x:%016llx: %04x:%016llx, MPFR %04x:%016llx\n",
                    argument.signExponent, static_cast<unsigned long long>(argument.significand),
                    got.signExponent, static_cast<unsigned long long>(got.significand),
                    expected.signExponent, static_cast<unsigned long long>(expected.significand));
    }
}

// The same value with its power of two negated: x = m 2^e -> m 2^-e, from [2^-32, 2] into
// [2^-1, 2^32].
Bits reciprocalScale(Bits bits) {
    const int exponent = (bits.signExponent & 0x7fff) - 16383;
    return {static_cast<std::uint16_t>((bits.signExponent & 0x8000) | (16383 - exponent)),
            bits.significand};
}

void check(Bits argument, Tally& tally) {
    const Extended x = fromBits(argument);
    const Bits sine = bitsOf(sin(x));
    const Bits cosine = bitsOf(cos(x));
    const Bits expectedSine = oracle(mpfr_sin, argument, tally.directlyRounded);
    const Bits expectedCosine = oracle(mpfr_cos, argument, tally.directlyRounded);
    tally.compared += 2;
    if ((argument.signExponent & 0x7fff) != 0) {
        checkAtan(argument, tally);
        checkAtan(reciprocalScale(argument), tally);
    }
    tally.exactPath += !trig::fastSin(x).has_value() + !trig::fastCos(x).has_value();
    struct Outcome {
        const char* name;
        Bits got;
        Bits expected;
    };
    for (const Outcome& outcome :
         {Outcome{"sin", sine, expectedSine}, Outcome{"cos", cosine, expectedCosine}}) {
        const auto& [name, got, expected] = outcome;
        if (got == expected) continue;
        if (++tally.differences <= 10) {
            std::printf("%s of %04x:%016llx: %04x:%016llx, MPFR %04x:%016llx\n", name,
                        argument.signExponent, static_cast<unsigned long long>(argument.significand),
                        got.signExponent, static_cast<unsigned long long>(got.significand),
                        expected.signExponent,
                        static_cast<unsigned long long>(expected.significand));
        }
    }
}

}  // namespace
}  // namespace rhombic

int main(int argc, char** argv) {
    using namespace rhombic;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SLICE SLICES COUNT\n", argv[0]);
        return 2;
    }
    const std::uint64_t slice = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t slices = std::strtoull(argv[2], nullptr, 10);
    const std::uint64_t count = std::strtoull(argv[3], nullptr, 10);
    if (slices == 0 || slice >= slices) return 2;
    Tally tally;
    for (std::uint64_t index = slice; index < count; index += slices) {
        check(argumentAt(index), tally);
    }
    long halfAngles = 0;
    if (slice == 0) {
        for (const DesignRow& row : designTable) {
            check(bitsOf(halfAngleRad(row.legAngleDeg)), tally);
            ++halfAngles;
        }
    }
    long piDifferences = 0;
    if (slice == 0) {   // the constants of atan: pi and pi/2 to nearest
        mpfr_t pi;
        mpfr_init2(pi, 64);
        mpfr_const_pi(pi, MPFR_RNDN);
        piDifferences += !(bitsOf(extendedPi) == fromMpfr(pi));
        mpfr_div_2ui(pi, pi, 1, MPFR_RNDN);
        piDifferences += !(bitsOf(extendedHalfPi) == fromMpfr(pi));
        mpfr_clear(pi);
    }
    std::printf("slice %llu of %llu: %ld results compared (%ld half angles of the design table), "
                "%ld differences; %ld from the exact path, %ld oracle values rounded directly; "
                "atan: %ld compared, %ld not the nearest, %ld more than 2 units off; "
                "%ld of pi and pi/2 wrong\n",
                static_cast<unsigned long long>(slice), static_cast<unsigned long long>(slices),
                tally.compared, halfAngles, tally.differences, tally.exactPath,
                tally.directlyRounded, tally.atanCompared, tally.atanNotNearest,
                tally.atanFarOff, piDifferences);
    return tally.differences == 0 && tally.atanFarOff == 0 && piDifferences == 0 ? 0 : 1;
}
