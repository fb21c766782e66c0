// What model and pattern write: model's figures as text, JSON or CSV, pattern's table or plot.
#pragma once

#include <string>
#include <vector>

#include "calc/commands/model/model_decks.hpp"
#include "calc/commands/model/model_request.hpp"
#include "export/calculation.hpp"
#include "export/records.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

// The model's output; on the real site with `placement`, where the rhombus sits. A single
// frequency's row must have figures.
std::string modelOutput(const ModelRequest& request, const DesignResult& design,
                        const std::vector<FrequencyRuns>& rows, const Record* placement,
                        FailureReporter& failures);

// The pattern as CSV, or the plot asked for. Precondition: the run has figures and output.
std::string patternOutput(const PatternRequest& request, const DesignResult& design, const ModelRun& run);

}  // namespace rhombic
