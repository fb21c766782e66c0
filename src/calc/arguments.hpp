// The command line: a command and its long options, each value read and checked. Writes
// nothing; a problem comes back as its one-line message.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "calc/commands/design/design_commands.hpp"
#include "calc/commands/model/model_request.hpp"
#include "calc/commands/optimize/optimize_request.hpp"
#include "calc/commands/path/path_command.hpp"
#include "calc/commands/sweep/sweep_command.hpp"
#include "calc/commands/termination/termination_command.hpp"

namespace rhombic {

enum class Command { Design, Termination, Sweep, Nec, Plan, Model, Pattern, Optimize, Path };

// A command's own request, as its reader builds it from the line (its lengths in metres).
using CommandRequest =
    std::variant<DesignRequest, TerminationRequest, SweepRequest, NecRequest, PlanRequest,
                 ModelRequest, PatternRequest, OptimizeRequest, PathCommandRequest>;

struct ParsedArguments {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Refuse;
    Command command = Command::Design;   // for Run: the command, and its request
    CommandRequest request;
    std::string message;   // for Refuse: what is wrong, naming the option; no program name
};

// `arguments` as main receives them, the program's name first. The first problem found,
// in the order of the command line, refuses the whole line. Looks at the file system only
// to tell whether two outputs name one file.
ParsedArguments parseArguments(const std::vector<std::string>& arguments);

}  // namespace rhombic
