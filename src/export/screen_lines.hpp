// The lines the results and termination screens show for a calculation, read back from the
// cells that the very screen code draws.
#pragma once

#include <string>
#include <vector>

#include "export/calculation.hpp"

namespace rhombic {

// The range message, if the search has one, then the eight result lines; trailing blanks
// trimmed, the empty rows between them left out. A failure while drawing goes to `failures`.
std::vector<std::string> designLines(const DesignResult& design, FailureReporter& failures);

// The result lines of the network (more rows when long numbers run on), or the too-few
// message; trimmed as designLines.
std::vector<std::string> terminationLines(const TerminationResult& termination,
                                          FailureReporter& failures);

}  // namespace rhombic
