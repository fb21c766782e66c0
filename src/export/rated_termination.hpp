// How many resistors a termination of a given rating needs, as the search keeps them within
// their rating. Pure.
#pragma once

#include "export/calculation.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

// The fewest resistors of `ratingWatts` that keep the termination within their
// rating while it takes `loadWatts`: the termination screen's network (`screen`) where it
// has one, else the smallest buildable one of E24; 0 where there is none.
double ratedResistorCount(const TerminationResult& screen, Single loadWatts, Single ratingWatts);

}  // namespace rhombic
