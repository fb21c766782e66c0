// Unsigned integers of up to 16896 bits, held in place, for exact decimal conversion. Pure.
#include "extended/big_unsigned.hpp"

#include <algorithm>
#include <bit>
#include <cassert>

#include "extended/wide_unsigned.hpp"

namespace rhombic {

// Keeps an integer as 32-bit limbs and works on it limb by limb, handing carry, spill or borrow to
// the next. Each operation leaves the top used limb non-zero, and comparison, bit length and the
// zero test rest on that. Limbs from used_ up are never initialised, so they must not be read.
// divideRounded builds on the other operations: it estimates the quotient from the top bits,
// corrects it by subtraction, and doubles the remainder to settle the rounding.
BigUnsigned::BigUnsigned(std::uint64_t value) {
    while (value != 0) {
        limbs_[used_++] = static_cast<std::uint32_t>(value);
        value >>= 32;
    }
}

BigUnsigned::BigUnsigned(const BigUnsigned& other) : used_(other.used_) {
    std::copy_n(other.limbs_.begin(), used_, limbs_.begin());
}

BigUnsigned& BigUnsigned::operator=(const BigUnsigned& other) {
    used_ = other.used_;
    std::copy_n(other.limbs_.begin(), used_, limbs_.begin());
    return *this;
}

// Needed only after a subtraction; multiplying by a non-zero factor or shifting left cannot leave
// a zero limb on top.
void BigUnsigned::trim() {
    while (used_ > 0 && limbs_[used_ - 1] == 0) --used_;
}

void BigUnsigned::multiply(std::uint64_t factor) {
    if (factor == 0) {
        // Without this the limbs would all become zero yet still count as used.
        used_ = 0;
        return;
    }
    std::uint64_t carry = 0;   // below 2^64: a limb times the factor plus carry fits 96 bits
    for (std::size_t i = 0; i < used_; ++i) {
        const Wide product = multiplyFull(limbs_[i], factor) + carry;
        limbs_[i] = static_cast<std::uint32_t>(product.low);
        carry = static_cast<std::uint64_t>(product >> 32);
    }
    // What is left can be wider than one limb, so up to two are added.
    for (; carry != 0; carry >>= 32) {
        assert(used_ < capacityLimbs);
        limbs_[used_++] = static_cast<std::uint32_t>(carry);
    }
}

void BigUnsigned::multiplyPowerOfTen(int exponent) {
    assert(exponent >= 0);
    constexpr int widestPower = 19;   // 10^19 < 2^64
    std::uint64_t power = 1;
    for (int n = 0; n < widestPower; ++n) power *= 10;
    // An exponent of 45 takes two multiplications by 10^19 here and one by 10^7 below.
    for (; exponent >= widestPower; exponent -= widestPower) multiply(power);
    power = 1;
    for (; exponent > 0; --exponent) power *= 10;
    if (power != 1) multiply(power);
}

void BigUnsigned::shiftLeft(int bits) {
    assert(bits >= 0);
    // Zero has no top limb to read below, and shifting leaves it zero.
    if (used_ == 0) return;
    const auto limbShift = static_cast<std::size_t>(bits / 32);
    const int bitShift = bits % 32;
    std::size_t grown = used_ + limbShift;
    // Whole limbs are moved separately because the other branch would shift a 32-bit limb by 32,
    // which is undefined. The ranges may overlap, so copying starts at the top.
    if (bitShift == 0) {
        assert(grown <= capacityLimbs);
        std::copy_backward(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(used_),
                           limbs_.begin() + static_cast<std::ptrdiff_t>(grown));
    } else {
        const std::uint32_t spill = limbs_[used_ - 1] >> (32 - bitShift);
        if (spill != 0) ++grown;
        assert(grown <= capacityLimbs);
        if (spill != 0) limbs_[used_ + limbShift] = spill;
        // Runs from the top down so that each limb is read before it is overwritten. A shift by 36
        // moves limbs up one place and their bits by 4.
        for (std::size_t i = used_ - 1; i > 0; --i) {
            limbs_[i + limbShift] = (limbs_[i] << bitShift) | (limbs_[i - 1] >> (32 - bitShift));
        }
        limbs_[limbShift] = limbs_[0] << bitShift;
    }
    // Cleared last, since these low limbs were still sources for the moves above.
    std::fill_n(limbs_.begin(), limbShift, 0u);
    used_ = grown;
}

void BigUnsigned::subtract(const BigUnsigned& subtrahend) {
    assert(subtrahend <= *this);
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < used_; ++i) {
        // Summed in 64 bits: a full limb plus the borrow reaches 2^32.
        const std::uint64_t taken =
            std::uint64_t{i < subtrahend.used_ ? subtrahend.limbs_[i] : 0u} + borrow;
        borrow = taken > limbs_[i] ? 1u : 0u;
        limbs_[i] = static_cast<std::uint32_t>(std::uint64_t{limbs_[i]} - taken);
    }
    trim();
}

int BigUnsigned::bitLength() const {
    if (used_ == 0) return 0;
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
    // With no zero limb on top, the number with more limbs is the larger.
    if (a.used_ != b.used_) return a.used_ <=> b.used_;
    for (std::size_t i = a.used_; i > 0; --i) {
        if (a.limbs_[i - 1] != b.limbs_[i - 1]) return a.limbs_[i - 1] <=> b.limbs_[i - 1];
    }
    return std::strong_ordering::equal;
}

std::uint64_t BigUnsigned::bits64From(int lowest) const {
    const auto first = static_cast<std::size_t>(lowest / 32);
    const int offset = lowest % 32;
    // An offset of up to 31 plus 64 bits spans at most 95 bits, hence three limbs.
    Wide window;   // three limbs from `first` hold the 64 bits
    for (std::size_t i = 3; i > 0; --i) {
        const std::size_t at = first + i - 1;
        window = (window << 32) | (at < used_ ? limbs_[at] : 0u);
    }
    return static_cast<std::uint64_t>(window >> offset);
}

RoundedQuotient divideRounded(BigUnsigned& numerator, const BigUnsigned& denominator) {
    assert(!denominator.isZero());
    // The quotient from the top bits: with the denominator's top 64 bits d1 (top bit set)
    // and the numerator's bits from the same place, n1 / (d1 + 1) falls at most 3 short.
    const int lowest = std::max(denominator.bitLength() - 64, 0);
    const Wide numeratorTop{numerator.bits64From(lowest + 64), numerator.bits64From(lowest)};
    const std::uint64_t denominatorTop = denominator.bits64From(lowest);
    // the quotient is below 2^64
    assert(numerator.bitLength() <= lowest + 128);
    assert(numeratorTop.high < denominatorTop || (lowest != 0 && numeratorTop.high == denominatorTop));
    RoundedQuotient quotient;
    // The denominator fits 64 bits, so its top is the whole of it and the quotient is already
    // exact.
    if (lowest == 0) {
        quotient.whole = divide(numeratorTop, denominatorTop).quotient;
    } else if (denominatorTop == ~std::uint64_t{0}) {   // dividing by 2^64
        quotient.whole = numeratorTop.high;
    } else {
        // Adding 1 keeps the estimate from exceeding the true quotient, so the subtraction below
        // cannot go under zero; the loop then makes up what is missing.
        quotient.whole = divide(numeratorTop, denominatorTop + 1).quotient;
    }
    BigUnsigned product(denominator);
    product.multiply(quotient.whole);
    numerator.subtract(product);
    while (numerator >= denominator) {
        numerator.subtract(denominator);
        ++quotient.whole;
    }
    // Remainder against half the denominator: 2r > d rounds up, 2r == d is the tie.
    numerator.shiftLeft(1);
    const std::strong_ordering half = numerator <=> denominator;
    // On a tie only an odd whole part goes up: 2.5 stays at 2, 3.5 becomes 4.
    quotient.roundUp = half == std::strong_ordering::greater ||
                       (half == std::strong_ordering::equal && (quotient.whole & 1u) != 0);
    return quotient;
}

}  // namespace rhombic
