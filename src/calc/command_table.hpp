// The commands of rhombic-calc, a row each: its name, the options it needs and takes, its
// output's default form, its lines of the help, and its run. The parser, the help, the
// manual's check and the dispatch all read this one table.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "calc/arguments.hpp"
#include "calc/calc.hpp"
#include "calc/model_host.hpp"
#include "calc/option_line.hpp"
#include "calc/option_ids.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

// What a run needs beside its request: the engine's host, the version that heads a deck, and
// the reporter of a calculation's failure.
struct CommandContext {
    ModelHost* host;
    std::string_view version;
    FailureReporter& failures;
};

struct CommandEntry {
    Command command;
    std::string_view name;
    OptionSet needed;    // each must be given
    OptionSet allowed;   // the needed ones and these may be given
    // those that take a list and may be given again, each giving adding to the list
    // ("--frequencies 7.1 --frequencies 14.2" is "--frequencies 7.1,14.2"); any other is
    // given once
    OptionSet lists;
    OutputFormat defaultFormat;
    std::string_view help;   // its lines of the help's list of commands
    // Builds the command's own request from its collected line (command_lines.hpp).
    ParsedArguments (*read)(const CommandEntry& form, const CollectedLine& line);
    // Runs the request that `read` built.
    CalcRun (*run)(const CommandRequest& request, const CommandContext& context);
};

// Every command, in the order of the help.
std::span<const CommandEntry> commandTable();

// The row of `command`.
const CommandEntry& commandEntry(Command command);

// The names of the options `command` takes, without their "--", those of every command
// (--output, --help, --version) included; in the order of the parser's table.
std::vector<std::string_view> optionNamesOf(const CommandEntry& command);

}  // namespace rhombic
