// rhombic-calc termination: the termination screen's resistor network for a PEP and one
// resistor's rating, and with --buildable the networks of whole standard resistors.
#pragma once

#include <string>

#include "calc/calc.hpp"
#include "calc/commands/shared_options.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

struct TerminationRequest {
    ResistorOptions resistors;   // --series only with --buildable
    bool buildable = false;      // --buildable: also the networks one can build
    OutputFormat format = OutputFormat::Text;
    std::string outputPath;      // --output; "" for standard output
};

// The network in `request.format`, status 0. A calculation failure throws CalculationFailed.
CalcRun runTermination(const TerminationRequest& request, FailureReporter& failures);

}  // namespace rhombic
