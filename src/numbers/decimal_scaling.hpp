// Binary significands times powers of ten, to 128 bits with a known shortfall, and the Extended
// layout taken apart and put together. Pure; no rounding decisions here.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "extended/extended.hpp"
#include "extended/wide_unsigned.hpp"

namespace rhombic {

// A finite non-zero magnitude as significand * 2^exponent, the significand's top bit set.
struct Binary {
    std::uint64_t significand;
    int exponent;
};

// Behind the explicit leading bit of an Extended's significand.
inline constexpr int extendedFractionBits = 63;

// A finite magnitude above zero, denormals included, exactly as significand and power of two.
constexpr Binary decompose(Extended magnitude) {
    const int biased = magnitude.signExponent() & Extended::maxExponentField;
    // a denormal has the exponent of the smallest normal and leading zero bits
    const int leadingZeros = std::countl_zero(magnitude.significand());
    const int exponent =
        (biased == 0 ? 1 : biased) - Extended::exponentBias - extendedFractionBits;
    return {magnitude.significand() << leadingZeros, exponent - leadingZeros};
}

// significand * 2^exponent. Precondition: the top bit is set and the value is a normal
// Extended (asserted).
constexpr Extended compose(Binary binary) {
    const int biased = binary.exponent + extendedFractionBits + Extended::exponentBias;
    // the top bit is set and the value is a normal Extended
    assert((binary.significand >> 63) != 0 && biased >= 1 && biased < Extended::maxExponentField);
    return Extended::fromBits(static_cast<std::uint16_t>(biased), binary.significand);
}

// The powers 10^n that powerOfTen and multiplyByPowerOfTen cover: every one that brings an
// Extended to 16 digits (-4917 to 4966), and the powers of typed numbers (-306 to 306).
inline constexpr int lowestPowerOfTen = -4928;
inline constexpr int highestPowerOfTen = 4983;

// 10^n = (significand + shortfall) * 2^exponent with 0 <= shortfall < 3 units of the last
// bit; the significand's top bit is set.
struct PowerOfTen {
    Wide significand;
    int exponent;
};

// Precondition: lowestPowerOfTen <= n <= highestPowerOfTen (asserted).
PowerOfTen powerOfTen(int n);

// The shortfall of multiplyByPowerOfTen, in units of its last bit.
inline constexpr int productShortfallBound = 4;

// significand * 10^n = (top + shortfall) * 2^exponent with 0 <= shortfall < 4: `top` never
// exceeds the exact product and lies in [2^126, 2^128).
struct ScaledProduct {
    Wide top;
    int exponent;
};

// Precondition: the significand's top bit is set; n as for powerOfTen.
ScaledProduct multiplyByPowerOfTen(std::uint64_t significand, int n);

}  // namespace rhombic
