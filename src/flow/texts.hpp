// The texts of the start screen, the antenna entry screen and the new-calculation question.
#pragma once

#include <string_view>

namespace rhombic {

inline constexpr std::string_view terminateQuestion =
    "Do you want to terminate the end of antenna < Y / N >";
static_assert(terminateQuestion.size() == 53);

inline constexpr std::string_view firstIntroLine =
    "This program calculate the RHOMBIC antenna with the";
static_assert(firstIntroLine.size() == 51);
inline constexpr std::string_view secondIntroLine =
    "sidelengths counted out from 9 to 55 quarterwaves.";
static_assert(secondIntroLine.size() == 50);

// "frequensy" and "maximum with" are the program's own wording: keep them.
inline constexpr std::string_view frequencyPrompt = "What frequensy in MHz do you want to use";
static_assert(frequencyPrompt.size() == 40);
inline constexpr std::string_view maxWidthPrompt = "What is the maximum with in meters";
static_assert(maxWidthPrompt.size() == 34);
inline constexpr std::string_view maxLengthPrompt = "What is the maximum length in meters";
static_assert(maxLengthPrompt.size() == 36);

// 12 leading blanks, two blanks before "<".
inline constexpr std::string_view newCalculationQuestion =
    "            Do you want a new calculation?  < Y / N >";
static_assert(newCalculationQuestion.size() == 53);

}  // namespace rhombic
