// Messages kept to printable UTF-8: a byte-by-byte reading of UTF-8 by its ranges of valid
// sequences, each character that is shown kept, the rest as hex escapes.
#include "calc/escaped_text.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace rhombic {
namespace {

constexpr std::string_view hexDigits = "0123456789abcdef";

void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        out += "\\x";
        out += hexDigits[code / 16];
        out += hexDigits[code % 16];
    }
}

unsigned byteAt(std::string_view text, std::size_t at) {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
}

// The length of the valid UTF-8 character at the start of `text`, with its code in `code`;
// 0 when it starts with no valid character. The second byte's range rules out the overlong
// forms (c0, c1, e0 80-9f, f0 80-8f), the surrogates (ed a0-bf) and codes past U+10FFFF
// (f4 90-bf, f5-ff).
std::size_t characterLength(std::string_view text, char32_t& code) {
    const unsigned lead = byteAt(text, 0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xbf;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;   // a continuation byte, c0, c1, f5-ff
    }
    for (std::size_t at = 1; at < length; ++at) {
        const unsigned next = byteAt(text, at);
        if (next < low || next > high) return 0;   // cut short, or out of range?
        low = 0x80;
        high = 0xbf;
        code = (code << 6) | (next & 0x3fu);
    }
    return length;
}

// Whether the character `code` would not show as one: a control, or a mark that breaks or
// reorders the line.
bool hidden(char32_t code) {
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029 ||
           code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string escapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = characterLength(text, code);
        if (length == 0) {   // the lead byte alone; what follows is read afresh
            appendEscaped(out, text.substr(0, 1));
            text.remove_prefix(1);
            continue;
        }
        if (hidden(code)) {
            appendEscaped(out, text.substr(0, length));
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string escapedLines(std::string_view text) {
    std::string out;
    for (;;) {
        const std::size_t end = text.find('\n');
        out += escapedText(text.substr(0, end));
        if (end == std::string_view::npos) return out;
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

}  // namespace rhombic
