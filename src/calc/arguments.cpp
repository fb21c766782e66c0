// The command line: the command found in the table and its line handed to its reader.
#include "calc/arguments.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/command_table.hpp"
#include "calc/option_ids.hpp"
#include "calc/option_line.hpp"

namespace rhombic {
namespace {

// "design, termination, ... or path": the table's commands in its order.
std::string commandNames() {
    std::string names;
    const std::span<const CommandEntry> table = commandTable();
    for (std::size_t at = 0; at < table.size(); ++at) {
        // With three names, the second gets ", " before it and the last, where at + 1 equals the
        // size, gets " or ": "a, b or c".
        if (at > 0) names += at + 1 == table.size() ? " or " : ", ";
        names += table[at].name;
    }
    return names;
}

}  // namespace

std::vector<std::string_view> optionNamesOf(const CommandEntry& command) {
    std::vector<std::string_view> names;
    // One union of three sets, so an option in more than one of them is still listed once.
    for (const OptionId id : optionsIn(command.needed | command.allowed | everyCommandsOptions)) {
        names.push_back(nameOf(id));
    }
    return names;
}

ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    // Turns away an empty vector as well as a lone program name; reading arguments[1] below
    // depends on it.
    if (arguments.size() < 2) return refuse("no command: " + commandNames() + " (see --help)");
    const std::string& first = arguments[1];
    // A bare "--" is too short for this branch and is refused at the end as an unknown command.
    if (first.size() > 2 && first.compare(0, 2, "--") == 0) {   // "--help", "--vers"
        const std::optional<OptionId> asked =
            matchOption(first.substr(2), bit(HelpOption) | bit(VersionOption)).option;
        if (asked && arguments.size() > 2) {
            return refuse(optionName(*asked) + " takes no other arguments");
        }
        // Without a match, control falls through to the command search, so "--foo" is refused as
        // not a command.
        if (asked) return shown(*asked);
    }
    for (const CommandEntry& form : commandTable()) {
        if (form.name == first) {
            // Only the program's name is dropped: the command's name stays as the first element
            // collectOptions receives.
            return form.read(form, collectOptions(form, std::vector<std::string>(
                                                     arguments.begin() + 1, arguments.end())));
        }
    }
    return refuse(quoted(first) + " is not a command: " + commandNames());
}

}  // namespace rhombic

