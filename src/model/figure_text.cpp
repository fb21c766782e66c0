// Numbers as text through std::to_chars.
#include "model/figure_text.hpp"

#include <array>
#include <charconv>

namespace rhombic {

// Fixed notation never turns to an exponent, so sign, integer digits, point and decimals must
// together fit in 64 characters.
std::string decimalText(double value, int decimals) {
    std::array<char, 64> buffer{};
    const std::to_chars_result written = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating null, so written.ptr gives the length.
    return std::string(buffer.data(), written.ptr);
}

// A decimal exponent of `digits` or more gives scientific form: (1234567, 5) -> "1.2346e+06".
std::string generalText(double value, int digits) {
    std::array<char, 64> buffer{};
    const std::to_chars_result written = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, digits);
    return std::string(buffer.data(), written.ptr);
}

}  // namespace rhombic
