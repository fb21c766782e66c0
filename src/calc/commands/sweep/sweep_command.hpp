// rhombic-calc sweep: the table's design at each frequency from one to another by a step.
#pragma once

#include <string>

#include "calc/calc.hpp"
#include "calc/commands/shared_options.hpp"
#include "export/units.hpp"
#include "numbers/numbers.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

struct SweepRequest {
    Single fromMHz = 0;
    Single toMHz = 0;
    Single stepMHz = 0;
    Single maxWidthM = 0;
    Single maxLengthM = 0;
    OutputFormat format = OutputFormat::Csv;
    DistanceUnit unit = DistanceUnit::Metres;   // --feet: lengths shown in feet
    std::string outputPath;                     // --output; "" for standard output
};

// The designs in `request.format`, status 0; status 2 and a line where --to is below --from
// or the sweep has too many rows. A calculation failure throws CalculationFailed.
CalcRun runSweep(const SweepRequest& request, FailureReporter& failures);

}  // namespace rhombic
