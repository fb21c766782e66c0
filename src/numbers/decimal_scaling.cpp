// Powers of ten to 128 bits from two tables fixed at compile time, and products with them. Pure.
#include "numbers/decimal_scaling.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <span>

#include "extended/natural.hpp"
#include "extended/wide_unsigned.hpp"

namespace rhombic {
namespace {

// 10^n is taken as 10^(28 j) * 10^i with 0 <= i < 28. The small factor is exact in 64 bits
// (10^i = 5^i * 2^i and 5^27 < 2^63); the large one is held to 128 bits, cut off downwards.
constexpr int smallPowerCount = 28;

struct SmallPower {
    std::uint64_t significand;   // 5^i, shifted up until its top bit is set
    int exponent;
};

constexpr std::array<SmallPower, smallPowerCount> smallPowers = [] {
    std::array<SmallPower, smallPowerCount> powers{};
    std::uint64_t fivePower = 1;
    for (std::size_t i = 0; i < powers.size(); ++i) {
        const int shift = std::countl_zero(fivePower);
        powers[i] = {fivePower << shift, static_cast<int>(i) - shift};
        fivePower *= 5;   // wraps once, after 5^27 is used
    }
    return powers;
}();

// The large powers are built in 256 bits by steps of 10^14 up from 1 and down from 1. A step
// multiplies or divides by 5^14 and cuts the result back to 256 bits, always downwards, so
// each loses less than 2 units of 2^-255 relative. After at most 354 steps a power falls
// short by less than 2^-245 relative, and its top 128 bits by less than 1 + 2^-117 units.
struct Working {
    std::array<Limb, 4> limbs;   // least significant first; top bit of limbs[3] set
    int exponent;                // value = limbs * 2^exponent
};

constexpr Limb fiveToThe14 = 6103515625;   // below 2^33

// A 320-bit intermediate back to 256 bits with the top bit set, the bits below cut off.
constexpr Working normalized(const std::array<Limb, 5>& wide, int exponent) {
    const int shift = bitLength(wide) - 256;   // from 0 to 64 after either step
    Working result{{}, exponent + shift};
    shiftInto(wide, -shift, result.limbs);
    return result;
}

constexpr Working timesTenToThe14(const Working& x) {
    std::array<Limb, 5> product{x.limbs[0], x.limbs[1], x.limbs[2], x.limbs[3], 0};
    product[4] = multiplyByLimb(std::span(product).first<4>(), fiveToThe14);
    return normalized(product, x.exponent + 14);   // 10^14 = 5^14 * 2^14
}

constexpr Working overTenToThe14(const Working& x) {
    // (x * 2^64) / 5^14
    std::array<Limb, 5> quotient{0, x.limbs[0], x.limbs[1], x.limbs[2], x.limbs[3]};
    divideByLimb(quotient, fiveToThe14);
    return normalized(quotient, x.exponent - 64 - 14);
}

constexpr int lowestLarge = lowestPowerOfTen / smallPowerCount;
constexpr int highestLarge = (highestPowerOfTen + 1) / smallPowerCount - 1;
static_assert(lowestLarge * smallPowerCount == lowestPowerOfTen);
static_assert(highestLarge * smallPowerCount + smallPowerCount - 1 == highestPowerOfTen);

constexpr std::array<PowerOfTen, highestLarge - lowestLarge + 1> largePowers = [] {
    std::array<PowerOfTen, highestLarge - lowestLarge + 1> powers{};
    const auto top128 = [](const Working& w) {
        return PowerOfTen{Wide{w.limbs[3], w.limbs[2]}, w.exponent + 128};
    };
    const Working one{{0, 0, 0, std::uint64_t{1} << 63}, -255};
    Working up = one;
    for (int j = 0; j <= highestLarge; ++j) {
        powers[static_cast<std::size_t>(j - lowestLarge)] = top128(up);
        up = timesTenToThe14(timesTenToThe14(up));
    }
    Working down = one;
    for (int j = -1; j >= lowestLarge; --j) {
        down = overTenToThe14(overTenToThe14(down));
        powers[static_cast<std::size_t>(j - lowestLarge)] = top128(down);
    }
    return powers;
}();

}  // namespace

PowerOfTen powerOfTen(int n) {
    assert(n >= lowestPowerOfTen && n <= highestPowerOfTen);
    const auto offset = static_cast<std::size_t>(n - lowestPowerOfTen);
    const PowerOfTen& large = largePowers[offset / smallPowerCount];
    const SmallPower& small = smallPowers[offset % smallPowerCount];
    // The 192-bit product of the two, exact, and its top 128 bits. With L + g the large power
    // (g < 1 + 2^-117) and S the small one, the bits cut off are below 1 unit and g * S adds
    // at most 2 + 2^-116 (S < 2^64 against a unit of 2^63 or 2^64). That bounds the shortfall
    // by 3 + 2^-116; the tests find it below 3 for every n.
    const Wide high = multiplyFull(large.significand.high, small.significand);
    const Wide low = multiplyFull(large.significand.low, small.significand);
    Wide top = high + Wide{low.high};
    int exponent = large.exponent + small.exponent + 64;
    if ((top >> 127) == 0) {   // the product is below 2^191: one more bit from below
        top = (top << 1) | Wide{low.low >> 63};
        --exponent;
    }
    return {top, exponent};
}

ScaledProduct multiplyByPowerOfTen(std::uint64_t significand, int n) {
    assert((significand >> 63) != 0);
    const PowerOfTen power = powerOfTen(n);
    // With P + s the power: the 64 bits cut off are below 1 unit of the top 128, and
    // significand * s / 2^64 adds less than 3 more, since s < 3 + 2^-116 and significand
    // <= 2^64 - 1. A shortfall below 4.
    const Wide high = multiplyFull(significand, power.significand.high);
    const Wide low = multiplyFull(significand, power.significand.low);
    return {high + Wide{low.high}, power.exponent + 64};
}

}  // namespace rhombic
