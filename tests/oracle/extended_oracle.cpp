// The x87 FPU as the oracle: Extended's arithmetic and conversions against the hardware's
// 80-bit long double, bit for bit, on random and constructed operands. x86-64 only.
//
// Every result is compared as its bit pattern, NaNs included: a NaN result must have the
// hardware's sign, quiet bit and payload, so "equal" means the same 80 (or 32, 64) bits. The
// comparisons are compared as their outcome: less, equal, greater or unordered.
//
// extended_oracle [--count N] [--threads T]: N cases of each check (default 10^8), on T
// threads (default 2); --only NAME runs one check. Prints each check's count and differences; exits 1 on any difference.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "extended/extended.hpp"
#include "support/x87_oracle.hpp"

#if !X87_ORACLE
#error "the oracle is the x87 FPU: x86-64 only"
#endif

namespace rhombic {
namespace {

// xoshiro256**: fast, and good enough to spread the operands.
class Random {
public:
    explicit Random(std::uint64_t seed) {
        for (std::uint64_t& word : state_) {
            seed += 0x9e3779b97f4a7c15;   // splitmix64
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
            z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
            word = z ^ (z >> 31);
        }
    }
    std::uint64_t next() {
        const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = std::rotl(state_[3], 45);
        return result;
    }
    // Uniform in [low, high] (to 2^-32), by a product rather than a division.
    int between(int low, int high) {
        const std::uint64_t span = static_cast<std::uint64_t>(high - low + 1);
        return low + static_cast<int>(((next() >> 32) * span) >> 32);
    }
    bool oneIn(int n) { return between(1, n) == 1; }

private:
    std::array<std::uint64_t, 4> state_{};
};

bool sameBits(Extended a, Extended b) {
    return a.signExponent() == b.signExponent() && a.significand() == b.significand();
}

std::string shown(Extended value) {
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", value.signExponent(),
                  static_cast<unsigned long long>(value.significand()));
    return text;
}

constexpr int bias = Extended::exponentBias;
constexpr int topField = Extended::maxExponentField;

// Significands of the shapes where carries, ties and cancellations live.
std::uint64_t significandPattern(Random& random) {
    const int bit = random.between(0, 63);
    switch (random.between(0, 7)) {
    case 0: return ~std::uint64_t{0};
    case 1: return Extended::integerBit;
    case 2: return Extended::integerBit | (random.next() & 0xff);
    case 3: return ~std::uint64_t{0} << bit;                                  // ones, then zeros
    case 4: return Extended::integerBit | (std::uint64_t{1} << bit);          // sparse
    case 5: return Extended::integerBit | ((std::uint64_t{1} << bit) - 1);    // zeros, then ones
    case 6: return Extended::integerBit | (random.next() & random.next() & random.next());
    default: return Extended::integerBit | random.next();
    }
}

// A supported finite value with the given exponent field; field 0 gives a denormal or,
// now and then, a pseudo-denormal.
Extended finiteAt(Random& random, int field) {
    field = field < 0 ? 0 : field > topField - 1 ? topField - 1 : field;
    const std::uint16_t sign = random.oneIn(2) ? Extended::signMask : 0;
    std::uint64_t significand = random.oneIn(2) ? significandPattern(random)
                                                : Extended::integerBit | random.next();
    if (field == 0 && !random.oneIn(16)) {
        significand = (significand & ~Extended::integerBit) >> random.between(0, 63);
    }
    return Extended::fromBits(static_cast<std::uint16_t>(sign | field), significand);
}

// Zeros, infinities, NaNs of both kinds, the ends of the range, and the patterns the x87
// does not accept (unnormals, pseudo-infinities, pseudo-NaNs).
Extended special(Random& random) {
    const std::uint16_t sign = random.oneIn(2) ? Extended::signMask : 0;
    const std::uint64_t payload = random.oneIn(2) ? random.next() >> random.between(2, 63) : 1;
    const auto withSign = [sign](int field, std::uint64_t significand) {
        return Extended::fromBits(static_cast<std::uint16_t>(sign | field), significand);
    };
    const std::uint64_t top = Extended::integerBit;
    const std::uint64_t quiet = Extended::quietBit;
    switch (random.between(0, 13)) {
    case 0: return withSign(0, 0);
    case 1: return withSign(topField, top);
    case 2: return withSign(topField, top | quiet | (payload & (quiet - 1)));
    case 3: return withSign(topField, top | (payload & (quiet - 1)) | 1);   // signalling
    case 4: return withSign(topField, top | quiet);                          // the default NaN's
    case 5: return withSign(0, 1);
    case 6: return withSign(0, top - 1);
    case 7: return withSign(1, top);
    case 8: return withSign(topField - 1, ~std::uint64_t{0});
    case 9: return withSign(0, top | payload);                               // pseudo-denormal
    case 10: return withSign(random.between(1, topField - 1), payload & (top - 1));   // unnormal
    case 11: return withSign(topField, payload & (quiet - 1));   // pseudo-infinity or -NaN
    case 12: return withSign(bias, top);                         // 1
    default: return withSign(bias + random.between(-3, 3), significandPattern(random));
    }
}

// Any 80 bits; seven in eight with the integer bit set, so that most are supported.
Extended anyBits(Random& random) {
    std::uint64_t significand = random.next();
    if (!random.oneIn(8)) significand |= Extended::integerBit;
    return Extended::fromBits(static_cast<std::uint16_t>(random.next()), significand);
}

// An exponent field around which a check concentrates: the bottom (denormals), the top
// (overflow), around 1, or anywhere.
int fieldOfInterest(Random& random) {
    switch (random.between(0, 3)) {
    case 0: return random.between(-70, 4);
    case 1: return random.between(topField - 5, topField + 3);
    case 2: return bias + random.between(-70, 70);
    default: return random.between(0, topField - 1);
    }
}

enum class Operation { Add, Subtract, Multiply, Divide };

// (a, b) with the operation's result near `target`, the result's exponent field.
std::pair<Extended, Extended> aroundResultField(Random& random, Operation operation, int target) {
    const int fieldA = operation == Operation::Add || operation == Operation::Subtract
                           ? target + random.between(-2, 2)
                           : random.between(1, topField - 1);
    int fieldB = 0;
    switch (operation) {
    case Operation::Add:
    case Operation::Subtract: fieldB = fieldA - random.between(-70, 70); break;
    case Operation::Multiply: fieldB = target - fieldA + bias + random.between(-1, 1); break;
    case Operation::Divide: fieldB = fieldA - target + bias + random.between(-1, 1); break;
    }
    return {finiteAt(random, fieldA), finiteAt(random, fieldB)};
}

// The inverse of an odd number modulo 2^64, by Newton's iteration.
std::uint64_t inverseModulo(std::uint64_t odd) {
    std::uint64_t inverse = odd;   // right to 3 bits
    for (int step = 0; step < 5; ++step) inverse *= 2 - odd * inverse;
    return inverse;
}

// Operands whose exact result lies on or next to a rounding half at bit `position` of the
// exact result before rounding, or next to a carry; exponent fields from `random` choices.
std::pair<Extended, Extended> nearAHalf(Random& random, Operation operation) {
    const std::uint64_t tweak = static_cast<std::uint64_t>(random.between(-3, 3));
    const int target = fieldOfInterest(random);
    auto [a, b] = aroundResultField(random, operation, target);
    const auto withSignificand = [](Extended value, std::uint64_t significand) {
        return Extended::fromBits(value.signExponent(), significand);
    };
    switch (operation) {
    case Operation::Add:
    case Operation::Subtract: {
        // b's bits that fall below a's last bit are a half, give or take a little.
        const int distance = random.between(1, 66);
        const int fieldB = (a.signExponent() & topField) - distance;
        std::uint64_t significand = Extended::integerBit | random.next();
        if (distance < 64) {
            const std::uint64_t low = std::uint64_t{1} << distance;
            significand = (significand & ~(low - 1)) | ((low >> 1) + tweak) % low;
        } else {
            significand = Extended::integerBit + tweak * (random.oneIn(2) ? 1u : 0u);
        }
        b = Extended::fromBits(
            static_cast<std::uint16_t>((b.signExponent() & Extended::signMask) |
                                       (fieldB < 1 ? 1 : fieldB)),
            significand | Extended::integerBit);
        return {a, b};
    }
    case Operation::Multiply: {
        // The low `position` bits of the 128-bit product made a half: b = T / a mod 2^64.
        const std::uint64_t odd = a.significand() | 1 | Extended::integerBit;
        const int position = random.between(40, 64);
        const std::uint64_t mask = position == 64 ? ~std::uint64_t{0}
                                                  : (std::uint64_t{1} << position) - 1;
        const std::uint64_t wanted = ((std::uint64_t{1} << (position - 1)) + tweak) & mask;
        const std::uint64_t factor = (wanted * inverseModulo(odd)) & mask;
        const std::uint64_t high = random.next() & ~mask;
        return {withSignificand(a, odd),
                withSignificand(b, (high | factor) | Extended::integerBit)};
    }
    case Operation::Divide: {
        // a / b = q + 1/2 (and a little): a = b * (2q + 1) / 2^65, rounded, then tweaked.
        const std::uint64_t divisor = b.significand() | Extended::integerBit;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::uint64_t quotient = random.next() | Extended::integerBit;
            const __uint128_t product = static_cast<__uint128_t>(divisor) * quotient;
            const __uint128_t halfMore = product + (divisor >> 1);
            const auto dividend = static_cast<std::uint64_t>(halfMore >> 64) + tweak;
            if ((dividend & Extended::integerBit) != 0) {
                return {withSignificand(a, dividend), withSignificand(b, divisor)};
            }
        }
        return {a, b};
    }
    }
    return {a, b};
}

std::pair<Extended, Extended> operands(Random& random, Operation operation) {
    switch (random.between(0, 9)) {
    case 0: return {anyBits(random), anyBits(random)};
    case 1: return {special(random), random.oneIn(2) ? special(random) : anyBits(random)};
    case 2: return {anyBits(random), special(random)};
    case 3:
    case 4: return aroundResultField(random, operation, fieldOfInterest(random));
    default: return nearAHalf(random, operation);
    }
}

// A value with a field near the given one, its bits below `keptBits` a half, give or take.
Extended nearAHalfBelow(Random& random, int field, int keptBits) {
    const Extended value = finiteAt(random, field);
    const int dropped = std::min(64 - keptBits, 64);   // all of them, below the denormals
    if (dropped <= 0) return value;
    const std::uint64_t low = dropped == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << dropped) - 1;
    const std::uint64_t tweak = static_cast<std::uint64_t>(random.between(-2, 2));
    const std::uint64_t half = (std::uint64_t{1} << (dropped - 1)) + tweak;
    return Extended::fromBits(value.signExponent(), (value.significand() & ~low) | (half & low));
}

// A value for a narrowing conversion to a format with `precision` bits and exponents down to
// `minNormal` (unbiased) and up to `maxNormal`.
Extended forNarrowing(Random& random, int precision, int minNormal, int maxNormal) {
    switch (random.between(0, 5)) {
    case 0: return anyBits(random);
    case 1: return special(random);
    case 2: {   // the format's denormals and below
        const int field = bias + minNormal - random.between(-2, precision + 2);
        return nearAHalfBelow(random, field, precision - (bias + minNormal - field));
    }
    case 3: return nearAHalfBelow(random, bias + maxNormal + random.between(-1, 1), precision);
    case 4: return nearAHalfBelow(random, bias + random.between(minNormal, maxNormal), precision);
    default: return finiteAt(random, bias + random.between(minNormal - precision - 3, maxNormal + 3));
    }
}

// A check: `count / share` cases, each run by `one`, which gives false on a difference and
// then describes it in `detail`.
struct Check {
    std::string_view name;
    std::function<bool(Random&, std::string& detail)> one;
    std::uint64_t share = 1;
};

template <typename Ours, typename Hardware>
bool binaryCase(Random& random, Operation operation, Ours ours, Hardware hardware,
                std::string& detail) {
    const auto [a, b] = operands(random, operation);
    const Extended mine = ours(a, b);
    const Extended theirs = fromHardware(hardware(toHardware(a), toHardware(b)));
    if (sameBits(mine, theirs)) return true;
    detail = shown(a) + ", " + shown(b) + " -> " + shown(mine) + ", hardware " + shown(theirs);
    return false;
}

template <typename Narrow>
using BitsOf = std::conditional_t<sizeof(Narrow) == 4, std::uint32_t, std::uint64_t>;

// The nearest Single or double to a value of interest for that format, whose normal
// exponents run from minNormal to maxNormal, ours against the x87's store.
template <typename Narrow>
bool narrowingCase(Random& random, int minNormal, int maxNormal, std::string& detail) {
    constexpr int precision = std::numeric_limits<Narrow>::digits;
    const Extended value = forNarrowing(random, precision, minNormal, maxNormal);
    Narrow mine = 0;
    if constexpr (sizeof(Narrow) == 4) {
        mine = value.toSingle();
    } else {
        mine = value.toDouble();
    }
    const auto theirs = static_cast<Narrow>(toHardware(value));
    if (std::bit_cast<BitsOf<Narrow>>(mine) == std::bit_cast<BitsOf<Narrow>>(theirs)) return true;
    detail = shown(value) + " -> " + std::to_string(std::bit_cast<BitsOf<Narrow>>(mine)) +
             ", hardware " + std::to_string(std::bit_cast<BitsOf<Narrow>>(theirs));
    return false;
}

// A Single or double of any bits (a quarter of them denormals, a quarter NaNs) loaded, ours
// against the x87's load.
template <typename Narrow>
bool loadingCase(Random& random, std::string& detail) {
    constexpr int fractionBits = std::numeric_limits<Narrow>::digits - 1;
    constexpr BitsOf<Narrow> fractionMask = (BitsOf<Narrow>{1} << fractionBits) - 1;
    constexpr BitsOf<Narrow> signBit = BitsOf<Narrow>{1} << (sizeof(Narrow) * 8 - 1);
    auto bits = static_cast<BitsOf<Narrow>>(random.next());
    if (random.oneIn(4)) bits &= signBit | fractionMask;    // denormals
    if (random.oneIn(4)) bits |= ~signBit & ~fractionMask;  // NaNs
    const auto value = std::bit_cast<Narrow>(bits);
    Extended mine;
    if constexpr (sizeof(Narrow) == 4) {
        mine = Extended::fromSingle(value);
    } else {
        mine = Extended::fromDouble(value);
    }
    const Extended theirs = fromHardware(static_cast<long double>(value));
    if (sameBits(mine, theirs)) return true;
    detail = std::to_string(bits) + " -> " + shown(mine) + ", hardware " + shown(theirs);
    return false;
}

std::string_view orderName(std::partial_ordering order) {
    if (order == std::partial_ordering::less) return "less";
    if (order == std::partial_ordering::greater) return "greater";
    if (order == std::partial_ordering::equivalent) return "equal";
    return "unordered";
}

std::partial_ordering hardwareOrder(long double a, long double b) {
    if (std::isunordered(a, b)) return std::partial_ordering::unordered;
    if (a < b) return std::partial_ordering::less;
    if (a > b) return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

std::vector<Check> checks() {
    std::vector<Check> all;
    all.push_back({"a + b", [](Random& random, std::string& detail) {
        return binaryCase(random, Operation::Add, [](Extended a, Extended b) { return a + b; },
                          [](long double a, long double b) { return a + b; }, detail);
    }});
    all.push_back({"a - b", [](Random& random, std::string& detail) {
        return binaryCase(random, Operation::Subtract, [](Extended a, Extended b) { return a - b; },
                          [](long double a, long double b) { return a - b; }, detail);
    }});
    all.push_back({"a * b", [](Random& random, std::string& detail) {
        return binaryCase(random, Operation::Multiply, [](Extended a, Extended b) { return a * b; },
                          [](long double a, long double b) { return a * b; }, detail);
    }});
    all.push_back({"a / b", [](Random& random, std::string& detail) {
        return binaryCase(random, Operation::Divide, [](Extended a, Extended b) { return a / b; },
                          [](long double a, long double b) { return a / b; }, detail);
    }});
    all.push_back({"a <=> b", [](Random& random, std::string& detail) {
        auto [a, b] = operands(random, static_cast<Operation>(random.between(0, 3)));
        if (random.oneIn(8)) b = random.oneIn(2) ? a : -a;
        if (random.oneIn(16)) {   // a pseudo-denormal beside the normal it equals
            a = Extended::fromBits(a.signExponent() & Extended::signMask,
                                   a.significand() | Extended::integerBit);
            b = Extended::fromBits(static_cast<std::uint16_t>(a.signExponent() | 1), a.significand());
        }
        const std::partial_ordering mine = a <=> b;
        const std::partial_ordering theirs = hardwareOrder(toHardware(a), toHardware(b));
        if (mine == theirs && (a == b) == (toHardware(a) == toHardware(b))) return true;
        detail = shown(a) + " <=> " + shown(b) + ": " + std::string(orderName(mine)) +
                 ", hardware " + std::string(orderName(theirs));
        return false;
    }, 10});   // exact by construction, and cheap to be sure of: a tenth of the count
    all.push_back({"toSingle", [](Random& random, std::string& detail) {
        return narrowingCase<float>(random, -126, 127, detail);
    }});
    all.push_back({"toDouble", [](Random& random, std::string& detail) {
        return narrowingCase<double>(random, -1022, 1023, detail);
    }});
    all.push_back({"roundToInteger", [](Random& random, std::string& detail) {
        Extended value;
        switch (random.between(0, 3)) {
        case 0: value = anyBits(random); break;
        case 1: value = special(random); break;
        default: {   // from below one half to past 2^64, fractions of a half
            const int field = bias + random.between(-3, 65);
            value = nearAHalfBelow(random, field, field - bias + 1);
        }
        }
        const Extended mine = roundToInteger(value);
        long double hardware = toHardware(value);
        asm("frndint" : "+t"(hardware));   // to nearest even, in the x87's rounding mode
        const Extended theirs = fromHardware(hardware);
        if (sameBits(mine, theirs)) return true;
        detail = shown(value) + " -> " + shown(mine) + ", hardware " + shown(theirs);
        return false;
    }});
    all.push_back({"fromDouble", [](Random& random, std::string& detail) {
        return loadingCase<double>(random, detail);
    }});
    all.push_back({"fromSingle", [](Random& random, std::string& detail) {
        return loadingCase<float>(random, detail);
    }});
    all.push_back({"from integers", [](Random& random, std::string& detail) {
        const std::uint64_t bits = random.next() >> random.between(0, 63);
        const auto integer = static_cast<int>(static_cast<std::uint32_t>(bits));
        const bool mineMatches =
            sameBits(Extended::fromUnsigned(bits), fromHardware(static_cast<long double>(bits))) &&
            sameBits(Extended(integer), fromHardware(static_cast<long double>(integer)));
        if (mineMatches) return true;
        detail = std::to_string(bits) + " or " + std::to_string(integer);
        return false;
    }});
    return all;
}

struct Tally {
    std::atomic<std::uint64_t> run{0};
    std::atomic<std::uint64_t> differences{0};
};

}  // namespace
}  // namespace rhombic

int main(int argc, char** argv) {
    using namespace rhombic;
    std::uint64_t count = 100000000;
    unsigned threadCount = 2;
    std::string_view only;
    for (int at = 1; at + 1 < argc; at += 2) {
        const std::string_view option(argv[at]);
        if (option == "--count") count = std::strtoull(argv[at + 1], nullptr, 10);
        if (option == "--threads") threadCount = static_cast<unsigned>(std::atoi(argv[at + 1]));
        if (option == "--only") only = argv[at + 1];
    }
    std::vector<Check> all = checks();
    if (!only.empty()) std::erase_if(all, [&](const Check& check) { return check.name != only; });
    std::vector<Tally> tallies(all.size());
    // Work in slices of a check, so that every thread stays busy to the end.
    constexpr std::uint64_t slice = 1000000;
    const std::uint64_t slicesPerCheck = (count + slice - 1) / slice;   // the most any check has
    std::atomic<std::uint64_t> nextSlice{0};
    std::mutex reporting;
    const auto work = [&] {
        std::string detail;
        for (;;) {
            const std::uint64_t job = nextSlice++;
            if (job >= slicesPerCheck * all.size()) return;
            const std::size_t which = job % all.size();
            const std::uint64_t first = (job / all.size()) * slice;
            const std::uint64_t checkCount = count / all[which].share;
            if (first >= checkCount) continue;
            const std::uint64_t cases = std::min(slice, checkCount - first);
            Random random(job * 0x2545f4914f6cdd1d + 12345);
            std::uint64_t differences = 0;
            for (std::uint64_t n = 0; n < cases; ++n) {
                if (all[which].one(random, detail)) continue;
                if (++differences <= 3) {
                    const std::lock_guard<std::mutex> lock(reporting);
                    std::printf("difference in %.*s: %s\n", static_cast<int>(all[which].name.size()),
                                all[which].name.data(), detail.c_str());
                }
            }
            tallies[which].run += cases;
            tallies[which].differences += differences;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::printf("%-16.*s %12llu cases %8llu differences\n",
                    static_cast<int>(all[i].name.size()), all[i].name.data(),
                    static_cast<unsigned long long>(tallies[i].run.load()),
                    static_cast<unsigned long long>(tallies[i].differences.load()));
        total += tallies[i].differences;
    }
    return total == 0 ? 0 : 1;
}
