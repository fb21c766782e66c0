// Numbers as text for the figures, the CSV and the SVG: std::to_chars, no locale.
#pragma once

#include <string>

namespace rhombic {

// `decimals` digits after the point, rounded to nearest: (16.854, 2) -> "16.85", (-0.5, 0) -> "-0".
std::string decimalText(double value, int decimals);

// At most `digits` significant digits, shortest form: (753.1549, 5) -> "753.15", (6.2433E-04, 5)
// -> "0.00062433"; "inf" and "nan" as to_chars writes them.
std::string generalText(double value, int digits);

}  // namespace rhombic
