// Binary significands times powers of ten, to 128 bits with a known shortfall. Pure; no
// rounding decisions here.
#pragma once

#include <cstdint>

#include "extended/wide_unsigned.hpp"

namespace rhombic {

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
