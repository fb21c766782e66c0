// The names are getopt.h's table rows; the reading is the program's own, so that it is the
// same everywhere.
#include "calc/option_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

#include "calc/command_table.hpp"
#include "calc/escaped_text.hpp"

namespace rhombic {
namespace {

// Turns the words after a command into options with their texts, or into the refusal, help or
// version that ends the reading. collectOptions walks the words once; for a long option it asks
// matchOption which of the command's options the typed name stands for, and the row in this table
// then says whether a value belongs to it. The sets, the name lookups and the names in messages
// all come from this table. Values stay text here, and the only shared state is constant, so one
// call does not affect the next.
constexpr std::array<option, 48> longOptions{{
    {"frequency", required_argument, nullptr, FrequencyOption},
    {"max-width", required_argument, nullptr, MaxWidthOption},
    {"max-length", required_argument, nullptr, MaxLengthOption},
    {"pep", required_argument, nullptr, PepOption},
    {"resistor-watts", required_argument, nullptr, ResistorWattsOption},
    {"from", required_argument, nullptr, FromOption},
    {"to", required_argument, nullptr, ToOption},
    {"step", required_argument, nullptr, StepOption},
    {"height", required_argument, nullptr, HeightOption},
    {"wire-diameter", required_argument, nullptr, WireDiameterOption},
    {"ground", required_argument, nullptr, GroundOption},
    {"format", required_argument, nullptr, FormatOption},
    {"terminated", no_argument, nullptr, TerminatedOption},
    {"unterminated", no_argument, nullptr, UnterminatedOption},
    {"buildable", no_argument, nullptr, BuildableOption},
    {"series", required_argument, nullptr, SeriesOption},
    {"side", required_argument, nullptr, SideOption},
    {"leg-angle", required_argument, nullptr, LegAngleOption},
    {"frequencies", required_argument, nullptr, FrequenciesOption},
    {"jobs", required_argument, nullptr, JobsOption},
    {"elevation", required_argument, nullptr, ElevationOption},
    {"engine", required_argument, nullptr, EngineOption},
    {"check", no_argument, nullptr, CheckOption},
    {"convergence", no_argument, nullptr, ConvergenceOption},
    {"plot", required_argument, nullptr, PlotOption},
    {"feet", no_argument, nullptr, FeetOption},
    {"output", required_argument, nullptr, OutputOption},
    {"goal", required_argument, nullptr, GoalOption},
    {"over", required_argument, nullptr, OverOption},
    {"deck", required_argument, nullptr, DeckOption},
    {"plan", required_argument, nullptr, PlanOption},
    {"memory-budget", required_argument, nullptr, MemoryBudgetOption},
    {"engine-timeout", required_argument, nullptr, EngineTimeoutOption},
    {"long-path", no_argument, nullptr, LongPathOption},
    {"layer-heights", required_argument, nullptr, LayerHeightsOption},
    {"min-elevation", required_argument, nullptr, MinElevationOption},
    {"site", required_argument, nullptr, SiteOption},
    {"site-bearing", required_argument, nullptr, SiteBearingOption},
    {"axis-bearing", required_argument, nullptr, AxisBearingOption},
    {"bearing-tolerance", required_argument, nullptr, BearingToleranceOption},
    {"margin", required_argument, nullptr, MarginOption},
    {"origin", required_argument, nullptr, OriginOption},
    {"stakeout", required_argument, nullptr, StakeoutOption},
    {"stakeout-format", required_argument, nullptr, StakeoutFormatOption},
    {"modes", required_argument, nullptr, ModesOption},
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {nullptr, 0, nullptr, 0},
}};

// Every option of longOptions.
constexpr OptionSet allOptions = [] {
    OptionSet all = 0;
    for (const option& entry : longOptions) {
        // The closing row has a null name and val 0: bit would shift by 0 - 256, which a constant
        // expression does not allow, so that row is passed over.
        if (entry.name != nullptr) all |= bit(static_cast<OptionId>(entry.val));
    }
    return all;
}();

// `id` must be one of OptionId's enumerators, as there is no result for "not found". A new id
// needs its row in longOptions, and the array one more place.
const option& longOption(OptionId id) {
    const auto entry = std::find_if(longOptions.begin(), longOptions.end(),
                                    [id](const option& row) { return row.val == id; });
    assert(entry != longOptions.end());   // every id has its row
    return *entry;
}

// The message for `word`, a long option whose `name` stands for no option of `command`.
std::string unmatchedOption(std::string_view word, std::string_view name,
                            const OptionMatch& match, const std::string& command) {
    const std::string typed = quoted(word.substr(0, word.find('=')));
    // Called only when no option was chosen, so a filled `begun` means several candidates; a
    // single one would have won.
    if (!match.begun.empty()) {
        std::vector<OptionId> begun = match.begun;
        std::sort(begun.begin(), begun.end(),
                  [](OptionId a, OptionId b) { return nameOf(a) < nameOf(b); });
        return "ambiguous option " + typed + ": " + optionNames(begun, " or ");
    }
    // A second try among all options tells another command's option from an unknown name. What it
    // finds is not one of this command's, or `begun` would hold it. A beginning still ambiguous
    // here counts as unknown: "pl", for --plot and --plan, on a command with neither.
    if (const std::optional<OptionId> other = matchOption(name, allOptions).option) {
        return optionName(*other) + " is not an option of " + command;
    }
    return "unknown option " + typed;
}

}  // namespace

std::string optionName(int id) {
    // Has its own loop instead of longOption, whose assert would stop on a number without a row.
    // The name test keeps 0 from matching the closing row and its null name.
    for (const option& entry : longOptions) {
        if (entry.val == id && entry.name != nullptr) return std::string("--") + entry.name;
    }
    return "?";
}

ParsedArguments refuse(std::string message) {
    // The command is set to Design whichever one the line named; collectOptions puts the real name
    // into the message.
    return {ParsedArguments::Action::Refuse, Command::Design, {}, std::move(message)};
}

std::string quoted(std::string_view text) { return "'" + escapedText(text) + "'"; }
std::string quoted(const std::string& text) { return quoted(std::string_view(text)); }

// The view points at a string literal in the table, so it stays valid for the whole run.
std::string_view nameOf(OptionId id) { return longOption(id).name; }

std::string optionNames(const std::vector<OptionId>& ids, std::string_view last) {
    std::string names;
    for (std::size_t at = 0; at < ids.size(); ++at) {
        // The separator goes before each name but the first: three names get ", " and then `last`,
        // two get `last` alone, one gets none.
        if (at > 0) names += at + 1 == ids.size() ? std::string(last) : std::string(", ");
        names += optionName(ids[at]);
    }
    return names;
}

std::vector<OptionId> optionsIn(OptionSet set) {
    std::vector<OptionId> ids;
    for (const option& entry : longOptions) {
        if (entry.name != nullptr && (set & bit(static_cast<OptionId>(entry.val))) != 0) {
            ids.push_back(static_cast<OptionId>(entry.val));
        }
    }
    return ids;
}

OptionMatch matchOption(std::string_view name, OptionSet among) {
    OptionMatch match;
    // An empty name, as in "--=5", would count as a beginning of every option.
    if (name.empty()) return match;
    for (const OptionId id : optionsIn(among)) {
        // A full name wins at once, whatever longer names it also begins: "site" is --site beside
        // --site-bearing.
        if (nameOf(id) == name) return {id, {}};
        if (nameOf(id).substr(0, name.size()) == name) match.begun.push_back(id);
    }
    if (match.begun.empty()) return match;
    const OptionId shortest = *std::min_element(
        match.begun.begin(), match.begun.end(),
        [](OptionId a, OptionId b) { return nameOf(a).size() < nameOf(b).size(); });
    std::string_view stem = nameOf(shortest);
    // Without its "y", "frequency" gives the stem "frequenc", which "frequencies" begins with too.
    // The length test keeps a one-letter name from an empty stem, which would fit everything.
    if (stem.size() > 1 && stem.back() == 'y') stem.remove_suffix(1);
    const bool stemOfAll = std::all_of(match.begun.begin(), match.begun.end(), [&](OptionId id) {
        // The others must be strictly longer, so two names of equal length never settle on one.
        // For a single candidate the test holds at once, and that candidate is the option.
        return id == shortest || (nameOf(id).size() > nameOf(shortest).size() &&
                                  nameOf(id).substr(0, stem.size()) == stem);
    });
    if (stemOfAll) match.option = shortest;
    return match;
}

ParsedArguments shown(OptionId id) {
    return {id == HelpOption ? ParsedArguments::Action::Help : ParsedArguments::Action::Version,
            Command::Design, {}, {}};
}

CollectedLine collectOptions(const CommandEntry& form, const std::vector<std::string>& words) {
    const std::string command(form.name);
    // Matching only among what this command takes lets a beginning be short: options of other
    // commands cannot make it ambiguous.
    const OptionSet among = form.needed | form.allowed | everyCommandsOptions;
    CollectedLine line;
    // Returns a copy of the line, so the options collected before the problem are still in it
    // beside the refusal.
    const auto endWith = [&line, &command](std::string message) {
        line.end = refuse(command + ": " + message);
        return line;
    };
    bool optionsEnded = false;
    for (std::size_t at = 1; at < words.size(); ++at) {
        const std::string_view word = words[at];
        // Only the first "--" is passed over. Any word after it, a second "--" included, is
        // refused below, since commands take no plain arguments.
        if (word == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        // The length test comes first, so word[0] and word[1] exist when they are read; an empty
        // word and a lone "-" are refused here.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            return endWith("unexpected argument " + quoted(word));
        }
        if (word[1] != '-') return endWith("unknown option " + quoted(word.substr(0, 2)));  // "-x"
        const std::size_t equals = word.find('=');
        // In "--pep=100" the "=" is at 5, so the name is the 3 characters from 2 on. Only the
        // first "=" divides: later ones belong to the value.
        const std::string_view name = word.substr(2, equals == word.npos ? word.npos : equals - 2);
        const OptionMatch match = matchOption(name, among);
        if (!match.option) return endWith(unmatchedOption(word, name, match, command));
        const OptionId id = *match.option;
        std::string value;
        if (longOption(id).has_arg == no_argument) {
            if (equals != word.npos) return endWith(optionName(id) + " takes no value");
        } else if (equals != word.npos) {
            value = word.substr(equals + 1);
        } else if (at + 1 < words.size()) {
            // The next word is the value whatever it looks like, even "--feet"; moving `at` on
            // keeps it from being read as an option.
            value = words[++at];
        } else {
            return endWith(optionName(id) + " needs a value");
        }
        if (id == HelpOption || id == VersionOption) {
            // The command's name and this option make 2 words; any more, before or after, are
            // refused.
            if (words.size() > 2) return endWith(optionName(id) + " takes no other arguments");
            line.end = shown(id);
            return line;
        }
        const auto earlier =
            std::find_if(line.options.begin(), line.options.end(),
                         [id](const GivenOption& given) { return given.id == id; });
        if (earlier == line.options.end()) {
            line.options.push_back({id, std::move(value)});
        } else if ((form.lists & bit(id)) != 0) {
            // A repeated list joins the first one's text and keeps its place: "--frequency 7
            // --frequency 14" becomes one option with "7,14", so its reader sees the whole list in
            // one call.
            earlier->value += "," + value;
        } else {
            return endWith(optionName(id) + " is given more than once");
        }
    }
    return line;
}

}  // namespace rhombic
