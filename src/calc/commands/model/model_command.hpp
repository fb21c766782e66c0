// rhombic-calc model and pattern: the decks of the design, their runs on the engine, and
// what the runs give, in the chosen form.
#pragma once

#include <string>
#include <string_view>

#include "calc/calc.hpp"
#include "calc/commands/model/model_request.hpp"
#include "calc/model_host.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

// Runs `request` on the host's engine; `version` heads each deck. Status 0 with the output;
// status 1 and a line for each model the checks refuse, naming the check and the remedy (a band
// view still writes its other rows); 3 when the engine is missing; 4 when it fails or its
// output cannot be read. A calculation failure throws CalculationFailed, as the other
// commands' do.
CalcRun runModel(const ModelRequest& request, ModelHost* host, std::string_view version,
                 FailureReporter& failures);

// The pattern of `request`'s model as CSV or an SVG plot, with the statuses of runModel.
CalcRun runPattern(const PatternRequest& request, ModelHost* host, std::string_view version);

}  // namespace rhombic
