// design and plan on the real site: the outline read, the rhombus placed on it, the
// stake-out written. Writes nothing itself: the run carries the texts.
#pragma once

#include <string_view>

#include "calc/arguments.hpp"
#include "calc/calc.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

// The run of `request` (design or plan, request.site.given) on its site: the design's
// output with the placement, or the plan; the stake-out file when asked. A site that
// cannot be read, has a fault, or leaves no room is refused in one line with status 2, and
// nothing is written.
CalcRun runSiteCommand(const Request& request, FailureReporter& failures);

}  // namespace rhombic
