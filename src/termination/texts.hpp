// The texts of the termination screen, its result lines and its too-few screen.
#pragma once

#include <string_view>

namespace rhombic {

inline constexpr std::string_view pepPrompt = "What is the maximum power output PEP to be used";
static_assert(pepPrompt.size() == 47);
inline constexpr std::string_view resistorWattsPrompt = "What is the resistors Watt limit";
static_assert(resistorWattsPrompt.size() == 32);

// First result line: the count, then the value of each resistor.
inline constexpr std::string_view useText = "You have to use";
static_assert(useText.size() == 15);
inline constexpr std::string_view resistorsOfText = "non-inductive resistors of";
static_assert(resistorsOfText.size() == 26);
inline constexpr std::string_view ohmText = "Ohm.";
static_assert(ohmText.size() == 4);
// Second result line: the resistors in each string.
inline constexpr std::string_view seriesText = "and you must make 4 series, each of";
static_assert(seriesText.size() == 35);
inline constexpr std::string_view putThemText = "resistors and put them";
static_assert(putThemText.size() == 22);
// Third result line: the whole network, followed by ohmText.
inline constexpr std::string_view parallelText =
    "all together side by side in a parallel circuit to get";
static_assert(parallelText.size() == 54);

// "is to few" is the program's own wording: keep it.
inline constexpr std::string_view tooFewText =
    "   The resistors is to few! Please increase the power output next time!";
static_assert(tooFewText.size() == 71);
inline constexpr std::string_view hitAnyKeyText =
    "                         Hit any key to continue";
static_assert(hitAnyKeyText.size() == 48);

// Two blanks before "<".
inline constexpr std::string_view continueQuestion = "Do you want to continue?  < Y / N >";
static_assert(continueQuestion.size() == 35);

}  // namespace rhombic
