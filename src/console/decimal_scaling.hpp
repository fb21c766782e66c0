// Binary significands times powers of ten, to 128 bits with a known shortfall, and the Extended
// layout taken apart and put together. Pure; no rounding decisions here.
#pragma once

#include <cstdint>

#include "console/numbers.hpp"

namespace rhombic {

__extension__ using Wide = unsigned __int128;

// A finite non-zero magnitude as significand * 2^exponent, the significand's top bit set.
struct Binary {
    std::uint64_t significand;
    int exponent;
};

// A finite magnitude above zero, denormals included, exactly as significand and power of two.
Binary decompose(Extended magnitude);

// significand * 2^exponent. Precondition: the top bit is set and the value is a normal
// Extended (asserted).
Extended compose(Binary binary);

// The powers 10^n that powerOfTen and multiplyByPowerOfTen cover: every decade an Extended
// can reach, and the 16 digits of formatNumber on either side of it.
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
