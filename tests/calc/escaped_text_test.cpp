// The text of messages: what a terminal shows as characters stays, everything else becomes
// \x escapes, byte by byte.
#include "calc/escaped_text.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "support/case_name.hpp"

namespace rhombic {
namespace {

// text is raw bytes and need not be valid UTF-8; shown is the exact result, with escapes in
// lower-case hex.
struct EscapeCase {
    std::string_view name;
    std::string_view text;
    std::string_view shown;
};

class EscapedText : public testing::TestWithParam<EscapeCase> {};

// One comparison serves the three groups below: text that is kept, characters that are valid but
// not shown, and bytes that are not UTF-8.
TEST_P(EscapedText, ShowsEachByteThatIsNoShownCharacterAsAnEscape) {
    EXPECT_EQ(escapedText(GetParam().text), GetParam().shown);
}

// U+D7FF and U+E000 lie on either side of the surrogates, and U+10FFFF is the last code point, so
// a range that is one off fails here. A backslash is not doubled: the typed text \x0a looks the
// same as an escaped line feed, so the result cannot be turned back for certain.
INSTANTIATE_TEST_SUITE_P(
    Kept, EscapedText,
    testing::Values(
        EscapeCase{"Ascii", "14.2 MHz ~", "14.2 MHz ~"},
        EscapeCase{"Backslash", "C:\\rhombic\\x0a", "C:\\rhombic\\x0a"},
        EscapeCase{"TwoBytes", "H\xc3\xb6he \xc2\xa0", "H\xc3\xb6he \xc2\xa0"},   // U+00A0 shows
        EscapeCase{"ThreeBytes", "\xe2\x82\xac \xed\x9f\xbf \xee\x80\x80",       // U+D7FF, U+E000
                   "\xe2\x82\xac \xed\x9f\xbf \xee\x80\x80"},
        EscapeCase{"FourBytes", "\xf0\x9f\x93\xa1 \xf4\x8f\xbf\xbf",              // U+10FFFF
                   "\xf0\x9f\x93\xa1 \xf4\x8f\xbf\xbf"}),
    caseName<EscapeCase>);

// The C0 text holds a zero byte, so its length of 9 is given; without it the view would end after
// "a". Literals are split after some hex escapes because a following digit or letter such as 2 or
// b would be read as part of the escape. The line separators and direction marks are valid UTF-8
// and are escaped all the same.
INSTANTIATE_TEST_SUITE_P(
    Controls, EscapedText,
    testing::Values(
        EscapeCase{"C0", std::string_view("a\0b\n\t\x1b[2J", 9), "a\\x00b\\x0a\\x09\\x1b[2J"},
        EscapeCase{"Delete", "a\x7f", "a\\x7f"},
        EscapeCase{"C1FirstAndLast", "\xc2\x80 \xc2\x9f", "\\xc2\\x80 \\xc2\\x9f"},
        EscapeCase{"C1ControlSequenceIntroducer", "\xc2\x9b" "2J", "\\xc2\\x9b" "2J"},
        EscapeCase{"LineSeparators", "\xe2\x80\xa8\xe2\x80\xa9", "\\xe2\\x80\\xa8\\xe2\\x80\\xa9"},
        EscapeCase{"RightToLeftOverride", "a\xe2\x80\xae" "b", "a\\xe2\\x80\\xae" "b"},
        EscapeCase{"IsolateMarks", "\xe2\x81\xa6\xe2\x81\xa9", "\\xe2\\x81\\xa6\\xe2\\x81\\xa9"}),
    caseName<EscapeCase>);

// A broken sequence is escaped byte by byte, and an ordinary character after it survives: in
// CutShortBeforeAscii the b is kept, not swallowed as the missing third byte. Overlong forms, such
// as c0 af for a slash, are escaped and not decoded.
INSTANTIATE_TEST_SUITE_P(
    NotUtf8, EscapedText,
    testing::Values(
        EscapeCase{"StrayContinuation", "a\x80" "b", "a\\x80b"},
        EscapeCase{"ByteNeverInUtf8", "\xfe\xff\xf5", "\\xfe\\xff\\xf5"},
        EscapeCase{"CutShortAtTheEnd", "a\xe2\x82", "a\\xe2\\x82"},
        EscapeCase{"CutShortBeforeAscii", "\xe2\x82" "b", "\\xe2\\x82" "b"},
        EscapeCase{"OverlongSlash", "\xc0\xaf \xe0\x80\xaf \xf0\x80\x80\xaf",
                   "\\xc0\\xaf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf"},
        EscapeCase{"OverlongC1", "\xc1\x9b", "\\xc1\\x9b"},
        EscapeCase{"Surrogates", "\xed\xa0\x80 \xed\xbf\xbf", "\\xed\\xa0\\x80 \\xed\\xbf\\xbf"},
        EscapeCase{"PastU10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}),
    caseName<EscapeCase>);

TEST(EscapedLines, KeepsTheLineEndsAndEscapesTheRest) {
    // The line feed is the one control kept here; escapedText turns it into \x0a. The two-byte
    // control c2 9b is still escaped right before a line end.
    EXPECT_EQ(escapedLines("one\x1b\ntwo\xc2\x9b\n"), "one\\x1b\ntwo\\xc2\\x9b\n");
    EXPECT_EQ(escapedLines(""), "");
}

}  // namespace
}  // namespace rhombic
