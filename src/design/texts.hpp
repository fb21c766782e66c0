// The texts of the results screen: the search messages, the eight labels and the units.
#pragma once

#include <string_view>

namespace rhombic {

// "to wide" and "maximum with" are the program's own wording: keep them.
inline constexpr std::string_view outsideRangeMessage =
    "The calculation was outside range - The number of quarterwaves is set to be 55";
static_assert(outsideRangeMessage.size() == 78);
inline constexpr std::string_view tooWideMessage =
    "    The antenna is to wide using the minimum 9 quarterwaves sidelength.";
static_assert(tooWideMessage.size() == 71);
inline constexpr std::string_view tooLongMessage =
    "    The antenna is to long using the minimum 9 quarterwaves sidelength.";
static_assert(tooLongMessage.size() == 71);

// Each label: 12 blanks, the words, blanks up to column 40 and "=" in column 41.
inline constexpr std::string_view quarterWavesLabel = "            Number of Quarterwaves      =";
inline constexpr std::string_view legWireLabel = "            Wirelength on each leg      =";
inline constexpr std::string_view sideWireLabel = "            Wirelength on each side     =";
inline constexpr std::string_view legAngleLabel = "            The antennas Leg Angle      =";
inline constexpr std::string_view gainUnterminatedLabel =
    "            dB Gain without termination =";
inline constexpr std::string_view gainTerminatedLabel = "            dB Gain with termination    =";
inline constexpr std::string_view widthLabel = "            The antennas maximum with   =";
inline constexpr std::string_view lengthLabel = "            The antennas maximum length =";
static_assert(quarterWavesLabel.size() == 41 && legWireLabel.size() == 41 &&
              sideWireLabel.size() == 41 && legAngleLabel.size() == 41 &&
              gainUnterminatedLabel.size() == 41 && gainTerminatedLabel.size() == 41 &&
              widthLabel.size() == 41 && lengthLabel.size() == 41);

inline constexpr std::string_view metresUnit = "m.";
static_assert(metresUnit.size() == 2);
inline constexpr std::string_view degreesUnit = "degrees";
static_assert(degreesUnit.size() == 7);

}  // namespace rhombic
