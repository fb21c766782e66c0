// Unsigned 128-bit integers as two 64-bit halves: the same code on every compiler. Only the
// full 64x64 product and the 128/64 quotient use the compiler's unsigned __int128 where it has
// one (RHOMBIC_PORTABLE_WIDE turns that off); both ways give the same bits. Pure.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(RHOMBIC_PORTABLE_WIDE)
#define RHOMBIC_NATIVE_WIDE 1
#endif

namespace rhombic {

struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    constexpr Wide() = default;
    constexpr Wide(std::uint64_t value) : low(value) {}   // NOLINT: widens exactly
    constexpr Wide(std::uint64_t highHalf, std::uint64_t lowHalf) : high(highHalf), low(lowHalf) {}
    // The low 64 bits.
    explicit constexpr operator std::uint64_t() const { return low; }

    friend constexpr bool operator==(Wide a, Wide b) = default;
    friend constexpr std::strong_ordering operator<=>(Wide a, Wide b) {
        return a.high != b.high ? a.high <=> b.high : a.low <=> b.low;
    }
    friend constexpr Wide operator+(Wide a, Wide b) {
        const std::uint64_t lowSum = a.low + b.low;
        return {a.high + b.high + (lowSum < a.low ? 1u : 0u), lowSum};
    }
    friend constexpr Wide operator-(Wide a, Wide b) {
        return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
    }
    friend constexpr Wide operator&(Wide a, Wide b) { return {a.high & b.high, a.low & b.low}; }
    friend constexpr Wide operator|(Wide a, Wide b) { return {a.high | b.high, a.low | b.low}; }
    // Precondition for both shifts: 0 <= bits < 128.
    friend constexpr Wide operator<<(Wide a, int bits) {
        if (bits == 0) return a;
        if (bits >= 64) return {a.low << (bits - 64), 0};
        return {(a.high << bits) | (a.low >> (64 - bits)), a.low << bits};
    }
    friend constexpr Wide operator>>(Wide a, int bits) {
        if (bits == 0) return a;
        if (bits >= 64) return {0, a.high >> (bits - 64)};
        return {a.high >> bits, (a.low >> bits) | (a.high << (64 - bits))};
    }
    constexpr Wide& operator+=(Wide b) { return *this = *this + b; }
    constexpr Wide& operator-=(Wide b) { return *this = *this - b; }
    constexpr Wide& operator|=(Wide b) { return *this = *this | b; }
    constexpr Wide& operator<<=(int bits) { return *this = *this << bits; }
    constexpr Wide& operator>>=(int bits) { return *this = *this >> bits; }
};

// The number of zero bits above the highest one; 128 for zero.
constexpr int countlZero(Wide value) {
    return value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(value.low);
}

struct WideQuotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// Both ways of the two operations, so that the tests can hold one against the other.
namespace portable {

constexpr Wide multiplyFull(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t halfMask = 0xffffffff;
    const std::uint64_t a0 = a & halfMask;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & halfMask;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t middle = (p00 >> 32) + (p01 & halfMask) + (p10 & halfMask);   // < 3 * 2^32
    return {a1 * b1 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
            (middle << 32) | (p00 & halfMask)};
}

// Schoolbook division by a normalised divisor in two 32-bit quotient halves, each estimated
// from the divisor's top half and corrected at most twice.
constexpr WideQuotient divide(Wide numerator, std::uint64_t divisor) {
    constexpr std::uint64_t halfBase = std::uint64_t{1} << 32;
    const int shift = std::countl_zero(divisor);
    divisor <<= shift;
    const Wide shifted = numerator << shift;
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & (halfBase - 1);
    const auto quotientHalf = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / d1;
        std::uint64_t r = top - q * d1;
        while (q >= halfBase || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= halfBase) break;
        }
        return q;
    };
    const std::uint64_t n1 = shifted.low >> 32;
    const std::uint64_t n0 = shifted.low & (halfBase - 1);
    const std::uint64_t q1 = quotientHalf(shifted.high, n1);
    const std::uint64_t middle = (shifted.high << 32) + n1 - q1 * divisor;   // modulo 2^64
    const std::uint64_t q0 = quotientHalf(middle, n0);
    const std::uint64_t remainder = ((middle << 32) + n0 - q0 * divisor) >> shift;
    return {(q1 << 32) | q0, remainder};
}

}  // namespace portable

#if RHOMBIC_NATIVE_WIDE
namespace native {
__extension__ using Int128 = unsigned __int128;

constexpr Wide multiplyFull(std::uint64_t a, std::uint64_t b) {
    const Int128 product = Int128{a} * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

constexpr WideQuotient divide(Wide numerator, std::uint64_t divisor) {
    const Int128 whole = (Int128{numerator.high} << 64) | numerator.low;
    return {static_cast<std::uint64_t>(whole / divisor), static_cast<std::uint64_t>(whole % divisor)};
}
}  // namespace native
#endif

// The exact product of two 64-bit numbers.
constexpr Wide multiplyFull(std::uint64_t a, std::uint64_t b) {
#if RHOMBIC_NATIVE_WIDE
    return native::multiplyFull(a, b);
#else
    return portable::multiplyFull(a, b);
#endif
}

// numerator / divisor and the remainder. Precondition: numerator.high < divisor, so the
// quotient fits 64 bits (and the divisor is not zero).
constexpr WideQuotient divide(Wide numerator, std::uint64_t divisor) {
#if RHOMBIC_NATIVE_WIDE
    return native::divide(numerator, divisor);
#else
    return portable::divide(numerator, divisor);
#endif
}

// The low 128 bits of a * b.
constexpr Wide operator*(Wide a, Wide b) {
    Wide product = multiplyFull(a.low, b.low);
    product.high += a.high * b.low + a.low * b.high;
    return product;
}

}  // namespace rhombic
