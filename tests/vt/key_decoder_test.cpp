// KeyDecoder: every key form, split reads, lone ESC against ESC [ D, unknown sequences, UTF-8.
#include "vt/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace rhombic {

// gtest finds this by argument-dependent lookup, so it stands in KeyPress's own namespace; inside
// the unnamed one below it would not be found. int{} prints the codes as numbers instead of raw
// characters.
inline void PrintTo(const KeyPress& key, std::ostream* out) {
    *out << "{" << int{key.charCode} << ", " << int{key.scanCode} << "}";
}

namespace {

using Keys = std::vector<KeyPress>;

// The cast goes through an unsigned 8-bit type because char may be signed, and brace
// initialization refuses a narrowing conversion.
KeyPress ch(char c) { return KeyPress{static_cast<std::uint8_t>(c), 0}; }
KeyPress sc(std::uint8_t scanCode) { return KeyPress{0, scanCode}; }
const KeyPress esc{27, 0};
const KeyPress enter{13, 0};
// Expected for a NUL byte and for a UTF-8 character alike, so a comparison cannot tell these two
// apart.
const KeyPress noChar{0, 0};

// Takes keys until next() gives none. An empty result does not mean that the decoder is idle:
// after a lone ESC it still holds that byte and waits.
Keys drain(KeyDecoder& decoder) {
    Keys keys;
    while (const std::optional<KeyPress> key = decoder.next()) keys.push_back(*key);
    return keys;
}

// All bytes in one read, then the input falls quiet.
Keys decodeAtOnce(std::string_view bytes) {
    KeyDecoder decoder;
    for (char byte : bytes) decoder.feed(static_cast<unsigned char>(byte));
    // Has to come before the drain: input that ends in half a sequence, such as a lone ESC, gives
    // its key only once quiet is reported.
    decoder.inputQuiet();
    return drain(decoder);
}

// One byte per read, the keys taken after each, then the input falls quiet.
Keys decodeByteByByte(std::string_view bytes) {
    // inputQuiet() is held back until the last byte, so that a read boundary alone does not count
    // as a pause. For ESC [ D the drains after ESC and [ find nothing, and the one after D finds
    // the key.
    KeyDecoder decoder;
    Keys keys;
    for (char byte : bytes) {
        decoder.feed(static_cast<unsigned char>(byte));
        for (KeyPress key : drain(decoder)) keys.push_back(key);
    }
    decoder.inputQuiet();
    for (KeyPress key : drain(decoder)) keys.push_back(key);
    return keys;
}

struct DecodeCase {
    // A string literal assigned here ends at its first NUL, which is why the NUL case builds its
    // string by length.
    std::string bytes;
    Keys keys;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    for (const char character : c.bytes) {
        const auto byte = static_cast<unsigned char>(character);
        // Space is left out of the printable range so that it shows up as \x20 in a failure
        // message; ESC [ A prints as \x1b[A.
        if (byte >= 0x21 && byte < 0x7f) *out << byte;
        else *out << "\\x" << std::hex << int{byte} << std::dec;
    }
}

// The suites instantiated below share this fixture, so a new case goes through both tests, in one
// read and split.
class KeyDecoderTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTest, DecodesInOneRead) {
    EXPECT_EQ(decodeAtOnce(GetParam().bytes), GetParam().keys);
}

// Compares with the same key list as the one-read test: the result must not depend on where the
// reads split the bytes.
TEST_P(KeyDecoderTest, DecodesTheSameSplitAcrossReads) {
    EXPECT_EQ(decodeByteByByte(GetParam().bytes), GetParam().keys);
}

// Byte 0x7f is expected as 8, the same key as \b, so either byte works as backspace.
INSTANTIATE_TEST_SUITE_P(CharactersAndControls, KeyDecoderTest, testing::Values(
    DecodeCase{"a", {ch('a')}}, DecodeCase{" ~Y", {ch(' '), ch('~'), ch('Y')}},
    DecodeCase{"\x03", {ch(3)}}, DecodeCase{"\t", {ch(9)}}, DecodeCase{std::string(1, '\0'), {noChar}},
    DecodeCase{"\x7f", {ch(8)}}, DecodeCase{"\b", {ch(8)}}, DecodeCase{"\x1a", {ch(26)}}));

// An LF directly after a CR belongs to that CR and adds no key. It is absorbed once: in \r\n\n the
// second LF is an Enter of its own. The reverse order, \n\r, gives two.
INSTANTIATE_TEST_SUITE_P(EnterFromCrLfAndCrLf, KeyDecoderTest, testing::Values(
    DecodeCase{"\r", {enter}}, DecodeCase{"\n", {enter}}, DecodeCase{"\r\n", {enter}},
    DecodeCase{"\r\r", {enter, enter}}, DecodeCase{"\n\n", {enter, enter}},
    DecodeCase{"\r\n\n", {enter, enter}}, DecodeCase{"\n\r", {enter, enter}},
    DecodeCase{"1\r\n2\r\n", {ch('1'), enter, ch('2'), enter}}));

// Modifier parameters are dropped: ESC [ 1;5 C gives 77 just as ESC [ C does. Lower-case final
// letters count as the same cursor key.
INSTANTIATE_TEST_SUITE_P(CursorKeysInEveryForm, KeyDecoderTest, testing::Values(
    DecodeCase{"\x1b[A", {sc(72)}}, DecodeCase{"\x1b[B", {sc(80)}},
    DecodeCase{"\x1b[C", {sc(77)}}, DecodeCase{"\x1b[D", {sc(75)}},
    DecodeCase{"\x1bOA", {sc(72)}}, DecodeCase{"\x1bOB", {sc(80)}},
    DecodeCase{"\x1bOC", {sc(77)}}, DecodeCase{"\x1bOD", {sc(75)}},
    DecodeCase{"\x1b[1;5C", {sc(77)}}, DecodeCase{"\x1b[1;2A", {sc(72)}},
    DecodeCase{"\x1b[1;3D", {sc(75)}}, DecodeCase{"\x1b[d", {sc(75)}}, DecodeCase{"\x1bOb", {sc(80)}}));

// The number picks the key and the final byte may be ~, ^ or $, so 5~ and 5^ both give 73. Two
// numbers can share a key: 1 and 7 give 71, 4 and 8 give 79.
INSTANTIATE_TEST_SUITE_P(EditingKeysInXtermVt220LinuxAndRxvtForms, KeyDecoderTest, testing::Values(
    DecodeCase{"\x1b[H", {sc(71)}}, DecodeCase{"\x1bOH", {sc(71)}}, DecodeCase{"\x1b[1~", {sc(71)}},
    DecodeCase{"\x1b[7~", {sc(71)}}, DecodeCase{"\x1b[1;5H", {sc(71)}},
    DecodeCase{"\x1b[F", {sc(79)}}, DecodeCase{"\x1bOF", {sc(79)}}, DecodeCase{"\x1b[4~", {sc(79)}},
    DecodeCase{"\x1b[8~", {sc(79)}},
    DecodeCase{"\x1b[2~", {sc(82)}}, DecodeCase{"\x1b[3~", {sc(83)}}, DecodeCase{"\x1b[3;5~", {sc(83)}},
    DecodeCase{"\x1b[5~", {sc(73)}}, DecodeCase{"\x1b[6~", {sc(81)}}, DecodeCase{"\x1b[5^", {sc(73)}},
    DecodeCase{"\x1b[6$", {sc(81)}}));

// The numbers before ~ have gaps, so one fixed offset cannot map them: 11 to 15 give 59 to 63, 17
// to 21 give 64 to 68, and 23 and 24 jump to 133 and 134. Number 16 is among the unknown sequences
// below.
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeyDecoderTest, testing::Values(
    DecodeCase{"\x1bOP", {sc(59)}}, DecodeCase{"\x1bOQ", {sc(60)}}, DecodeCase{"\x1bOR", {sc(61)}},
    DecodeCase{"\x1bOS", {sc(62)}}, DecodeCase{"\x1b[11~", {sc(59)}}, DecodeCase{"\x1b[12~", {sc(60)}},
    DecodeCase{"\x1b[13~", {sc(61)}}, DecodeCase{"\x1b[14~", {sc(62)}}, DecodeCase{"\x1b[15~", {sc(63)}},
    DecodeCase{"\x1b[17~", {sc(64)}}, DecodeCase{"\x1b[18~", {sc(65)}}, DecodeCase{"\x1b[19~", {sc(66)}},
    DecodeCase{"\x1b[20~", {sc(67)}}, DecodeCase{"\x1b[21~", {sc(68)}}, DecodeCase{"\x1b[23~", {sc(133)}},
    DecodeCase{"\x1b[24~", {sc(134)}}, DecodeCase{"\x1b[[A", {sc(59)}}, DecodeCase{"\x1b[[B", {sc(60)}},
    DecodeCase{"\x1b[[C", {sc(61)}}, DecodeCase{"\x1b[[D", {sc(62)}}, DecodeCase{"\x1b[[E", {sc(63)}},
    DecodeCase{"\x1b[1;5P", {sc(59)}}, DecodeCase{"\x1bO5P", {sc(59)}}, DecodeCase{"\x1b[15;2~", {sc(63)}},
    DecodeCase{"\x1b[24;5~", {sc(134)}}));

// In these cases the expected code is the final byte less 0x40: p (0x70) gives 0 (0x30), k (0x6b)
// gives + (0x2b), and M (0x4d) gives 13, Enter.
INSTANTIATE_TEST_SUITE_P(ApplicationKeypadAsItsCharacters, KeyDecoderTest, testing::Values(
    DecodeCase{"\x1bOp\x1bOq\x1bOy", {ch('0'), ch('1'), ch('9')}}, DecodeCase{"\x1bOn", {ch('.')}},
    DecodeCase{"\x1bOM", {enter}}, DecodeCase{"\x1bOk\x1bOm", {ch('+'), ch('-')}}));

// Each is followed by "x": the sequence goes whole and the next key comes through intact.
INSTANTIATE_TEST_SUITE_P(UnknownSequencesSwallowedWhole, KeyDecoderTest, testing::Values(
    DecodeCase{"\x1b[200~x", {ch('x')}}, DecodeCase{"\x1b[25~x", {ch('x')}},
    DecodeCase{"\x1b[16~x", {ch('x')}}, DecodeCase{"\x1b[~x", {ch('x')}},
    DecodeCase{"\x1b[Zx", {ch('x')}}, DecodeCase{"\x1b[<0;10;5Mx", {ch('x')}},
    DecodeCase{"\x1b[Ix", {ch('x')}}, DecodeCase{"\x1b[?1;2cx", {ch('x')}},
    DecodeCase{"\x1b[2Ax", {ch('x')}}, DecodeCase{"\x1b[1 Ax", {ch('x')}},
    DecodeCase{"\x1b[99999~x", {ch('x')}}, DecodeCase{"\x1b[1;5:1Cx", {ch('x')}},
    DecodeCase{"\x1bOzx", {ch('x')}}, DecodeCase{"\x1b[[Zx", {ch('x')}},
    DecodeCase{"\x1b[12345678901234567890;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17~x", {ch('x')}}));

// When the byte after ESC opens no sequence, ESC is a key and the byte is decoded afresh. ESC [
// and ESC O cut off right there count as two typed keys. The literals are split before digits
// because a \x escape would take the hex digits after it as its own.
INSTANTIATE_TEST_SUITE_P(EscapeFollowedByOtherBytes, KeyDecoderTest, testing::Values(
    DecodeCase{"\x1b", {esc}}, DecodeCase{"\x1b\x1b", {esc, esc}},
    DecodeCase{"\x1b\x1b[D", {esc, sc(75)}}, DecodeCase{"\x1b" "12", {esc, ch('1'), ch('2')}},
    DecodeCase{"\x1bx", {esc, ch('x')}}, DecodeCase{"\x1b\r", {esc, enter}},
    DecodeCase{"\x1b[", {esc, ch('[')}}, DecodeCase{"\x1bO", {esc, ch('O')}},
    DecodeCase{"123\x1b" "45\r", {ch('1'), ch('2'), ch('3'), esc, ch('4'), ch('5'), enter}}));

// Once a parameter or a second [ has followed the opening, an unfinished sequence gives no key,
// unlike the bare ESC [ above. The byte that breaks it is decoded as if it came first, so an ESC
// there opens a new sequence. DEL breaks nothing: ESC [ 1 DEL ~ still ends as 71.
INSTANTIATE_TEST_SUITE_P(BrokenSequencesDroppedAndTheBreakerKept, KeyDecoderTest, testing::Values(
    DecodeCase{"\x1b[1;", {}}, DecodeCase{"\x1b[[", {}}, DecodeCase{"\x1bO5", {}},
    DecodeCase{"\x1b[1\x03", {ch(3)}}, DecodeCase{"\x1b[\x1b[D", {sc(75)}},
    DecodeCase{"\x1bO\r", {enter}}, DecodeCase{"\x1b[[\x1bOP", {sc(59)}},
    DecodeCase{"\x1b[1\xc3\xa9", {noChar}}, DecodeCase{"\x1b[1\x7f~", {sc(71)}}));

// A character cut short still counts as one key and leaves the next byte intact: e2 82 x gives
// noChar and x. Stray continuation bytes and invalid lead bytes count one key apiece.
INSTANTIATE_TEST_SUITE_P(Utf8OneKeyWithoutCharacterEach, KeyDecoderTest, testing::Values(
    DecodeCase{"\xc3\xa9", {noChar}}, DecodeCase{"\xe2\x82\xac", {noChar}},
    DecodeCase{"\xf0\x9f\x98\x80", {noChar}}, DecodeCase{"a\xc3\xa9" "b", {ch('a'), noChar, ch('b')}},
    DecodeCase{"\xe2\x82x", {noChar, ch('x')}}, DecodeCase{"\xe2\x82", {noChar}},
    DecodeCase{"\x80\x80", {noChar, noChar}}, DecodeCase{"\xc0\xff", {noChar, noChar}},
    DecodeCase{"\xe2\x1b[D", {noChar, sc(75)}}, DecodeCase{"\x1b\xc3\xa9", {esc, noChar}}));

TEST(KeyDecoderTiming, LoneEscapeWaitsForQuietWhileEscBracketDIsTheLeftKey) {
    KeyDecoder decoder;
    decoder.feed(0x1b);
    EXPECT_EQ(decoder.next(), std::nullopt);
    EXPECT_TRUE(decoder.waitingForQuiet());
    decoder.feed('[');
    decoder.feed('D');
    EXPECT_EQ(drain(decoder), (Keys{sc(75)}));

    // The same three bytes again, now with quiet after ESC: the decoder settles on Esc, and the [
    // and D that follow are plain characters.
    decoder.feed(0x1b);
    decoder.inputQuiet();
    EXPECT_FALSE(decoder.waitingForQuiet());
    decoder.feed('[');
    decoder.feed('D');
    decoder.inputQuiet();
    EXPECT_EQ(drain(decoder), (Keys{esc, ch('['), ch('D')}));
}

TEST(KeyDecoderTiming, QuietBetweenCrAndLfMakesTwoEnters) {
    KeyDecoder decoder;
    decoder.feed('\r');
    // Quiet ends the wait for an LF that would belong to the CR; without this call the two bytes
    // would make one Enter.
    decoder.inputQuiet();
    decoder.feed('\n');
    EXPECT_EQ(drain(decoder), (Keys{enter, enter}));
}

TEST(KeyDecoderTiming, NothingPendsAfterQuietWhateverCameBefore) {
    // The prefixes stop the decoder at different points: after ESC, inside three kinds of
    // sequence, inside a UTF-8 character and after a CR.
    for (std::string_view bytes : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xf0\x9f", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(DecodeCase{std::string(bytes), {}}));
        KeyDecoder decoder;
        for (char byte : bytes) decoder.feed(static_cast<unsigned char>(byte));
        decoder.inputQuiet();
        EXPECT_FALSE(decoder.waitingForQuiet());
        // Throws away whatever the prefix gave, so that the comparison below sees z alone.
        drain(decoder);
        decoder.feed('z');
        EXPECT_EQ(drain(decoder), (Keys{ch('z')}));
    }
}

TEST(KeyDecoderBound, AtMostOneKeyPerByteOnAnyInput) {
    // The fixed seed, with plain modulo instead of a library distribution, gives the same bytes on
    // each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    // Bytes biased towards the ones that open and continue sequences.
    const std::string alphabet = "\x1b\x1b\x1b[[[OO0123456789;;~ABCDHPZ\r\n\x7f\x80\xc3\xe2\xf0\xff";
    KeyDecoder decoder;
    std::size_t bytes = 0;
    std::size_t keys = 0;
    for (int round = 0; round < 20000; ++round) {
        // One byte in four is drawn from the full range, the others from the alphabet, where
        // repeated entries such as ESC and [ come up more often.
        const unsigned char byte = random() % 4 == 0
            ? static_cast<unsigned char>(random() % 256)
            : static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
        decoder.feed(byte);
        ++bytes;
        if (random() % 16 == 0) decoder.inputQuiet();
        keys += drain(decoder).size();
        // Running totals are compared, not one step: a single call may release several held keys,
        // as ESC [ followed by quiet gives two keys for two bytes.
        ASSERT_LE(keys, bytes);
    }
}

}  // namespace
}  // namespace rhombic
