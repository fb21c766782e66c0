// A test oracle: full decimal expansion through base-10^9 integers, then string rounding.
#include "support/exact_decimal.hpp"

#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

namespace rhombic {
namespace {

// Turns an Extended into its exact decimal digits and checks nothing against floating-point
// arithmetic. expand splits the value into significand and binary exponent, then multiplies the
// significand by twos or fives in base 10^9 limbs, so no digit is lost. exactDecimal places the
// point in that digit string, while expectedNumberText rounds it to 16 digits and hands the layout
// to numberText. Zero is answered before expand is reached, and both callers pass a magnitude.
constexpr std::uint32_t limbBase = 1000000000;   // each limb holds nine decimal digits

// An unsigned integer in base 10^9, least significant limb first.
using DecimalLimbs = std::vector<std::uint32_t>;

// The carry stays below factor, so the largest product, about 10^9 * 2^32, fits in 64 bits.
void multiply(DecimalLimbs& number, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : number) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % limbBase);
        carry = product / limbBase;
    }
    // A carry can reach nearly 2^32, more than one limb holds, so up to two limbs may be appended.
    while (carry != 0) {
        number.push_back(static_cast<std::uint32_t>(carry % limbBase));
        carry /= limbBase;
    }
}

// number * base^count, in steps of base^chunk (both below 2^32).
void multiplyByPower(DecimalLimbs& number, std::uint32_t base, int count) {
    // For base 5 the chunk becomes 5^13 = 1220703125, since 5^14 passes 2^32; a count of 30 then
    // takes two chunks and four single steps. The base must be at least 2, or this loop never
    // ends.
    std::uint32_t chunkFactor = 1;
    int chunk = 0;
    while (std::uint64_t{chunkFactor} * base < (std::uint64_t{1} << 32)) {
        chunkFactor *= base;
        ++chunk;
    }
    for (; count >= chunk; count -= chunk) multiply(number, chunkFactor);
    for (; count > 0; --count) multiply(number, base);
}

std::string toText(const DecimalLimbs& number) {
    std::string text = std::to_string(number.back());
    for (std::size_t i = number.size() - 1; i > 0; --i) {
        // Lower limbs need their leading zeros back: limbs {5, 1} read "1000000005", not "15".
        const std::string limb = std::to_string(number[i - 1]);
        text += std::string(9 - limb.size(), '0') + limb;
    }
    return text;
}

// The magnitude as a digit string without leading zeros and a power of ten: digits * 10^power.
struct DigitString {
    std::string digits;
    // Zero for whole results, otherwise the negative binary exponent.
    int power;
};

DigitString expand(Extended magnitude) {
    // significand * 2^binaryExponent, the exponent field 0 of the denormals read as 1
    const int field = magnitude.signExponent() & Extended::maxExponentField;
    const std::uint64_t significand = magnitude.significand();
    // The significand counts as a 64-bit integer, hence the extra 63: 1.0 is 2^63 * 2^-63.
    int binaryExponent = (field == 0 ? 1 : field) - Extended::exponentBias - 63;
    DecimalLimbs number{static_cast<std::uint32_t>(significand % limbBase),
                        static_cast<std::uint32_t>(significand / limbBase % limbBase),
                        static_cast<std::uint32_t>(significand / limbBase / limbBase)};
    while (number.size() > 1 && number.back() == 0) number.pop_back();
    if (binaryExponent >= 0) {
        multiplyByPower(number, 2, binaryExponent);
        return {toText(number), 0};
    }
    // m * 2^-k == m * 5^k / 10^k
    multiplyByPower(number, 5, -binaryExponent);
    return {toText(number), binaryExponent};
}

std::string withoutTrailingZeros(std::string digits) {
    // With nothing but zeros the search gives npos, npos + 1 wraps to 0, and the text becomes
    // empty; numberText relies on that to drop the point.
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// Adds one to a digit string; all nines grow by a digit.
std::string incremented(std::string digits) {
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) return "1" + digits;
    ++digits[at - 1];
    return digits;
}

}  // namespace

std::string exactDecimal(Extended value) {
    if (value == 0) return "0";
    const DigitString exact = expand(abs(value));
    if (exact.power == 0) return exact.digits;
    const auto fractionDigits = static_cast<std::size_t>(-exact.power);
    std::string digits = exact.digits;
    // Keeps one digit before the point: 0.5 expands to 64 digits with power -64, so one zero goes
    // in front.
    if (digits.size() <= fractionDigits) {
        digits = std::string(fractionDigits + 1 - digits.size(), '0') + digits;
    }
    const std::size_t point = digits.size() - fractionDigits;
    std::string text = digits.substr(0, point);
    text += '.';
    text.append(digits, point);
    // Trimming waits until the point is in the text, so it stops there and the zeros of a whole
    // number such as 100 survive.
    text.erase(text.find_last_not_of('0') + 1);   // the significand's zero bits
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string expectedNumberText(Extended value) {
    assert(value.isFinite());
    if (value == 0) return " 0 ";
    const DigitString exact = expand(abs(value));

    // Round at the 16th significant digit; q counts the places the 16 digits stand left.
    std::string digits = exact.digits;
    // For 1.0, 64 digits with power -63 give q = -15, one digit before the point.
    const int q = exact.power + static_cast<int>(digits.size()) - 16;
    if (digits.size() <= 16) {
        digits += std::string(16 - digits.size(), '0');
    } else {
        const std::string rest = digits.substr(16);
        digits.resize(16);
        // A tie is a 5 followed only by zeros; any later digit puts the rest above half.
        const bool tie = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        const bool odd = (digits.back() - '0') % 2 == 1;
        if (rest[0] > '5' || (rest[0] == '5' && !tie) || (tie && odd)) {
            // Sixteen nines become 17 digits while q stays, so the value remains right.
            digits = incremented(digits);
        }
    }
    return numberText(value < 0, digits, q);
}

std::string numberText(bool negative, const std::string& digits, int q) {
    std::string number;
    const auto count = static_cast<int>(digits.size());
    // At q = -16 sixteen digits leave the whole part empty, so 0.5 reads ".5" without a leading
    // zero.
    if (q >= -16 && q <= -1) {
        const std::string whole = digits.substr(0, static_cast<std::size_t>(count + q));
        const std::string fraction =
            withoutTrailingZeros(digits.substr(static_cast<std::size_t>(count + q)));
        number = fraction.empty() ? whole : whole + "." + fraction;
    } else if (q == 0) {
        number = digits;
    } else {
        const std::string fraction = withoutTrailingZeros(digits.substr(1));
        number = digits.substr(0, 1) + (fraction.empty() ? "" : "." + fraction);
        // The exponent belongs to the first digit: 16 digits with q = 1 give "E+016", with q = -17
        // "E-002".
        const int exponent = count - 1 + q;
        std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
        if (magnitude.size() < 3) magnitude = std::string(3 - magnitude.size(), '0') + magnitude;
        number += std::string("E") + (exponent < 0 ? "-" : "+") + magnitude;
    }
    return (negative ? "-" : " ") + number + " ";
}

}  // namespace rhombic
