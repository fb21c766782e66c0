// Natural numbers on 64-bit limbs: the arithmetic on a run of limbs that sine and cosine, the
// powers of ten and the exact number text share, and `Natural`, a number that owns its limbs.
// Pure. The run operations are constexpr, so the compiler builds the fixed tables with them.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "extended/wide_unsigned.hpp"

namespace rhombic {

using Limb = std::uint64_t;
inline constexpr int limbBits = 64;

// A natural number as a run of limbs, least significant first; leading zeros allowed.
using LimbSpan = std::span<Limb>;
using ConstLimbSpan = std::span<const Limb>;

constexpr int bitWidth(Limb limb) { return limbBits - std::countl_zero(limb); }

constexpr bool isZero(ConstLimbSpan a) {
    return std::all_of(a.begin(), a.end(), [](Limb limb) { return limb == 0; });
}

// Bits up to and including the highest one set; 0 for zero.
constexpr int bitLength(ConstLimbSpan a) {
    for (std::size_t at = a.size(); at-- > 0;) {
        if (a[at] != 0) return static_cast<int>(at) * limbBits + bitWidth(a[at]);
    }
    return 0;
}

constexpr bool bitAt(ConstLimbSpan a, int position) {
    const auto limb = static_cast<std::size_t>(position / limbBits);
    return limb < a.size() && ((a[limb] >> (position % limbBits)) & 1u) != 0;
}

// Any bit set below `position`?
constexpr bool anyBitBelow(ConstLimbSpan a, int position) {
    const auto limb = static_cast<std::size_t>(position / limbBits);
    if (!isZero(a.first(std::min(limb, a.size())))) return true;
    const int within = position % limbBits;
    return limb < a.size() && within != 0 && (a[limb] << (limbBits - within)) != 0;
}

// result = a * 2^shift (a negative shift truncates), bits beyond result's top lost. result may
// be a itself.
constexpr void shiftInto(ConstLimbSpan a, int shift, LimbSpan result) {
    const auto limbOf = [&a](std::int64_t index) -> Limb {
        return index >= 0 && index < static_cast<std::int64_t>(a.size())
                   ? a[static_cast<std::size_t>(index)]
                   : 0;
    };
    // bit b of the result is bit b - shift of a
    const auto resultLimb = [&](std::size_t at) {
        const std::int64_t lowest = static_cast<std::int64_t>(at) * limbBits - shift;
        const std::int64_t limb =
            lowest >= 0 ? lowest / limbBits : (lowest - (limbBits - 1)) / limbBits;
        const int offset = static_cast<int>(lowest - limb * limbBits);
        return offset == 0 ? limbOf(limb)
                           : (limbOf(limb) >> offset) | (limbOf(limb + 1) << (limbBits - offset));
    };
    // in place, a left shift reads below what it writes and a right shift above
    if (shift > 0) {
        for (std::size_t at = result.size(); at-- > 0;) result[at] = resultLimb(at);
    } else {
        for (std::size_t at = 0; at < result.size(); ++at) result[at] = resultLimb(at);
    }
}

constexpr std::strong_ordering compare(ConstLimbSpan a, ConstLimbSpan b) {
    for (std::size_t at = std::max(a.size(), b.size()); at-- > 0;) {
        const Limb left = at < a.size() ? a[at] : 0;
        const Limb right = at < b.size() ? b[at] : 0;
        if (left != right) return left <=> right;
    }
    return std::strong_ordering::equal;
}

// a += b; precondition: the sum fits in a's limbs and b is no longer than a (asserted).
constexpr void add(LimbSpan a, ConstLimbSpan b) {
    assert(b.size() <= a.size());
    Limb carry = 0;
    for (std::size_t at = 0; at < a.size(); ++at) {
        const Limb addend = at < b.size() ? b[at] : 0;
        const Limb sum = a[at] + addend;
        const Limb next = sum + carry;
        carry = static_cast<Limb>(sum < addend) + static_cast<Limb>(next < sum);
        a[at] = next;
    }
    assert(carry == 0);
}

// a -= b; precondition: b <= a and b is no longer than a (asserted). With the extents fixed at
// compile time (the fast sine and cosine), the loop unrolls.
template <std::size_t aExtent, std::size_t bExtent>
constexpr void subtractLimbs(std::span<Limb, aExtent> a, std::span<const Limb, bExtent> b) {
    assert(b.size() <= a.size());
    Limb borrow = 0;
    for (std::size_t at = 0; at < a.size(); ++at) {
        const Limb subtrahend = at < b.size() ? b[at] : 0;
        const Limb difference = a[at] - subtrahend;
        const Limb next = difference - borrow;
        borrow = static_cast<Limb>(a[at] < subtrahend) + static_cast<Limb>(difference < borrow);
        a[at] = next;
    }
    assert(borrow == 0);
}

constexpr void subtract(LimbSpan a, ConstLimbSpan b) {
    subtractLimbs<std::dynamic_extent, std::dynamic_extent>(a, b);
}

// a *= factor within a's limbs; gives the limb carried out of the top.
constexpr Limb multiplyByLimb(LimbSpan a, Limb factor) {
    Limb carry = 0;
    for (Limb& limb : a) {
        const Wide product = multiplyFull(limb, factor) + Wide{carry};
        limb = product.low;
        carry = product.high;
    }
    return carry;
}

// a = floor(a / divisor), a limb at a time from the top; gives the remainder.
// Precondition: divisor is not zero.
constexpr Limb divideByLimb(LimbSpan a, Limb divisor) {
    Limb remainder = 0;
    for (std::size_t at = a.size(); at-- > 0;) {
        const WideQuotient step = divide(Wide{remainder, a[at]}, divisor);
        a[at] = step.quotient;
        remainder = step.remainder;
    }
    return remainder;
}

// product = a * b in full; product has a.size() + b.size() limbs. As with subtractLimbs, the
// extents may be fixed at compile time.
template <std::size_t aExtent, std::size_t bExtent, std::size_t productExtent>
constexpr void multiplyInto(std::span<const Limb, aExtent> a, std::span<const Limb, bExtent> b,
                            std::span<Limb, productExtent> product) {
    assert(product.size() == a.size() + b.size());
    if constexpr (aExtent == 2 && bExtent == 2) {   // the fast sine and cosine's, by columns
        const Wide lowLow = multiplyFull(a[0], b[0]);
        const Wide lowHigh = multiplyFull(a[0], b[1]);
        const Wide highLow = multiplyFull(a[1], b[0]);
        const Wide highHigh = multiplyFull(a[1], b[1]);
        const Limb second = lowLow.high + lowHigh.low;
        const Limb secondSum = second + highLow.low;
        const Limb carryToThird =
            static_cast<Limb>(second < lowHigh.low) + static_cast<Limb>(secondSum < highLow.low);
        const Limb third = highHigh.low + lowHigh.high;
        const Limb thirdPartial = third + highLow.high;
        const Limb thirdSum = thirdPartial + carryToThird;
        product[0] = lowLow.low;
        product[1] = secondSum;
        product[2] = thirdSum;
        product[3] = highHigh.high + static_cast<Limb>(third < lowHigh.high) +
                     static_cast<Limb>(thirdPartial < highLow.high) +
                     static_cast<Limb>(thirdSum < carryToThird);
        return;
    }
    std::fill(product.begin(), product.end(), Limb{0});
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == 0) continue;   // as the inner brackets of the series' high limbs are
        Limb carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const Wide part = multiplyFull(a[i], b[j]);
            Limb low = part.low + carry;
            Limb high = part.high + static_cast<Limb>(low < carry);
            low += product[i + j];
            high += static_cast<Limb>(low < product[i + j]);
            product[i + j] = low;
            carry = high;
        }
        product[i + b.size()] = carry;
    }
}

// A natural number that owns its limbs. The count of limbs is fixed (leading zeros allowed)
// except where an operation below says it grows. Up to six limbs, all the fast sine and
// cosine need, sit in place; more go on the heap.
class Natural {
public:
    Natural() = default;   // zero, in no limbs
    // `value` in one limb.
    explicit Natural(std::uint64_t value) : size_(1) { inline_[0] = value; }
    // Zero in `count` limbs.
    static Natural withLimbs(std::size_t count) { return Natural(LimbCount{count}); }

    std::size_t size() const { return size_; }
    operator LimbSpan() { return {data(), size_}; }               // NOLINT: a view of the limbs
    operator ConstLimbSpan() const { return {data(), size_}; }    // NOLINT: a view of the limbs
    // The limbs as a span of n, n fixed at compile time or std::dynamic_extent.
    template <std::size_t n>
    std::span<Limb, n> span() {
        return std::span<Limb, n>(data(), size_);
    }
    template <std::size_t n>
    std::span<const Limb, n> span() const {
        return std::span<const Limb, n>(data(), size_);
    }
    Limb& operator[](std::size_t at) { return data()[at]; }
    Limb operator[](std::size_t at) const { return data()[at]; }

    // count limbs from now on: new ones zero, the top ones dropped when it shrinks.
    void resize(std::size_t count);

    // The value grown by these three, in as many limbs as it needs.
    void multiply(Limb factor);
    void multiplyPowerOfTen(int exponent);   // exponent >= 0
    void shiftLeft(int bits);                // bits >= 0

    // Precondition: subtrahend <= *this (asserted).
    void subtract(const Natural& subtrahend);

    bool isZero() const { return rhombic::isZero(*this); }
    int bitLength() const { return rhombic::bitLength(*this); }
    // The value when it is below 2^64. Precondition: bitLength() <= 64 (asserted).
    std::uint64_t low64() const;
    // The 64 bits from bit `lowest` up (bit 0 the least significant), zeros beyond the top.
    std::uint64_t bits64From(int lowest) const;

    friend std::strong_ordering operator<=>(const Natural& a, const Natural& b) {
        return compare(a, b);
    }
    friend bool operator==(const Natural& a, const Natural& b) {
        return compare(a, b) == std::strong_ordering::equal;
    }

private:
    static constexpr std::size_t inlineCapacity = 6;
    struct LimbCount {
        std::size_t count;
    };
    explicit Natural(LimbCount limbs) : size_(limbs.count) {
        if (size_ > inlineCapacity) heap_.assign(size_, 0);
    }
    Limb* data() { return size_ > inlineCapacity ? heap_.data() : inline_.data(); }
    const Limb* data() const { return size_ > inlineCapacity ? heap_.data() : inline_.data(); }
    // The count of limbs up to the highest that is not zero.
    std::size_t usedLimbs() const {
        return static_cast<std::size_t>(bitLength() + limbBits - 1) / limbBits;
    }

    std::size_t size_ = 0;
    std::array<Limb, inlineCapacity> inline_{};
    std::vector<Limb> heap_;   // the limbs while there are more than inlineCapacity
};

// The quotient of two integers, whole part and the rounding to nearest with ties to even.
struct RoundedQuotient {
    std::uint64_t whole = 0;   // floor(numerator / denominator)
    bool roundUp = false;      // the nearest integer is whole + 1
};

// numerator / denominator, rounded; numerator is used up in the process.
// Precondition: denominator is not zero and the quotient is below 2^64 (asserted).
RoundedQuotient divideRounded(Natural& numerator, const Natural& denominator);

}  // namespace rhombic
