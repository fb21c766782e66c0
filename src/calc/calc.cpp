// The tool's run: the command line, the command's run from the table of commands, and a
// calculation's failure reported. Everything is written to strings first, so a run that
// fails has written nothing.
#include "calc/calc.hpp"

#include <string>
#include <string_view>

#include "calc/arguments.hpp"
#include "calc/command_table.hpp"
#include "calc/commands/shared_output.hpp"
#include "calc/exit_status.hpp"
#include "calc/texts.hpp"
#include "export/grounds.hpp"
#include "numbers/numbers.hpp"

#ifndef RHOMBIC_VERSION
#error "the build names the version: -DRHOMBIC_VERSION=\"...\""
#endif

namespace rhombic {
namespace {

// Joined by the compiler, so RHOMBIC_VERSION has to expand to a string literal. The NEC deck
// receives this same text.
constexpr std::string_view versionText = "rhombic-calc " RHOMBIC_VERSION;

std::string failureName(FailureCode code) {
    switch (code) {
    case FailureCode::InvalidOperation: return "invalid operation";
    case FailureCode::Overflow: return "overflow";
    case FailureCode::DivisionByZero: return "division by zero";
    }
    // Reached only by a value outside the enumerators above. With no default case, the compiler
    // can warn when a new code is not handled.
    return "failure";
}

// The help: its head, each command's lines from the table, and its grounds listed from the
// table of grounds, each name in a column of 9.
std::string helpText() {
    std::string text(helpHead);
    for (const CommandEntry& command : commandTable()) text += command.help;
    text += helpBeforeGrounds;
    for (const GroundModel& model : groundModels) {
        std::string name(model.name);
        name.resize(9, ' ');
        text += "  " + name + groundDescription(model) + "\n";
    }
    return text + std::string(helpAfterGrounds);
}

}  // namespace

CalcRun runCalc(const std::vector<std::string>& arguments, ModelHost* host) {
    const ParsedArguments parsed = parseArguments(arguments);
    switch (parsed.action) {
    case ParsedArguments::Action::Help: return {doneStatus, helpText(), {}, {}};
    case ParsedArguments::Action::Version:
        return {doneStatus, std::string(versionText) + "\n", {}, {}};
    case ParsedArguments::Action::Refuse: return usageRefusal(parsed.message);
    case ParsedArguments::Action::Run: break;
    }
    const CommandEntry& command = commandEntry(parsed.command);
    ThrowingReporter failures;
    try {
        return command.run(parsed.request, {host, versionText, failures});
    } catch (const CalculationFailed& failure) {
        return {invalidStatus, {},
                std::string(toolName) + ": " + std::string(command.name) +
                    ": the calculation failed: error " +
                    std::to_string(static_cast<int>(failure.code)) + " (" +
                    failureName(failure.code) + ") at check " +
                    std::to_string(static_cast<int>(failure.site)) + "\n",
                {}};
    }
}

}  // namespace rhombic
