// The natural number that owns its limbs: growth, the exact decimal scaling's operations, and
// the rounded quotient. Pure.
#include "extended/natural.hpp"

#include <algorithm>
#include <cassert>

#include "extended/round_half_even.hpp"
#include "extended/wide_unsigned.hpp"

namespace rhombic {

void Natural::resize(std::size_t count) {
    if (count > inlineCapacity) {
        if (size_ <= inlineCapacity) {   // off to the heap
            heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
        }
        heap_.resize(count, 0);
    } else if (size_ > inlineCapacity) {   // back in place
        std::copy_n(heap_.begin(), count, inline_.begin());
        heap_.clear();
    } else if (count > size_) {
        std::fill(inline_.begin() + static_cast<std::ptrdiff_t>(size_),
                  inline_.begin() + static_cast<std::ptrdiff_t>(count), Limb{0});
    }
    size_ = count;
}

void Natural::multiply(Limb factor) {
    resize(usedLimbs());
    const Limb carry = multiplyByLimb(*this, factor);
    if (carry != 0) {
        resize(size_ + 1);
        (*this)[size_ - 1] = carry;
    }
}

void Natural::multiplyPowerOfTen(int exponent) {
    assert(exponent >= 0);
    constexpr int widestPower = 19;   // 10^19 < 2^64
    Limb power = 1;
    for (int n = 0; n < widestPower; ++n) power *= 10;
    for (; exponent >= widestPower; exponent -= widestPower) multiply(power);
    power = 1;
    for (; exponent > 0; --exponent) power *= 10;
    if (power != 1) multiply(power);
}

void Natural::shiftLeft(int bits) {
    assert(bits >= 0);
    const int length = bitLength();
    if (length == 0) return;
    resize(static_cast<std::size_t>(length + bits + limbBits - 1) / limbBits);
    shiftInto(*this, bits, *this);
}

void Natural::subtract(const Natural& subtrahend) {
    assert(subtrahend <= *this);
    resize(usedLimbs());
    rhombic::subtract(*this, ConstLimbSpan(subtrahend).first(subtrahend.usedLimbs()));
}

std::uint64_t Natural::low64() const {
    // bitLength() <= 64
    assert(bitLength() <= limbBits);
    return size_ == 0 ? 0 : (*this)[0];
}

std::uint64_t Natural::bits64From(int lowest) const {
    Limb window = 0;
    shiftInto(*this, -lowest, LimbSpan(&window, 1));
    return window;
}

RoundedQuotient divideRounded(Natural& numerator, const Natural& denominator) {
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
    if (lowest == 0) {
        quotient.whole = divide(numeratorTop, denominatorTop).quotient;
    } else if (denominatorTop == ~std::uint64_t{0}) {   // dividing by 2^64
        quotient.whole = numeratorTop.high;
    } else {
        quotient.whole = divide(numeratorTop, denominatorTop + 1).quotient;
    }
    Natural product(denominator);
    product.multiply(quotient.whole);
    numerator.subtract(product);
    while (numerator >= denominator) {
        numerator.subtract(denominator);
        ++quotient.whole;
    }
    // Remainder against half the denominator: 2r against d.
    numerator.shiftLeft(1);
    quotient.roundUp = roundsUpToEven(numerator <=> denominator, (quotient.whole & 1u) != 0);
    return quotient;
}

}  // namespace rhombic
