// parseNumber on arbitrary lines: it never fails or reads past the line, every well-formed
// decimal number within the limits equals the nearest Extended to the same digits (worked out
// with big integers, and on x86-64 glibc's correctly rounded strtold as well), every other
// decimal line gives 0, and the "&" forms equal a direct 16-bit reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/number_parse.hpp"
#include "fuzz_check.hpp"
#include "support/extended_values.hpp"
#include "support/x87_oracle.hpp"

namespace rhombic {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Worth of a radix digit: "0"-"9", then "A"/"a" = 10 on; nullopt for any other character.
std::optional<int> digitWorth(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return std::nullopt;
}

// "&H1F", "&O17", "&17", "&B101": the digits as an unsigned 16-bit number, shown signed.
Extended radixReading(std::string_view rest) {
    int base = 8;
    if (!rest.empty()) {
        const char letter = rest.front();
        if (letter == 'H' || letter == 'h') base = 16;
        if (letter == 'B' || letter == 'b') base = 2;
        if (base != 8 || letter == 'O' || letter == 'o' || letter == 'Q' || letter == 'q') {
            rest.remove_prefix(1);
        }
    }
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (const char c : rest) {
        const std::optional<int> worth = digitWorth(c);
        if (!worth || *worth >= base) break;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(*worth);
        ++digits;
        if (value > 0xFFFFu) return Extended();   // digits only ever add: it stays too big
    }
    if (digits == 0) return Extended();
    return Extended(static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value))));
}

// The decimal form rebuilt as a plain strtold text ("-123.45e-6"), or nullopt when the line
// holds no well-formed number within the digit and exponent limits, which reads as 0.
std::optional<std::string> decimalText(std::string_view rest) {
    std::string text;
    std::size_t at = 0;
    if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) text += rest[at++];
    int wholeDigits = 0;
    int fractionDigits = 0;
    while (at < rest.size() && isDigit(rest[at])) {
        text += rest[at++];
        ++wholeDigits;
    }
    if (at < rest.size() && rest[at] == '.') {
        text += rest[at++];
        while (at < rest.size() && isDigit(rest[at])) {
            text += rest[at++];
            ++fractionDigits;
        }
    }
    const int digits = wholeDigits + fractionDigits;
    if (digits == 0 || digits > 18) return std::nullopt;   // leading zeros count
    int exponent = 0;
    if (at < rest.size() && (rest[at] == 'E' || rest[at] == 'e' || rest[at] == 'D' ||
                             rest[at] == 'd')) {
        ++at;
        bool negative = false;
        if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) negative = rest[at++] == '-';
        if (at == rest.size() || !isDigit(rest[at])) return std::nullopt;
        while (at < rest.size() && isDigit(rest[at])) {
            exponent = exponent * 10 + (rest[at++] - '0');
            if (exponent > 324) return std::nullopt;
        }
        if (negative) exponent = -exponent;
    }
    const int effective = exponent - fractionDigits;
    if (effective < -306 || effective > 306) return std::nullopt;
    return text + "e" + std::to_string(exponent);
}

// The reading of `line` by the rules, independently of the program's reader.
Extended expectedReading(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\n')) {
        line.remove_prefix(1);
    }
    if (!line.empty() && line.front() == '&') return radixReading(line.substr(1));
    const std::optional<std::string> text = decimalText(line);
    if (!text) return Extended();
    const Extended nearest = nearestDecimal(*text);
#if X87_ORACLE
    // glibc's strtold is correctly rounded to nearest, ties to even, for any digit count.
    const Extended byTheCLibrary = fromHardware(std::strtold(text->c_str(), nullptr));
    fuzzCheck(nearest == byTheCLibrary, "the two references agree",
              *text + ": " + shownExactly(nearest) + " and " + shownExactly(byTheCLibrary));
#endif
    return nearest;
}

}  // namespace
}  // namespace rhombic

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rhombic;
    // A copy of exactly `size` bytes: nothing after the line for the reader to lean on.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const Extended value = parseNumber(line);
    fuzzCheck(value.isFinite(), "parseNumber is finite for any line", line);
    const Extended expected = expectedReading(line);
    fuzzCheck(value == expected, "parseNumber equals the reference reading",
              "line \"" + line + "\" gave " + shownExactly(value) + ", expected " +
                  shownExactly(expected));
    return 0;
}
