// Unsigned integers of up to 16896 bits, held in place, for exact decimal conversion. Pure.
#include "console/big_unsigned.hpp"

#include <algorithm>
#include <bit>
#include <cassert>

namespace rhombic {

// Holds an unsigned integer as 32-bit limbs, least significant first, with used_ counting the
// limbs in use. The top used limb is nonzero and zero has used_ == 0; comparison and bitLength
// rely on this, so operations that can clear top limbs call trim or reset used_. Multiplication
// and shifts work in place and need the result to fit the fixed capacity. divideRounded builds on
// shifting, comparing and subtracting to give a 64-bit quotient and a rounding decision.
BigUnsigned::BigUnsigned(std::uint64_t value) {
    while (value != 0) {
        limbs_[used_++] = static_cast<std::uint32_t>(value);
        value >>= 32;
    }
}

// Copies just the limbs in use; whatever lies above used_ is not part of the value.
BigUnsigned::BigUnsigned(const BigUnsigned& other) : used_(other.used_) {
    std::copy_n(other.limbs_.begin(), used_, limbs_.begin());
}

BigUnsigned& BigUnsigned::operator=(const BigUnsigned& other) {
    used_ = other.used_;
    std::copy_n(other.limbs_.begin(), used_, limbs_.begin());
    return *this;
}

void BigUnsigned::trim() {
    while (used_ > 0 && limbs_[used_ - 1] == 0) --used_;
}

void BigUnsigned::multiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < used_; ++i) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry of at most 2^32 - 1 is still below 2^64.
        const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
        limbs_[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        // the result stays within the capacity
        assert(used_ < capacityLimbs);
        limbs_[used_++] = static_cast<std::uint32_t>(carry);
    }
    // A zero factor leaves used limbs that are all 0, so the count is reset to the one form of
    // zero.
    if (factor == 0) used_ = 0;
}

void BigUnsigned::multiplyPowerOfTen(int exponent) {
    // exponent >= 0
    assert(exponent >= 0);
    constexpr std::array<std::uint32_t, 10> smallPowers{
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    // 10^9 is the largest power of ten that fits a limb; exponent 20 becomes two multiplications
    // by 10^9 and one by 10^2.
    for (; exponent >= 9; exponent -= 9) multiplySmall(smallPowers[9]);
    if (exponent > 0) multiplySmall(smallPowers[static_cast<std::size_t>(exponent)]);
}

void BigUnsigned::shiftLeft(int bits) {
    // bits >= 0
    assert(bits >= 0);
    if (used_ == 0) return;
    const auto limbShift = static_cast<std::size_t>(bits / 32);
    const int bitShift = bits % 32;
    std::size_t grown = used_ + limbShift;
    // Whole-limb shifts go apart, because the other branch would shift a 32-bit limb by 32, which
    // is undefined.
    if (bitShift == 0) {
        // the result stays within the capacity
        assert(grown <= capacityLimbs);
        std::copy_backward(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(used_),
                           limbs_.begin() + static_cast<std::ptrdiff_t>(grown));
    } else {
        const std::uint32_t spill = limbs_[used_ - 1] >> (32 - bitShift);
        if (spill != 0) ++grown;
        // the result stays within the capacity
        assert(grown <= capacityLimbs);
        if (spill != 0) limbs_[used_ + limbShift] = spill;
        // Runs from the top down, since each target lies at or above its source and an upward pass
        // could overwrite limbs still to be read.
        for (std::size_t i = used_ - 1; i > 0; --i) {
            limbs_[i + limbShift] = (limbs_[i] << bitShift) | (limbs_[i - 1] >> (32 - bitShift));
        }
        limbs_[limbShift] = limbs_[0] << bitShift;
    }
    std::fill_n(limbs_.begin(), limbShift, 0u);
    used_ = grown;
}

// Halves the value and drops the lowest bit. The top limb has no neighbour to borrow a bit from,
// and a top limb of 1 becomes 0, hence the trim.
void BigUnsigned::shiftRightOne() {
    for (std::size_t i = 0; i + 1 < used_; ++i) {
        limbs_[i] = (limbs_[i] >> 1) | (limbs_[i + 1] << 31);
    }
    if (used_ > 0) {
        limbs_[used_ - 1] >>= 1;
        trim();
    }
}

void BigUnsigned::subtract(const BigUnsigned& subtrahend) {
    // subtrahend <= *this
    assert(subtrahend <= *this);
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < used_; ++i) {
        // Needs 64 bits, as a full limb plus the borrow reaches 2^32. With limb 5 and taken 7,
        // 4294967294 is stored and 1 is borrowed from the next limb.
        const std::uint64_t taken =
            std::uint64_t{i < subtrahend.used_ ? subtrahend.limbs_[i] : 0u} + borrow;
        borrow = taken > limbs_[i] ? 1u : 0u;
        limbs_[i] = static_cast<std::uint32_t>(std::uint64_t{limbs_[i]} - taken);
    }
    trim();
}

int BigUnsigned::bitLength() const {
    if (used_ == 0) return 0;
    // For 2^32 there are two limbs and the top one is 1: 64 - 31 = 33 bits.
    return static_cast<int>(32 * used_) - std::countl_zero(limbs_[used_ - 1]);
}

std::uint64_t BigUnsigned::low64() const {
    // bitLength() <= 64
    assert(used_ <= 2);
    std::uint64_t value = 0;
    if (used_ > 1) value = std::uint64_t{limbs_[1]} << 32;
    if (used_ > 0) value |= limbs_[0];
    return value;
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    // With no leading zero limbs, more limbs means a larger value.
    if (a.used_ != b.used_) return a.used_ <=> b.used_;
    for (std::size_t i = a.used_; i > 0; --i) {
        if (a.limbs_[i - 1] != b.limbs_[i - 1]) return a.limbs_[i - 1] <=> b.limbs_[i - 1];
    }
    return std::strong_ordering::equal;
}

// Uses up the numerator: on return it holds twice the remainder, so a caller that still needs the
// value must keep a copy. For 7 / 2, step goes 4, 2 and whole becomes 3 with remainder 1; the tie
// on an odd quotient sets roundUp. For 5 / 2 the tie falls on 2, which is even, and roundUp is
// false.
RoundedQuotient divideRounded(BigUnsigned& numerator, const BigUnsigned& denominator) {
    // denominator is not zero
    assert(!denominator.isZero());
    RoundedQuotient quotient;
    const int span = numerator.bitLength() - denominator.bitLength();
    if (span >= 0) {
        // Long division, one quotient bit at a time; bit 64 and up must come out 0.
        const int top = std::min(span, 63);
        BigUnsigned step(denominator);
        step.shiftLeft(top);
        for (int bit = top; bit >= 0; --bit) {
            if (step <= numerator) {
                numerator.subtract(step);
                quotient.whole |= std::uint64_t{1} << bit;
            }
            if (bit > 0) step.shiftRightOne();
        }
    }
    // the quotient is below 2^64
    assert(numerator < denominator);
    // Remainder against half the denominator: 2r > d rounds up, 2r == d is the tie.
    numerator.shiftLeft(1);
    const std::strong_ordering half = numerator <=> denominator;
    quotient.roundUp = half == std::strong_ordering::greater ||
                       (half == std::strong_ordering::equal && (quotient.whole & 1u) != 0);
    return quotient;
}

}  // namespace rhombic
