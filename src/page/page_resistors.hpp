// The termination's resistors for a power and a resistor rating: rhombic-calc model's
// --pep/--resistor-watts figures for the model's share of the power in the termination, and
// the networks of termination --buildable. Pure; no host.
#pragma once

#include <string>

#include "numbers/numbers.hpp"
#include "termination/buildable_network.hpp"

namespace rhombic {

// For `pepWatts` and resistors of `resistorWatts` (both > 0) of `series`, on a model whose
// termination takes `terminationShare` of the power:
// {"screen_network":{..},"termination_w":..,"watts_each":..,"rating_share_each":..,
// "networks":[..],"buildable":{..}}, the first five as `model --pep --resistor-watts
// --series --format json` adds them to the model's record (its figures to 6 digits, its
// networks the model's three), "buildable" as `termination --pep --resistor-watts --series
// --buildable --format json` prints it; or {"error":"..."} when the calculation fails.
std::string pageResistorsJson(Single pepWatts, Single resistorWatts, ResistorSeries series,
                              double terminationShare);

}  // namespace rhombic
