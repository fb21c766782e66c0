// Binary significands times powers of ten, to 128 bits with a known shortfall, and the Extended
// layout taken apart and put together. Pure; no rounding decisions here.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numbers/numbers.hpp"

namespace rhombic {

__extension__ using Wide = unsigned __int128;

// A finite non-zero magnitude as significand * 2^exponent, the significand's top bit set.
struct Binary {
    std::uint64_t significand;
    int exponent;
};

// x87 extended: 8 bytes of significand with its leading bit explicit, then sign and exponent.
static_assert(std::numeric_limits<Extended>::max_exponent == 16384);
static_assert(std::endian::native == std::endian::little);
inline constexpr int extendedExponentBias = 16383;
inline constexpr int extendedFractionBits = 63;   // behind the explicit leading bit

// A finite magnitude above zero, denormals included, exactly as significand and power of two.
inline Binary decompose(Extended magnitude) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &magnitude, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&magnitude) + 8,
                sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    // a denormal has the exponent of the smallest normal and leading zero bits
    const int leadingZeros = std::countl_zero(significand);
    const int exponent = (biased == 0 ? 1 : biased) - extendedExponentBias - extendedFractionBits;
    return {significand << leadingZeros, exponent - leadingZeros};
}

// significand * 2^exponent. Precondition: the top bit is set and the value is a normal
// Extended (asserted).
inline Extended compose(Binary binary) {
    const int biased = binary.exponent + extendedFractionBits + extendedExponentBias;
    // the top bit is set and the value is a normal Extended
    assert((binary.significand >> 63) != 0 && biased >= 1 && biased < 0x7fff);
    Extended value = 0.0L;
    const auto signAndExponent = static_cast<std::uint16_t>(biased);
    std::memcpy(&value, &binary.significand, sizeof binary.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signAndExponent,
                sizeof signAndExponent);
    return value;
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
