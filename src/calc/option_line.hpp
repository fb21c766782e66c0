// The command line's form: the long options by name, a name on the line matched to its
// option (an unambiguous beginning will do), and the options of a line collected in their
// order. The values are read by the option readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/arguments.hpp"
#include "calc/option_ids.hpp"

namespace rhombic {

struct CommandEntry;

// The options every command takes beside its own: every command writes its output to a file
// when asked, and shows the help or the version.
constexpr OptionSet everyCommandsOptions =
    bit(OutputOption) | bit(HelpOption) | bit(VersionOption);

// One option as the line gives it, in its place among the others.
struct GivenOption {
    OptionId id;
    std::string value;   // empty for the options that take none; a list's items joined
};

// "--frequency" for FrequencyOption; "?" for a number that is no option's.
std::string optionName(int id);

// The refusal of the whole line with `message`.
ParsedArguments refuse(std::string message);

// The text between single quotes, each byte that would not show as a character as \x and two
// hex digits, so that the message stays one line: "14\n2" -> '14\x0a2'.
std::string quoted(std::string_view text);
// For a std::string, which std::quoted would take otherwise where <iomanip> is seen.
std::string quoted(const std::string& text);

// "frequency": the name without its "--".
std::string_view nameOf(OptionId id);

// "--feet, --format or --frequency"; `last` joins the last two.
std::string optionNames(const std::vector<OptionId>& ids, std::string_view last);

// The options of `set`, in the order of the table of long options.
std::vector<OptionId> optionsIn(OptionSet set);

// What a name on the line (without its "--") stands for among some options.
struct OptionMatch {
    std::optional<OptionId> option;   // the option it names
    std::vector<OptionId> begun;      // else the options whose names it begins
};

// The option that `name` stands for among `among`: the one so named; else the one whose
// name it begins; else, of several it begins, the one with the shortest name when each of
// the others begins with that name, or with that name less a final "y": "eng" is --engine
// beside --engine-timeout, "freq" --frequency beside --frequencies, "f" none of --feet,
// --format and --frequency.
OptionMatch matchOption(std::string_view name, OptionSet among);

// What --help (`id` HelpOption) or --version asks for.
ParsedArguments shown(OptionId id);

// The options of a line in their order, up to what ends the reading: a problem with the
// line's form, --help or --version; none when the whole line was read.
struct CollectedLine {
    std::vector<GivenOption> options;
    std::optional<ParsedArguments> end;
};

// Reads the options after the command; `words` starts with the command's name. A long option
// may be given by a beginning of its name (matchOption), its value after "=" or as the next
// word; "--" ends the options. An option the command does not take, or one given twice that
// takes no list, ends the reading as a problem; so do --help and --version, which stand alone.
CollectedLine collectOptions(const CommandEntry& form, const std::vector<std::string>& words);

}  // namespace rhombic
