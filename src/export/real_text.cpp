// Decimal texts of floating-point values: to_chars where the library has it for floating
// point, else snprintf and strtof, which the tests hold to to_chars byte for byte.
#include "export/real_text.hpp"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "numbers/number_format.hpp"

namespace rhombic {
namespace {

// printf's text of `value` under `format` with one precision field.
std::string printed(const char* format, int precision, double value) {
    std::array<char, 512> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), format, precision, value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool readsBackAs(const std::string& text, Single value) {
    return std::strtof(text.c_str(), nullptr) == value;
}

// A positive value as significant digits and the exponent of the first: 1234.5 ->
// {"12345", 3}.
struct Digits {
    std::string digits;
    int exponent;
};

// printf's %e text of a positive value, or one like it: "1.2340e+03" -> {"12340", 3}.
Digits digitsOf(const std::string& scientific) {
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1);
    if (e > 2) digits += scientific.substr(2, e - 2);
    return {digits, std::atoi(scientific.c_str() + e + 1)};
}

// The same digits in %e form: {"12340", 3} -> "1.2340e3".
std::string scientificOf(const Digits& d) {
    return d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
}

// The next decimal of as many digits above (step 1) or below (step -1):
// {"129", 0} -> {"130", 0}; {"999", 0} -> {"100", 1}; {"100", 0} -> {"999", -1}.
Digits neighbour(Digits d, int step) {
    std::string& digits = d.digits;
    const char carried = step > 0 ? '9' : '0';
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == carried) digits[--at] = step > 0 ? '0' : '9';
    if (at > 0) {
        digits[at - 1] = static_cast<char>(digits[at - 1] + step);
        if (digits[0] != '0') return d;
        digits = std::string(digits.size(), '9');   // 100 -> 99.9 a place lower
        --d.exponent;
        return d;
    }
    digits.assign(digits.size(), '0');   // 999 -> 100 a place higher
    digits.front() = '1';
    ++d.exponent;
    return d;
}

// The fewest digits that read back as `value` (positive, finite), the nearest to it of
// those: printf's correctly rounded digits where they read back, else a neighbour of them
// (at a power of two the gap below is half the gap above). No trailing zeros.
Digits shortestDigits(Single value) {
    for (int count = 1;; ++count) {
        const std::string rounded = printed("%.*e", count - 1, static_cast<double>(value));
        Digits found = digitsOf(rounded);
        bool reads = readsBackAs(rounded, value);
        for (int step = 1; !reads && step >= -1; step -= 2) {
            const Digits other = neighbour(digitsOf(rounded), step);
            if (readsBackAs(scientificOf(other), value)) {
                found = other;
                reads = true;
            }
        }
        if (!reads) continue;
        while (found.digits.size() > 1 && found.digits.back() == '0') found.digits.pop_back();
        return found;
    }
}

// The digits written plainly: {"12345", 3} -> "1234.5"; {"5", -2} -> "0.05";
// {"12", 4} -> "12000".
std::string plainForm(const Digits& d) {
    const auto count = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
    if (d.exponent + 1 >= count) {
        return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - count), '0');
    }
    const auto point = static_cast<std::size_t>(d.exponent + 1);
    return d.digits.substr(0, point) + "." + d.digits.substr(point);
}

// The digits with an exponent of at least two digits: {"12345", 3} -> "1.2345e+03".
std::string exponentForm(const Digits& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        text += '.';
        text.append(d.digits, 1);
    }
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    text += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

}  // namespace

std::string resultText(Extended value) {
    const std::optional<std::string> text = formatNumber(roundTo2(value));
    assert(text.has_value());   // finite, and so is its rounding
    const std::size_t first = text->find_first_not_of(' ');
    const std::size_t last = text->find_last_not_of(' ');
    return text->substr(first, last - first + 1);
}

std::string shortestTextByPrintf(Single value) {
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const std::string sign = value < 0 ? "-" : "";
    const Digits digits = shortestDigits(value < 0 ? -value : value);
    const std::string exponent = exponentForm(digits);
    std::string plain = plainForm(digits);
    if (plain.size() > exponent.size()) return sign + exponent;
    // A whole number past its shortest digits is written with all its own digits, as
    // to_chars does: 134217728, not 134217730.
    if (digits.exponent + 1 > static_cast<int>(digits.digits.size())) {
        plain = printed("%.*f", 0, static_cast<double>(value < 0 ? -value : value));
    }
    return sign + plain;
}

std::string fixedTextByPrintf(double value, int decimals) {
    return printed("%.*f", decimals, value);
}

std::string generalTextByPrintf(double value, int digits) {
    return printed("%.*g", digits, value);
}

#if defined(__cpp_lib_to_chars)

std::string shortestText(Single value) {
    std::array<char, 32> buffer{};
    const std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), written.ptr);
}

std::string fixedText(double value, int decimals) {
    std::array<char, 512> buffer{};
    const std::to_chars_result written = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), written.ptr);
}

std::string generalText(double value, int digits) {
    std::array<char, 64> buffer{};
    const std::to_chars_result written = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, digits);
    return std::string(buffer.data(), written.ptr);
}

#else

std::string shortestText(Single value) { return shortestTextByPrintf(value); }
std::string fixedText(double value, int decimals) { return fixedTextByPrintf(value, decimals); }
std::string generalText(double value, int digits) { return generalTextByPrintf(value, digits); }

#endif

}  // namespace rhombic
