// formatNumber on arbitrary Extended values: the text follows the number grammar in 3 to 24
// characters, equals the text built from the exactly rounded digits (ties to even, the form
// chosen before rounding, the 17-digit carry) that glibc's printf gives on x86-64 and the
// exact decimal expansion gives elsewhere, reads back as the value itself when that has 16
// digits or fewer, and formats again to itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/number_format.hpp"
#include "numbers/numbers.hpp"
#include "fuzz_check.hpp"
#include "support/exact_decimal.hpp"
#include "support/extended_values.hpp"
#include "support/x87_oracle.hpp"

namespace rhombic {
namespace {

bool allDigits(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number text's shape: sign position, then "0", a whole number, a fixed form with a
// point or an exponent form, then one blank. Exponents of 1000 or more are let through.
bool matchesGrammar(const std::string& text) {
    if (text.size() < 3 || (text[0] != ' ' && text[0] != '-') || text.back() != ' ') return false;
    const std::string_view body = std::string_view(text).substr(1, text.size() - 2);
    if (body == "0") return text[0] == ' ';   // zero of either sign shows a blank
    const auto noLeadingZero = [](std::string_view digits) {
        return !digits.empty() && digits.front() != '0' && allDigits(digits);
    };
    const auto noTrailingZero = [](std::string_view digits) {
        return !digits.empty() && digits.back() != '0' && allDigits(digits);
    };
    if (const std::size_t e = body.find('E'); e != std::string_view::npos) {
        const std::string_view mantissa = body.substr(0, e);
        const std::string_view exponent = body.substr(e + 1);
        if (exponent.size() < 4 || (exponent[0] != '+' && exponent[0] != '-') ||
            !allDigits(exponent.substr(1)) || (exponent.size() > 4 && exponent[1] == '0')) {
            return false;
        }
        if (mantissa.size() == 1) return noLeadingZero(mantissa);
        return mantissa.size() >= 3 && mantissa.size() <= 18 &&
               noLeadingZero(mantissa.substr(0, 1)) && mantissa[1] == '.' &&
               noTrailingZero(mantissa.substr(2));
    }
    if (const std::size_t point = body.find('.'); point != std::string_view::npos) {
        const std::string_view whole = body.substr(0, point);
        const std::string_view fraction = body.substr(point + 1);
        return (whole.empty() || noLeadingZero(whole)) && noTrailingZero(fraction) &&
               whole.size() + fraction.size() <= 16;
    }
    return noLeadingZero(body) && body.size() <= 17;
}

struct Digits {
    std::string d;   // 16 digits, or the 17 digits of a carry into a new decade
    int q = 0;       // the magnitude is d * 10^q
    bool carried = false;
    bool exact = false;   // d * 10^q is the value itself
};

#if X87_ORACLE
// D and q from glibc's printf, which converts a long double exactly and rounds in the current
// mode (to nearest, ties to even). The decade comes from 81 significant digits: a carry there
// would take 80 nines in a row, and no 64-bit significand lies that close to a power of ten
// it is not equal to.
Digits referenceDigits(Extended magnitude) {
    char wide[128];
    char narrow[64];
    std::snprintf(wide, sizeof wide, "%.80Le", toHardware(magnitude));
    std::snprintf(narrow, sizeof narrow, "%.15Le", toHardware(magnitude));
    const int decade = std::atoi(std::strchr(wide, 'e') + 1);
    const int roundedDecade = std::atoi(std::strchr(narrow, 'e') + 1);
    Digits digits;
    digits.q = decade - 15;
    digits.carried = roundedDecade != decade;
    digits.d = digits.carried ? std::string("10000000000000000")
                              : std::string(1, narrow[0]) + std::string(narrow + 2, 15);
    const std::string_view beyond(wide + 2 + 15, 80 - 15);
    digits.exact = beyond.find_first_not_of('0') == std::string_view::npos;
    return digits;
}
#else
// D and q from the exact decimal expansion, rounded at the 16th significant digit, ties to
// even: the same digits as glibc's printf gives on x86-64, more slowly.
Digits referenceDigits(Extended magnitude) {
    std::string all = exactDecimal(magnitude);   // "17.625", "0.000123"
    const std::size_t point = all.find('.');
    const int wholeDigits = static_cast<int>(point == std::string::npos ? all.size() : point);
    if (point != std::string::npos) all.erase(point, 1);
    const std::size_t first = all.find_first_not_of('0');
    const std::string significant = all.substr(first);
    Digits digits;
    digits.q = wholeDigits - 1 - static_cast<int>(first) - 15;
    digits.d = significant.substr(0, 16);
    digits.d.resize(16, '0');
    const std::string rest = significant.size() > 16 ? significant.substr(16) : "";
    digits.exact = rest.find_first_not_of('0') == std::string::npos;
    const bool half = !rest.empty() && rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
    const bool up = !rest.empty() && (rest[0] > '5' || (rest[0] == '5' && !half) ||
                                      (half && (digits.d.back() - '0') % 2 == 1));
    if (up) {
        std::size_t at = digits.d.size();
        while (at > 0 && digits.d[at - 1] == '9') digits.d[--at] = '0';
        if (at == 0) {
            digits.d = "10000000000000000";
            digits.carried = true;
        } else {
            ++digits.d[at - 1];
        }
    }
    return digits;
}
#endif

// The number text from D and q: fixed form for q from -16 to 0, exponent form otherwise.
std::string textFromDigits(bool negative, const Digits& digits) {
    const int count = static_cast<int>(digits.d.size());
    std::string body;
    const auto trimFraction = [](std::string& text) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    };
    if (digits.q >= -16 && digits.q <= -1) {   // D=1762000000000000 q=-14 -> "17.62"
        const auto whole = static_cast<std::size_t>(count + digits.q);
        body = digits.d.substr(0, whole) + "." + digits.d.substr(whole);
        trimFraction(body);
    } else if (digits.q == 0) {   // D=1234567890123456 q=0 -> "1234567890123456"
        body = digits.d;
    } else {   // D=2500000000000000 q=1 -> "2.5E+016"; q=-20 -> "5E-005"
        std::string mantissa = digits.d.substr(0, 1) + "." + digits.d.substr(1);
        trimFraction(mantissa);
        const int exponent = count - 1 + digits.q;
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%03d", digits.q >= 1 ? '+' : '-', std::abs(exponent));
        body = mantissa + tail;
    }
    return std::string(negative ? "-" : " ") + body + " ";
}

// An Extended from up to 10 bytes: 8 of significand, 2 of sign and exponent, the integer
// bit set as a supported encoding has it. `exponentSpan` > 0 folds the exponent into a band
// around 1 (up to +-span binary orders), where the form boundaries 0.1 and 10^16 lie.
Extended extendedFrom(const std::uint8_t* bytes, std::size_t size, int exponentSpan) {
    std::uint8_t raw[10] = {};
    std::memcpy(raw, bytes, size < 10 ? size : 10);
    std::uint64_t significand = 0;
    std::memcpy(&significand, raw, 8);
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, raw + 8, 2);
    int exponent = signAndExponent & 0x7FFF;
    if (exponentSpan > 0) exponent = 16383 + exponent % (2 * exponentSpan + 1) - exponentSpan;
    if (exponent != 0) {
        significand |= Extended::integerBit;
    } else {
        significand &= ~Extended::integerBit;
    }
    return Extended::fromBits(static_cast<std::uint16_t>((signAndExponent & 0x8000) | exponent),
                              significand);
}

// A Single from up to 4 bytes.
Single singleFrom(const std::uint8_t* bytes, std::size_t size) {
    std::uint8_t raw[4] = {};
    std::memcpy(raw, bytes, size < 4 ? size : 4);
    Single single;
    std::memcpy(&single, raw, 4);
    return single;
}

// The value to format: the first byte chooses how the rest is read.
Extended valueFrom(const std::uint8_t* data, std::size_t size) {
    const int mode = size == 0 ? 0 : data[0] % 5;
    const std::uint8_t* rest = size == 0 ? data : data + 1;
    const std::size_t restSize = size == 0 ? 0 : size - 1;
    switch (mode) {
    case 1:   // a stored Single widened exactly, as the counts and entries are printed
        return widen(singleFrom(rest, restSize));
    case 2: {   // a Single as the results screen hands it over, through roundTo2
        const Extended single = widen(singleFrom(rest, restSize));
        return single.isFinite() ? roundTo2(single) : single;
    }
    case 3: return extendedFrom(rest, restSize, 64);
    case 4: return extendedFrom(rest, restSize, 4000);
    default: return extendedFrom(rest, restSize, 0);
    }
}

}  // namespace
}  // namespace rhombic

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rhombic;
    const Extended value = valueFrom(data, size);
    const std::optional<std::string> text = formatNumber(value);
    if (!value.isFinite()) {
        fuzzCheck(!text, "no text for an infinity or a NaN", text.value_or(""));
        return 0;
    }
    fuzzCheck(text.has_value(), "every finite value has a text", shownExactly(value));
    const std::string context = "value " + shownExactly(value) + " gave \"" + *text + "\"";

    if (value == 0) {
        fuzzCheck(*text == " 0 ", "zero of either sign is \" 0 \"", context);
        return 0;
    }
    const Digits digits = referenceDigits(abs(value));
    const std::string expected = textFromDigits(value < 0, digits);
    const int exponent = static_cast<int>(digits.d.size()) - 1 + digits.q;
    if (exponent <= -1000 || exponent >= 1000) {
        // How exponents of 1000 or more are written is free; the digits before it are not.
        const std::size_t e = expected.find('E');
        fuzzCheck(text->compare(0, e + 2, expected, 0, e + 2) == 0,
                  "digits of a value beyond 10^+-999", context + ", expected " + expected);
        return 0;
    }
    fuzzCheck(text->size() >= 3 && text->size() <= 24, "3 to 24 characters", context);
    fuzzCheck(matchesGrammar(*text), "the number grammar", context);

    // The decimal text read back, exactly rounded.
    const Extended readBack = nearestDecimal(text->substr(1, text->size() - 2));
    if (digits.exact) {
        fuzzCheck(readBack == abs(value), "a value of 16 digits or fewer is shown exactly",
                  context + " reads back as " + shownExactly(readBack));
    }
    if (!digits.carried && abs(value) >= smallestNormal) {
        fuzzCheck(formatNumber(value < 0 ? -readBack : readBack) == text,
                  "the text formats again to itself", context);
    }
    fuzzCheck(*text == expected, "digits exactly rounded, ties to even",
              context + ", expected \"" + expected + "\"");
    return 0;
}
