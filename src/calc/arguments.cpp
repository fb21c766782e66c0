// The command line: the options a command takes applied in their order, the checks of the
// options together, and the message for each way a line can be wrong.
#include "calc/arguments.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/command_table.hpp"
#include "calc/option_ids.hpp"
#include "calc/option_line.hpp"
#include "calc/option_readers.hpp"
#include "calc/option_value.hpp"
#include "calc/same_file.hpp"
#include "calc/commands/path/path_command.hpp"
#include "export/grounds.hpp"
#include "export/model_ranges.hpp"
#include "export/real_text.hpp"

namespace rhombic {
namespace {

constexpr std::array<std::pair<OptionId, PathOption>, 5> pathOptionIds{{
    {FromOption, PathOption::From},
    {ToOption, PathOption::To},
    {LongPathOption, PathOption::LongPath},
    {LayerHeightsOption, PathOption::LayerHeights},
    {MinElevationOption, PathOption::MinElevation},
}};

constexpr OptionSet numberOptions = bit(FrequencyOption) | bit(MaxWidthOption) |
                                   bit(MaxLengthOption) | bit(PepOption) |
                                   bit(ResistorWattsOption) | bit(FromOption) | bit(ToOption) |
                                   bit(StepOption) | bit(HeightOption) | bit(WireDiameterOption) |
                                   bit(SideOption) | bit(LegAngleOption);

// Sets the field of `request` that the number option `id` gives.
void setNumber(ParsedLine& request, int id, Single value) {
    switch (id) {
    case FrequencyOption: request.frequencyMHz = value; break;
    case MaxWidthOption: request.maxWidthM = value; break;
    case MaxLengthOption: request.maxLengthM = value; break;
    case PepOption: request.pepWatts = value; break;
    case ResistorWattsOption: request.resistorWatts = value; break;
    case FromOption: request.fromMHz = value; break;
    case ToOption: request.toMHz = value; break;
    case StepOption: request.stepMHz = value; break;
    case HeightOption: request.model.heightM = value; break;
    case WireDiameterOption: request.model.wireDiameterMm = value; break;
    case SideOption: request.sideM = value; break;
    case LegAngleOption: request.legAngleDeg = value; break;
    default: assert(false);   // only the options of numberOptions
    }
}

// Sets what `option` gives in `request`; the message when its value is none it can take.
std::optional<std::string> applyOption(ParsedLine& request, const GivenOption& option) {
    const std::string_view value = option.value;
    std::optional<std::string> problem;
    // path_command.cpp reads path's options, which every command but sweep may take (on
    // sweep, --from and --to are its frequencies)
    if (request.command != Command::Sweep) {
        for (const auto& [id, pathOption] : pathOptionIds) {
            if (option.id != id) continue;
            const std::optional<std::string> reason = readPathOption(request.path, pathOption, value);
            if (!reason) return std::nullopt;
            return "path: " + optionName(id) + ": " + quoted(value) + " " + *reason;
        }
    }
    if (request.command == Command::Optimize && applyOptimizeOption(request, option, problem)) {
        if (problem) problem = "optimize: " + *problem;
        return problem;
    }
    if (applyModelOption(request, option, problem)) return problem;
    if (applySiteOption(request, option, problem)) return problem;
    if ((bit(option.id) & numberOptions) != 0) {
        const OptionValue read = readOptionValue(value);
        if (read.problem != ValueProblem::None) {
            return optionName(option.id) + ": " + quoted(value) + " " +
                   std::string(problemText(read.problem));
        }
        setNumber(request, option.id, read.value);
    } else if (option.id == FormatOption) {
        const std::optional<OutputFormat> format = formatNamed(value);
        if (!format) return "--format: " + quoted(value) + " is not text, json or csv";
        request.format = *format;
    } else if (option.id == GroundOption) {
        const std::optional<Ground> ground = groundNamed(value);
        if (!ground) {
            return "--ground: " + quoted(value) + " is not average, poor, good, free or perfect";
        }
        request.model.ground = *ground;
    } else if (option.id == SeriesOption) {
        if (value == "e12" || value == "E12") {
            request.series = ResistorSeries::E12;
        } else if (value == "e24" || value == "E24") {
            request.series = ResistorSeries::E24;
        } else {
            return "--series: " + quoted(value) + " is not e12 or e24";
        }
    } else if (option.id == BuildableOption) {
        request.buildable = true;
    } else if (option.id == OutputOption) {
        if (value.empty()) return "--output: the file name is empty";
        request.outputPath = value;
    } else {   // --terminated, --unterminated: the last one counts
        request.model.terminated = option.id == TerminatedOption;
    }
    return std::nullopt;
}

// An option that changes nothing without others: `option` needs every one of `needs`, on
// each command that takes them all; `reason` says what it does with them.
struct OptionNeed {
    OptionId option;
    OptionSet needs;
    std::string_view reason;
};
constexpr std::array<OptionNeed, 2> optionNeeds{{
    {SeriesOption, bit(BuildableOption), "it chooses the resistors of the buildable networks"},
    {SeriesOption, bit(PepOption) | bit(ResistorWattsOption),
     "it chooses the resistors of the termination they size"},
}};

// Options that say opposite things: at most one of each set may be given.
constexpr std::array<OptionSet, 1> exclusiveOptions{{
    bit(TerminatedOption) | bit(UnterminatedOption),
}};

// The first problem with the options `given` together: an option given without one it
// needs, or two that exclude each other.
std::optional<std::string> optionsTogether(const CommandEntry& form, OptionSet given) {
    const OptionSet taken = form.needed | form.allowed | everyCommandsOptions;
    for (const OptionNeed& need : optionNeeds) {
        if ((given & bit(need.option)) == 0 || (taken & need.needs) != need.needs) continue;
        if ((given & need.needs) != need.needs) {
            return optionName(need.option) + " needs " +
                   optionNames(optionsIn(need.needs), " and ") + " (" + std::string(need.reason) +
                   ")";
        }
    }
    for (const OptionSet exclusive : exclusiveOptions) {
        const std::vector<OptionId> both = optionsIn(given & exclusive);
        if (both.size() > 1) return optionNames(both, " and ") + " exclude each other";
    }
    return std::nullopt;
}

// The files that the run writes, by their options; two naming one file are a problem.
std::optional<std::string> outputsApart(const ParsedLine& request) {
    const std::array<std::pair<std::string_view, const std::string*>, 4> outputs{{
        {"--output", &request.outputPath},
        {"--deck", &request.optimize.deckFile},
        {"--plan", &request.optimize.planFile},
        {"--plot", &request.optimize.plotFile},
    }};
    for (std::size_t first = 0; first < outputs.size(); ++first) {
        for (std::size_t second = first + 1; second < outputs.size(); ++second) {
            const std::string& a = *outputs[first].second;
            const std::string& b = *outputs[second].second;
            if (!a.empty() && !b.empty() && namesOneFile(a, b)) {
                return std::string(outputs[first].first) + " " + quoted(a) + " and " +
                       std::string(outputs[second].first) + " " + quoted(b) + " name one file";
            }
        }
    }
    return std::nullopt;
}

// What is wrong with the real site's aim among `given`, if anything; marks the request's
// site given where the path's ends alone make it (design and plan, which have no other use
// for them). The bearing comes from --axis-bearing or from --to, never both; a path has two
// ends; nec and pattern take the ends only to aim the rhombus on the real site, optimize also
// to set its goal on the path's modes.
std::optional<std::string> siteAimProblem(const CommandEntry& form, OptionSet given,
                                          ParsedLine& request) {
    if (form.command == Command::Sweep || form.command == Command::Path) return std::nullopt;
    const bool siteCommand = form.command == Command::Design || form.command == Command::Plan;
    const bool endsGiven = (given & pathEnds) != 0;
    if (endsGiven || (given & bit(LongPathOption)) != 0) {
        if ((given & pathEnds) != pathEnds) return "the path needs --from and --to";
        if (request.path.from == request.path.to) return "--from and --to are the same place";
        request.pathGiven = true;
    }
    if (siteCommand && endsGiven) request.site.given = true;
    const bool aimed = (given & bit(AxisBearingOption)) != 0;
    if (aimed && endsGiven) return "--axis-bearing or the bearing to --to, not both";
    // optimize takes the ends without a site too: the path's modes are its goal
    const bool engineCommand = form.command == Command::Nec || form.command == Command::Pattern;
    if (engineCommand && endsGiven && !request.site.given) {
        return "--from and --to aim the rhombus on the real site: they go with --site, "
               "--site-bearing or --margin";
    }
    if (siteCommand && (given & bit(HeightOption)) != 0 && !request.site.given) {
        return "--height is the poles' on the real site: it goes with --site, --site-bearing, "
               "--margin or --to";
    }
    return std::nullopt;
}

// The first option the command needs and `given` lacks, in the order of longOptions.
std::optional<int> missingOption(const CommandEntry& form, OptionSet given) {
    for (const OptionId id : optionsIn(form.needed)) {
        if ((given & bit(id)) == 0) return id;
    }
    return std::nullopt;
}

// The first modelling input of `request` outside its physical range, for the commands that
// write a deck or run nec2c: the height and the wire, and for the runs the frequency and a
// rhombus given by hand. None for the table's own calculations.
std::optional<std::string> modelRangeProblem(const ParsedLine& request, OptionSet given) {
    const Command command = request.command;
    if (command != Command::Nec && command != Command::Model && command != Command::Pattern &&
        command != Command::Optimize) {
        return std::nullopt;
    }
    std::vector<std::pair<const ModelRange*, Single>> inputs;
    if (request.model.heightM) inputs.push_back({&heightRange, *request.model.heightM});
    for (const Single height : request.optimize.heightsM) inputs.push_back({&heightRange, height});
    if (request.model.wireDiameterMm) {
        inputs.push_back({&wireDiameterRange, *request.model.wireDiameterMm});
    }
    if (command != Command::Nec) {
        inputs.push_back({&frequencyRange, request.frequencyMHz});
        for (const Single frequency : request.optimize.frequenciesMHz) {
            inputs.push_back({&frequencyRange, frequency});
        }
    }
    if ((given & bit(SideOption)) != 0) inputs.push_back({&sideRange, request.sideM});
    if ((given & bit(LegAngleOption)) != 0) inputs.push_back({&legAngleRange, request.legAngleDeg});
    for (const auto& [range, value] : inputs) {
        if (std::optional<std::string> problem = outsideRange(*range, value)) return problem;
    }
    for (const Single frequency : request.frequencies) {
        if (std::optional<std::string> problem =
                outsideRange(frequencyRange, frequency, "--frequencies")) {
            return problem;
        }
    }
    return std::nullopt;
}

// The first problem with how model's or pattern's line gives its rhombus (a site or side and
// leg angle, not both, and all of the one) and its resistors (both or neither); marks the
// line's resistors given.
std::optional<std::string> modelLineProblem(const CommandEntry& form, OptionSet given,
                                            ParsedLine& request) {
    const std::string command(form.name);
    const bool rhombusGiven = (given & givenRhombusOptions) != 0;
    if (rhombusGiven && ((given & siteOptions) != 0 || request.site.given)) {
        return command + ": a site (--max-width, --max-length) or a rhombus (--side, "
                         "--leg-angle), not both";
    }
    const OptionSet wanted = rhombusGiven ? givenRhombusOptions : siteOptions;
    for (const OptionId id : {MaxWidthOption, MaxLengthOption, SideOption, LegAngleOption}) {
        if ((wanted & bit(id)) != 0 && (given & bit(id)) == 0) {
            return command + ": " + optionName(id) + " is missing";
        }
    }
    if (request.legAngleDeg >= 180) {
        return "--leg-angle: " + quoted(shortestText(request.legAngleDeg)) + " is not below 180";
    }
    if (((given & bit(PepOption)) != 0) != ((given & bit(ResistorWattsOption)) != 0)) {
        return command + ": --pep and --resistor-watts go together";
    }
    request.resistorsGiven = (given & bit(PepOption)) != 0;
    return std::nullopt;
}

// The first of optimize's options that a value of another makes idle: the goal's where the
// path sets it, an elevation without the axis goal, --over with one frequency.
std::optional<std::string> idleOptionProblem(OptionSet given, const ParsedLine& request) {
    if (request.pathGiven && (given & (bit(ElevationOption) | bit(GoalOption))) != 0) {
        return "optimize: " +
               optionName((given & bit(GoalOption)) != 0 ? GoalOption : ElevationOption) +
               " goes without --from and --to (the path's modes set the goal)";
    }
    if ((given & bit(ElevationOption)) != 0 && request.optimize.goal == OptimizeGoal::Peak) {
        return "optimize: --elevation needs --goal axis (the peak is sought at every "
               "elevation)";
    }
    if ((given & bit(OverOption)) != 0 && request.optimize.frequenciesMHz.size() < 2) {
        return "optimize: --over needs more than one frequency (it folds the gains "
               "at several into one)";
    }
    return std::nullopt;
}

// The options after the command, collected, applied in their order and checked complete.
ParsedArguments parseOptions(const CommandEntry& form, const std::vector<std::string>& words) {
    const CollectedLine line = collectOptions(form, words);
    ParsedLine request;
    request.command = form.command;
    request.format = form.defaultFormat;
    OptionSet given = 0;
    for (const GivenOption& option : line.options) {
        if (std::optional<std::string> problem = applyOption(request, option)) {
            return refuse(std::move(*problem));
        }
        given |= bit(option.id);
    }
    if (line.end) return *line.end;
    if (std::optional<std::string> problem = siteAimProblem(form, given, request)) {
        return refuse(std::string(form.name) + ": " + *problem);
    }
    if ((given & bit(SiteOption)) != 0) {
        if ((given & (siteOptions | bit(SiteBearingOption))) != 0) {
            return refuse(std::string(form.name) +
                          ": --site or the rectangle (--max-width, --max-length, --site-bearing), "
                          "not both");
        }
        given |= siteOptions;   // the outline is the site
    }
    if (const std::optional<int> missing = missingOption(form, given)) {
        return refuse(std::string(form.name) + ": " + optionName(*missing) + " is missing");
    }
    if (std::optional<std::string> problem = modelRangeProblem(request, given)) {
        return refuse(std::move(*problem));
    }
    if (form.command == Command::Model || form.command == Command::Pattern) {
        if (std::optional<std::string> problem = modelLineProblem(form, given, request)) {
            return refuse(std::move(*problem));
        }
    }
    if (form.command == Command::Model || form.command == Command::Pattern ||
        form.command == Command::Optimize) {
        const OptionSet pathGiven =
            given & (pathEnds | pathOptions | bit(ModesOption)) & ~bit(FormatOption);
        if (pathGiven != 0 && (given & pathEnds) != pathEnds) {
            return refuse(std::string(form.name) + ": the path needs --from and --to");
        }
    }
    if (std::optional<std::string> problem = optionsTogether(form, given)) {
        return refuse(std::string(form.name) + ": " + *problem);
    }
    if (form.command == Command::Optimize) {
        if (std::optional<std::string> problem = idleOptionProblem(given, request)) {
            return refuse(std::move(*problem));
        }
    }
    if (std::optional<std::string> problem = outputsApart(request)) {
        return refuse(std::string(form.name) + ": " + *problem);
    }
    return {ParsedArguments::Action::Run, request, {}};
}

// "design, termination, ... or path": the table's commands in its order.
std::string commandNames() {
    std::string names;
    const std::span<const CommandEntry> table = commandTable();
    for (std::size_t at = 0; at < table.size(); ++at) {
        if (at > 0) names += at + 1 == table.size() ? " or " : ", ";
        names += table[at].name;
    }
    return names;
}

}  // namespace

std::vector<std::string_view> optionNamesOf(const CommandEntry& command) {
    std::vector<std::string_view> names;
    for (const OptionId id : optionsIn(command.needed | command.allowed | everyCommandsOptions)) {
        names.push_back(nameOf(id));
    }
    return names;
}

ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return refuse("no command: " + commandNames() + " (see --help)");
    const std::string& first = arguments[1];
    if (first.size() > 2 && first.compare(0, 2, "--") == 0) {   // "--help", "--vers"
        const std::optional<OptionId> asked =
            matchOption(first.substr(2), bit(HelpOption) | bit(VersionOption)).option;
        if (asked && arguments.size() > 2) {
            return refuse(optionName(*asked) + " takes no other arguments");
        }
        if (asked) return shown(*asked);
    }
    for (const CommandEntry& form : commandTable()) {
        if (form.name == first) {
            return parseOptions(form, std::vector<std::string>(arguments.begin() + 1,
                                                                arguments.end()));
        }
    }
    return refuse(quoted(first) + " is not a command: " + commandNames());
}

}  // namespace rhombic

