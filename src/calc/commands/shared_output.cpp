// The commands' shared writing: nothing here calculates.
#include "calc/commands/shared_output.hpp"

#include "calc/exit_status.hpp"
#include "calc/texts.hpp"
#include "export/screen_lines.hpp"
#include "export/site_fit.hpp"

namespace rhombic {

std::vector<std::string> shownDesignLines(const DesignResult& design, DistanceUnit unit,
                                          FailureReporter& failures) {
    // The lengths are converted before the lines are written, so for feet only the unit's name at
    // the line's end is left to change.
    std::vector<std::string> lines = designLines(designIn(design, unit), failures);
    if (unit == DistanceUnit::Metres) return lines;
    for (std::string& line : lines) {
        // The size test keeps size() - 3 from wrapping below zero on short lines. Only an ending
        // counts: "= 1074.36 m." becomes "= 1074.36 ft.", while " m." inside a line stays.
        if (line.size() > 3 && line.compare(line.size() - 3, 3, " m.") == 0) {
            line.replace(line.size() - 3, 3, " ft.");
        }
    }
    return lines;
}

CalcRun usageRefusal(const std::string& message) {
    return {usageStatus, {}, std::string(toolName) + ": " + message + "\n", {}};
}

std::string siteWarning(std::string_view command, const DesignResult& design, DistanceUnit unit) {
    // An empty misfit text means the design fits, and is passed on as an empty warning.
    const std::string misfit = misfitText(design, unit);
    if (misfit.empty()) return {};
    return std::string(toolName) + ": " + std::string(command) +
           ": warning: the design does not fit the site: " + misfit + "\n";
}

}  // namespace rhombic
