// Extended against the x87 FPU for arbitrary operand bits (x86-64 only): every operation and
// conversion gives the hardware's bits, NaNs and the patterns the x87 refuses included.
#include <bit>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "extended/extended.hpp"
#include "fuzz_check.hpp"
#include "support/x87_oracle.hpp"

#if !X87_ORACLE
#error "the x87 FPU is the reference: x86-64 only"
#endif

namespace rhombic {
namespace {

// Up to 10 bytes as an Extended: 8 of significand, then sign and exponent, taken as they are.
Extended operandFrom(const std::uint8_t* bytes, std::size_t size) {
    std::uint8_t raw[10] = {};
    std::memcpy(raw, bytes, size < 10 ? size : 10);
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, raw, 8);
    std::memcpy(&signExponent, raw + 8, 2);
    return Extended::fromBits(signExponent, significand);
}

void expectSame(Extended ours, long double hardware, const char* what, Extended a, Extended b) {
    const Extended theirs = fromHardware(hardware);
    fuzzCheck(ours.signExponent() == theirs.signExponent() &&
                  ours.significand() == theirs.significand(),
              what,
              shownExactly(a) + ", " + shownExactly(b) + " gave " + shownExactly(ours) +
                  ", the x87 " + shownExactly(theirs));
}

std::partial_ordering hardwareOrder(long double a, long double b) {
    if (std::isunordered(a, b)) return std::partial_ordering::unordered;
    if (a < b) return std::partial_ordering::less;
    if (a > b) return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

}  // namespace
}  // namespace rhombic

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rhombic;
    const Extended a = operandFrom(data, size);
    const Extended b = operandFrom(size > 10 ? data + 10 : data, size > 10 ? size - 10 : 0);
    const long double x = toHardware(a);
    const long double y = toHardware(b);
    expectSame(a + b, x + y, "a + b as the x87", a, b);
    expectSame(a - b, x - y, "a - b as the x87", a, b);
    expectSame(a * b, x * y, "a * b as the x87", a, b);
    expectSame(a / b, x / y, "a / b as the x87", a, b);
    fuzzCheck((a <=> b) == hardwareOrder(x, y), "a <=> b as the x87",
              shownExactly(a) + ", " + shownExactly(b));
    long double rounded = x;
    asm("frndint" : "+t"(rounded));   // to nearest even, in the x87's rounding mode
    expectSame(roundToInteger(a), rounded, "roundToInteger as the x87", a, b);
    fuzzCheck(std::bit_cast<std::uint32_t>(a.toSingle()) ==
                  std::bit_cast<std::uint32_t>(static_cast<float>(x)),
              "toSingle as the x87", shownExactly(a));
    fuzzCheck(std::bit_cast<std::uint64_t>(a.toDouble()) ==
                  std::bit_cast<std::uint64_t>(static_cast<double>(x)),
              "toDouble as the x87", shownExactly(a));
    // The significand's bytes once more as a double and as a Single, loaded.
    const auto asDouble = std::bit_cast<double>(a.significand());
    expectSame(Extended::fromDouble(asDouble), static_cast<long double>(asDouble),
               "fromDouble as the x87", a, b);
    const auto asSingle = std::bit_cast<float>(static_cast<std::uint32_t>(a.significand()));
    expectSame(Extended::fromSingle(asSingle), static_cast<long double>(asSingle),
               "fromSingle as the x87", a, b);
    return 0;
}
