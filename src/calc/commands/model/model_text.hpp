// model's figures as lines of text: the head naming the rhombus, one frequency's summary,
// and the band view's table.
#pragma once

#include <string>
#include <vector>

#include "calc/commands/model/model_decks.hpp"
#include "calc/commands/model/model_request.hpp"
#include "export/calculation.hpp"
#include "model/figures.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

// `written`, the text of `value`, with its side: "+8.2", "-8.2", and "0.0" for a value that
// rounds to nothing.
std::string signedText(double value, const std::string& written);

// `value` after blanks that make it `width` long, if it is shorter.
std::string rightAligned(const std::string& value, std::size_t width);

// The lines naming the rhombus and what it stands over, and the pattern's grids.
std::vector<std::string> headLines(const ModelRequest& request, const DesignResult& design);

// The readable summary of one frequency's figures.
std::vector<std::string> figureLines(const ModelRequest& request, const FrequencyRuns& row,
                                     const ModelFigures& figures, FailureReporter& failures);

// The band view: one row a frequency.
std::vector<std::string> bandLines(const std::vector<FrequencyRuns>& rows);

}  // namespace rhombic
