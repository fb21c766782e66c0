// What the commands' runs share in writing: one calculation in the chosen form, the results
// screen's lines in the chosen unit, the one-line refusal and the site's warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "calc/commands/shared_options.hpp"
#include "export/calculation.hpp"
#include "export/records.hpp"
#include "export/units.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

// One calculation in `format`: the lines its screen shows, or its record in JSON or CSV.
template <typename Lines, typename MakeRecord>
std::string singleOutput(OutputFormat format, Lines lines, MakeRecord record) {
    switch (format) {
    case OutputFormat::Text: return joinedLines(lines());
    case OutputFormat::Json: return jsonObject(record()) + "\n";
    case OutputFormat::Csv: break;
    }
    const Record made = record();
    return csvHeader(made) + "\n" + csvRow(made) + "\n";
}

// The results screen's lines with the lengths in `unit`: in feet "= 1074.36 ft." where the
// screen has "= 327.46 m.".
std::vector<std::string> shownDesignLines(const DesignResult& design, DistanceUnit unit,
                                          FailureReporter& failures);

// The usage error `message` (status 2), on standard error after the program's name.
CalcRun usageRefusal(const std::string& message);

// The warning of a design that does not fit its site, for the commands that write it out all
// the same; nothing for a design that fits.
// "rhombic-calc: plan: warning: the design does not fit the site: too wide, 74.916466 m where
// the site allows 60 m"
// Lengths in `unit`.
std::string siteWarning(std::string_view command, const DesignResult& design, DistanceUnit unit);

}  // namespace rhombic
