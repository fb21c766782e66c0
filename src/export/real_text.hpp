// Binary floating-point values as decimal text for other programs: a Single's shortest text,
// a double with a fixed count of decimals or of significant digits. Pure.
#pragma once

#include <string>

#include "numbers/numbers.hpp"

namespace rhombic {

// The shortest decimal that reads back as `value`, in the form with fewer characters
// (plain on a tie): 5.2f -> "5.2", 1e-27f -> "1e-27", 1.2345679e11f -> "123456790000".
// Precondition: finite, as every stored Single is.
std::string shortestText(Single value);

// `decimals` digits after the point: (123.456, 2) -> "123.46".
std::string fixedText(double value, int decimals);

// `digits` significant digits, plain or with an exponent as printf's %g chooses, trailing
// zeros dropped: (-145.886655, 7) -> "-145.8867", (1e-30, 7) -> "1e-30".
std::string generalText(double value, int digits);

// The number as a result line of the screens shows it, rounded to two decimals, without its
// blanks: 163.73239f -> "163.73"; 0.0409f -> "4E-002"; -74.332895 -> "-74.33".
// Precondition: finite.
std::string resultText(Extended value);

// The same three texts through snprintf and strtof alone, for a standard library without
// the floating-point to_chars (emscripten's libc++ 13); the functions above use them
// there. Both give the "C" locale's texts: the page never changes its locale.
std::string shortestTextByPrintf(Single value);
std::string fixedTextByPrintf(double value, int decimals);
std::string generalTextByPrintf(double value, int digits);

}  // namespace rhombic
