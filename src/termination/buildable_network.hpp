// Termination networks one can buy the parts for: whole resistors of one standard value, the
// same count in series in each of a number of parallel strings. No screen.
#pragma once

#include <vector>

#include "numbers/numbers.hpp"

namespace rhombic {

// The preferred-number series resistors are sold in: E12 (10 % steps) and E24 (5 %).
enum class ResistorSeries { E12, E24 };

struct BuildableNetwork {
    int inSeries = 0;          // resistors in each string
    int strings = 0;           // strings side by side
    Single resistorOhms = 0;   // the one standard value
    Single totalOhms = 0;      // inSeries * resistorOhms / strings
    Single wattsEach = 0;      // the load's power shared equally by every resistor
    Single ratingShare = 0;    // wattsEach / the resistor's rating: 1 is the rating itself
    int count() const { return inSeries * strings; }

    bool operator==(const BuildableNetwork&) const = default;
};

// How close a built network's total must come to the termination resistance.
inline constexpr int buildableToleranceParts = 50;   // within 1/50, 2 %

// The networks of standard resistors of `series` that come within 2 % of `loadOhms` and in
// which no resistor takes more than `resistorWatts` while the load dissipates `loadWatts`:
// fewest resistors first, then the nearest total, then fewer strings; at most `most` of
// them, at most one for each shape (inSeries, strings). Preconditions: every value > 0 and
// `most` >= 1. Finds at least one network whenever the watt limit allows any.
std::vector<BuildableNetwork> buildableNetworks(Single loadOhms, Single loadWatts,
                                                Single resistorWatts, ResistorSeries series,
                                                int most);

}  // namespace rhombic
