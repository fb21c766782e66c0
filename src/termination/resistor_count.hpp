// How many resistors of a rating a termination needs for a load: the count a rating of the
// termination's resistors rests on.
#pragma once

#include <optional>

#include "numbers/numbers.hpp"
#include "termination/buildable_network.hpp"
#include "sheet/worksheet.hpp"
#include "termination/termination.hpp"

namespace rhombic {

// The smallest network of whole E24 resistors of `ratingWatts` that makes terminationOhms
// and takes `loadWatts` within their rating; none where there is none.
std::optional<BuildableNetwork> smallestNetwork(Single loadWatts, Single ratingWatts);

// The fewest resistors of `ratingWatts` that make the load within their rating while it
// takes `loadWatts`: the termination screen's network (`screen` and its `outcome`) where it
// has one (a count that need not be whole), else smallestNetwork's; 0 where there is neither.
double resistorsNeeded(const Worksheet& screen, NetworkOutcome outcome, Single loadWatts,
                       Single ratingWatts);

}  // namespace rhombic
