// The two ways of the 64x64 product and the 128/64 quotient give the same bits: the portable
// one against the compiler's unsigned __int128, on edge and random operands.
#include "extended/wide_unsigned.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace rhombic {
namespace {

// The type is a compiler extension; `__extension__` keeps pedantic builds from warning about it.
__extension__ using Native = unsigned __int128;

// The high half is widened before the shift, since shifting a 64-bit value by 64 is undefined.
Native native(Wide value) { return (Native{value.high} << 64) | value.low; }

// Operands with long runs of ones and zeros, where carries and corrections happen.
std::vector<std::uint64_t> edgeOperands() {
    std::vector<std::uint64_t> values{0, 1, 2, 3, 0xffffffff, 0x100000000, 0x100000001,
                                      0x7fffffffffffffff, 0x8000000000000000, 0xffffffffffffffff,
                                      0xfffffffeffffffff, 0x80000000ffffffff};
    // Bits 0, 7, 14 up to 63: one lone set bit and one lone clear bit at each of ten positions.
    for (int bit = 0; bit < 64; bit += 7) {
        values.push_back(std::uint64_t{1} << bit);
        values.push_back(~(std::uint64_t{1} << bit));
    }
    return values;
}

TEST(WideUnsigned, PortableProductMatchesTheCompilers) {
    std::mt19937_64 random(64);
    std::vector<std::uint64_t> operands = edgeOperands();
    // The random shift of 0 to 63 varies the operand's length; unshifted values would nearly all
    // fill the top bits.
    for (int i = 0; i < 200; ++i) operands.push_back(random() >> (random() % 64));
    for (const std::uint64_t a : operands) {
        for (const std::uint64_t b : operands) {
            // `Native{a}` widens one factor first; a plain `a * b` would drop the upper 64 bits.
            ASSERT_EQ(native(portable::multiplyFull(a, b)), Native{a} * b) << a << " * " << b;
        }
    }
}

TEST(WideUnsigned, PortableQuotientMatchesTheCompilers) {
    std::mt19937_64 random(128);
    std::vector<std::uint64_t> divisors = edgeOperands();
    for (int i = 0; i < 200; ++i) divisors.push_back(random() >> (random() % 64));
    for (const std::uint64_t divisor : divisors) {
        // The edge operands include 0, which has no quotient.
        if (divisor == 0) continue;
        for (int i = 0; i < 200; ++i) {
            // high below the divisor, so that the quotient fits 64 bits
            const std::uint64_t high = i == 0 ? divisor - 1 : i == 1 ? 0 : random() % divisor;
            // The first round is the largest dividend allowed: high = d - 1 and low all ones make
            // d * 2^64 - 1, so the quotient is 2^64 - 1 and the remainder d - 1. The second round
            // has high 0, a plain 64-bit division.
            const std::uint64_t low = i < 3 ? ~std::uint64_t{0} : random();
            const WideQuotient quotient = portable::divide(Wide{high, low}, divisor);
            const Native whole = (Native{high} << 64) | low;
            ASSERT_EQ(quotient.quotient, static_cast<std::uint64_t>(whole / divisor))
                << high << ":" << low << " / " << divisor;
            ASSERT_EQ(quotient.remainder, static_cast<std::uint64_t>(whole % divisor));
        }
    }
}

TEST(WideUnsigned, ShiftsAddsAndOrdersAsTheCompilers) {
    std::mt19937_64 random(256);
    for (int i = 0; i < 20000; ++i) {
        const Wide a{random() >> (random() % 64), random()};
        const Wide b{random() >> (random() % 64), random()};
        // At most 127, because shifting the native type by its full width is undefined.
        const int bits = static_cast<int>(random() % 128);
        // Sums, differences and products may pass 2^128 or drop below 0; the native type wraps
        // modulo 2^128, and Wide has to wrap the same way.
        ASSERT_EQ(native(a + b), native(a) + native(b));
        ASSERT_EQ(native(a - b), native(a) - native(b));
        ASSERT_EQ(native(a * b), native(a) * native(b));
        ASSERT_EQ(native(a << bits), native(a) << bits);
        ASSERT_EQ(native(a >> bits), native(a) >> bits);
        ASSERT_EQ(a < b, native(a) < native(b));
        // Counts down once for each significant bit: a value of 1 leaves 127, and 0 skips the loop
        // and leaves 128.
        int leadingZeros = 128;
        for (Native rest = native(a >> bits); rest != 0; rest >>= 1) --leadingZeros;
        ASSERT_EQ(countlZero(a >> bits), leadingZeros);
    }
}

}  // namespace
}  // namespace rhombic
