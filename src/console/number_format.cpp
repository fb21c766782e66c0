// Placeholder number text until the exact conversion is in.
#include "console/number_format.hpp"

#include <cmath>
#include <cstdio>

namespace rhombic {

std::optional<std::string> formatNumber(Extended value) {
    if (!std::isfinite(value)) return std::nullopt;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.16Lg", std::fabs(value));
    return std::string(value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace rhombic
