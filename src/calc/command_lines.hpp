// Each command's reader: its own request built from the options of its line by the shared
// readers, checked together, and its lengths put in metres.
#pragma once

#include "calc/arguments.hpp"
#include "calc/option_line.hpp"

namespace rhombic {

struct CommandEntry;

// `line` as collected for `form`: the command's request to run, or the line's first problem.
// Made for each alternative of CommandRequest.
template <class Request>
ParsedArguments readCommandLine(const CommandEntry& form, const CollectedLine& line);

}  // namespace rhombic
