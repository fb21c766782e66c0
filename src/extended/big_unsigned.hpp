// Unsigned integers of up to 16896 bits, held in place, for exact decimal conversion. Pure.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace rhombic {

// Large enough for every Extended scaled by the power of ten that brings it to 16
// significant digits (at most about 16520 bits), and for any typed number. Never allocates.
class BigUnsigned {
public:
    static constexpr int capacityBits = 16896;

    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);
    BigUnsigned(const BigUnsigned& other);
    BigUnsigned& operator=(const BigUnsigned& other);

    // Precondition for the three below: the result stays within capacityBits (asserted).
    void multiply(std::uint64_t factor);
    void multiplyPowerOfTen(int exponent);   // exponent >= 0
    void shiftLeft(int bits);                // bits >= 0

    // Precondition: subtrahend <= *this.
    void subtract(const BigUnsigned& subtrahend);

    bool isZero() const { return used_ == 0; }
    // Bits up to and including the highest one that is set; 0 for zero.
    int bitLength() const;
    // The value when it is below 2^64. Precondition: bitLength() <= 64.
    std::uint64_t low64() const;
    // The 64 bits from bit `lowest` up (bit 0 the least significant), zeros beyond the top.
    std::uint64_t bits64From(int lowest) const;

    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) {
        return (a <=> b) == std::strong_ordering::equal;
    }

private:
    static constexpr std::size_t capacityLimbs = capacityBits / 32;
    void trim();

    std::array<std::uint32_t, capacityLimbs> limbs_;   // least significant first; only used_ valid
    std::size_t used_ = 0;                             // no leading zero limb
};

// The quotient of two integers, whole part and the rounding to nearest with ties to even.
struct RoundedQuotient {
    std::uint64_t whole = 0;   // floor(numerator / denominator)
    bool roundUp = false;      // the nearest integer is whole + 1
};

// numerator / denominator, rounded; numerator is used up in the process.
// Precondition: denominator is not zero and the quotient is below 2^64 (asserted).
RoundedQuotient divideRounded(BigUnsigned& numerator, const BigUnsigned& denominator);

}  // namespace rhombic
