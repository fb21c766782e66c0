// The printf path of the decimal texts against to_chars, byte for byte: the page's library
// has only the printf path, and its texts must be the native ones.
#include "export/real_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace rhombic {
namespace {

constexpr int generatedPatterns = 400000;

// Every failure counted, the first few shown: a loop over many values stays readable.
class TextsAgree {
public:
    template <typename Value>
    void expect(const std::string& native, const std::string& printf, Value value) {
        if (native == printf) return;
        if (++differences_ <= 10) {
            ADD_FAILURE() << std::hexfloat << value << ": to_chars \"" << native
                          << "\", printf \"" << printf << "\"";
        }
    }
    int differences() const { return differences_; }

private:
    int differences_ = 0;
};

void expectShortest(TextsAgree& agree, Single value) {
    agree.expect(shortestText(value), shortestTextByPrintf(value), value);
}

TEST(ShortestTextByPrintf, PowersOfTwoAndTheEndsOfTheRange) {
    // at a power of two the gap below is half the gap above: the case printf's rounding
    // alone gets wrong
    TextsAgree agree;
    for (int exponent = -149; exponent <= 127; ++exponent) {
        for (Single sign : {1.0f, -1.0f}) {
            const Single power = sign * std::ldexp(1.0f, exponent);
            expectShortest(agree, power);
            expectShortest(agree, std::nextafter(power, 0.0f));
            expectShortest(agree, std::nextafter(power, sign * 4.0f));
        }
    }
    for (Single value : {0.0f, -0.0f, std::numeric_limits<Single>::max(),
                         std::numeric_limits<Single>::min(),
                         std::numeric_limits<Single>::denorm_min()}) {
        expectShortest(agree, value);
    }
    EXPECT_EQ(agree.differences(), 0);
}

TEST(ShortestTextByPrintf, GeneratedSinglesAndTypedDecimals) {
    std::mt19937 random(20261225);
    TextsAgree agree;
    for (int n = 0; n < generatedPatterns; ++n) {
        const Single value = std::bit_cast<Single>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) expectShortest(agree, value);
        // a decimal of 1 to 9 digits as the user types it, and the Single it stores as
        std::uniform_int_distribution<int> digits(1, 9);
        std::uniform_int_distribution<int> exponent(-45, 38);
        const int count = digits(random);
        std::string text = std::to_string(1 + random() % 9);
        for (int at = 1; at < count; ++at) text += static_cast<char>('0' + random() % 10);
        text += 'e';
        text += std::to_string(exponent(random));
        const Single typed = std::strtof(text.c_str(), nullptr);
        if (std::isfinite(typed)) expectShortest(agree, typed);
    }
    EXPECT_EQ(agree.differences(), 0);
}

TEST(FixedAndGeneralTextByPrintf, GeneratedDoubles) {
    std::mt19937_64 random(1225);
    std::uniform_real_distribution<double> decades(-40, 40);
    TextsAgree agree;
    for (int n = 0; n < generatedPatterns / 4; ++n) {
        const double magnitude = std::pow(10.0, decades(random));
        const double value = random() % 2 == 0 ? magnitude : -magnitude;
        agree.expect(generalText(value, 7), generalTextByPrintf(value, 7), value);
        if (std::fabs(value) < 1e12) {   // page lengths: at most a few thousand pixels
            agree.expect(fixedText(value, 2), fixedTextByPrintf(value, 2), value);
        }
    }
    for (double value : {0.0, -0.0, 0.005, 0.015, 2.675, 1e-27, 123.456, 999999.95}) {
        agree.expect(generalText(value, 7), generalTextByPrintf(value, 7), value);
        agree.expect(fixedText(value, 2), fixedTextByPrintf(value, 2), value);
    }
    EXPECT_EQ(agree.differences(), 0);
}

}  // namespace
}  // namespace rhombic
